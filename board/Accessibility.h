#pragma once

#include <QString>
#include <cstdint>

namespace kavrone {

class TForm1;

// Names and descriptions that let a screen reader follow the game.
QString PlayerName(int player);
QString DescribePlace(std::int16_t code);
void NameControls(TForm1& form);

}  // namespace kavrone
