#pragma once

#include <QAccessible>
#include <array>
#include <vector>

namespace kavrone {

class AccessibleBoard;

// The game's own pieces as the toolkit's accessibility hands them out, so
// that a screen reader meets the window, the board, the die, the turn and
// the seats with their figures, and not the squares and pictures the card
// is drawn with. They stand for their controls from when they are made
// until they go, with the board that made them.
class AccessibleParts {
 public:
  explicit AccessibleParts(AccessibleBoard& board);
  ~AccessibleParts();
  AccessibleParts(const AccessibleParts&) = delete;
  AccessibleParts& operator=(const AccessibleParts&) = delete;

  // One player's seat: the seat box, the name edit and the four figures.
  QAccessibleInterface* SeatGroup(int player) const;  // [1..4]

  // Tells a screen reader a line of the game's news, whatever has the focus:
  // a notice shows with the line.
  void Announce(const QString& line);

  // The game-over message's buttons, where they are on the screen, for as
  // long as the message lives.
  void TakeMessage(QWidget& message);

 private:
  // Stands for its object from now on, in place of what the toolkit may
  // have made for it already.
  QAccessibleInterface* Take(QAccessibleInterface* part);

  AccessibleBoard& board_;
  std::vector<QAccessible::Id> ids_;
  std::array<QAccessibleInterface*, 5> seatGroups_{};
  std::vector<QAccessibleInterface*> notices_;
  std::size_t nextNotice_ = 0;
};

}  // namespace kavrone
