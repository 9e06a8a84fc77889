#pragma once

#include <QString>

#include "Controls.h"
#include "Position.h"

namespace kavrone {

// Names and descriptions that let a screen reader follow the game.
QString PlayerName(int player);
QString DescribePlace(Code code);
QString DescribeDie(int face);  // 0: the blank die
QString DescribeTurn(int player);
// A slider's level, half a decibel a step; the bottom is silence.
QString DescribeLevel(int position);
void NameControls(const BoardControls& controls);

}  // namespace kavrone
