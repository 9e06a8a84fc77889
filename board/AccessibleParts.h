#pragma once

class QAccessibleInterface;

namespace kavrone {

struct BoardControls;
class AccessibleBoard;

// Makes the game's own pieces known to the toolkit's accessibility, so that
// a screen reader meets the die, the turn, the seats and their figures and
// not the squares and pictures the card is drawn with. Called before the
// first window is built; later calls do nothing.
void InstallAccessibleParts();

// Drops an interface the toolkit made for one of the game's pieces while it
// was still being built, when it looked like its base class only; the next
// question makes the right one.
void RenewAccessibleParts(const BoardControls& controls);

// One player's seat as a screen reader finds it: the seat box, the name edit
// and the four figures together. The board owns it.
QAccessibleInterface* MakeSeatGroup(AccessibleBoard* board, int player);

}  // namespace kavrone
