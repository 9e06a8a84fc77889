#pragma once

#include <cstdint>

namespace kavrone {

// A figure's place as the game writes it down, a signed 16-bit code:
// 1..48 the squares of the ring, -(10p + f) the yard slot of figure f of
// player p, -(10p + 4 + k) slot k of player p's home column, 0 the nobody slot.
using Code = std::int16_t;

class Position {
 public:
  enum class Kind : std::uint8_t { Nobody, Yard, Ring, HomeColumn, Invalid };

  constexpr explicit Position(Code code) : code_(code) {}
  static constexpr Position InYard(int player, int figure) {
    return Position(static_cast<Code>(-(10 * player + figure)));
  }
  static constexpr Position InHomeColumn(int player, int slot) {
    return Position(static_cast<Code>(-(10 * player + 4 + slot)));
  }
  static constexpr Position OnRing(int square) { return Position(static_cast<Code>(square)); }

  constexpr Code code() const { return code_; }

  constexpr Kind kind() const {
    if (code_ == 0) return Kind::Nobody;
    if (code_ >= 1 && code_ <= 48) return Kind::Ring;
    if (code_ > 0 || code_ < -48) return Kind::Invalid;
    const int player = -code_ / 10;
    const int rest = -code_ % 10;
    if (player < 1 || player > 4) return Kind::Invalid;
    if (rest >= 1 && rest <= 4) return Kind::Yard;
    if (rest >= 5 && rest <= 8) return Kind::HomeColumn;
    return Kind::Invalid;
  }
  constexpr bool IsNobody() const { return kind() == Kind::Nobody; }
  constexpr bool IsYard() const { return kind() == Kind::Yard; }
  constexpr bool IsRing() const { return kind() == Kind::Ring; }
  constexpr bool IsHomeColumn() const { return kind() == Kind::HomeColumn; }
  // A place with a square on the board.
  constexpr bool IsOnBoard() const { return IsYard() || IsRing() || IsHomeColumn(); }

  // The player whose yard or home column this is; 0 on the ring and elsewhere.
  constexpr int Owner() const { return IsYard() || IsHomeColumn() ? -code_ / 10 : 0; }
  // The ring square 1..48, the figure 1..4 of a yard slot, or the home slot
  // 1..4; 0 elsewhere.
  constexpr int Slot() const {
    switch (kind()) {
      case Kind::Ring:
        return code_;
      case Kind::Yard:
        return -code_ % 10;
      case Kind::HomeColumn:
        return -code_ % 10 - 4;
      default:
        return 0;
    }
  }

  friend constexpr bool operator==(Position, Position) = default;

 private:
  Code code_;
};

// The entry square of each player, where a figure comes out of its yard.
constexpr Code EntrySquare(int player) { return static_cast<Code>(12 * player - 11); }
// The last ring square a player's figure passes before its home column:
// the square just before its entry square, 48 for player 1.
constexpr int LastSquareBeforeHome(int player) { return player == 1 ? 48 : 12 * player - 12; }
// The ring square `steps` ahead of `square`; 48 is followed by 1.
constexpr Code RingSquareAhead(int square, int steps) {
  const int ahead = square + steps;
  return static_cast<Code>(ahead > 48 ? ahead - 48 : ahead);
}
constexpr Code YardSlot(int player, int figure) { return Position::InYard(player, figure).code(); }
constexpr Code HomeSlot(int player, int slot) {
  return Position::InHomeColumn(player, slot).code();
}

}  // namespace kavrone
