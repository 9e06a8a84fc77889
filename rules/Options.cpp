#include "Options.h"

namespace kavrone {

namespace {

// The last match in board order wins; a square holds one figure at most.
void ScanTarget(const Code (&pos)[5][5], MoveOptionRecord& option) {
  for (std::int16_t q = 1; q <= 4; ++q) {
    for (std::int16_t f = 1; f <= 4; ++f) {
      if (pos[q][f] == option.Target) {
        option.HitPlayer = q;
        option.HitFigure = f;
      }
    }
  }
}

}  // namespace

bool OnApproach(Code code, std::uint8_t player, std::uint8_t face) {
  // Player 1 comes home from the squares just below 49, the others from the
  // squares just below their entry square.
  const unsigned entry = player == 1 ? 49u : 12u * player - 11u;
  const unsigned low = (entry - face) & 0xFFu;
  const unsigned high = (entry - 1u) & 0xFFu;
  const unsigned value = static_cast<std::uint16_t>(code);
  return value <= 0xFFu && low <= value && value <= high;
}

void WorkOutMoveOptions(const Code (&pos)[5][5], std::uint8_t player, std::uint8_t face,
                        MoveOptionRecord (&options)[5]) {
  const std::int16_t p = player;
  const std::int16_t d = face;
  for (int i = 1; i <= 4; ++i) {
    MoveOptionRecord& o = options[i];

    // Out of the yard onto the entry square, only with a six.
    if (pos[p][i] == YardSlot(p, i)) {
      o.Target = EntrySquare(p);
      o.HitPlayer = 0;
      o.HitFigure = 0;
      ScanTarget(pos, o);
      if (o.HitPlayer == p || d != 6) o.Target = 0;
    }

    // Along the ring; 48 is followed by 1.
    if (pos[p][i] > 0) {
      o.Target = static_cast<std::int16_t>(pos[p][i] + d);
      if (o.Target > 48) o.Target = static_cast<std::int16_t>(o.Target - 48);
      o.HitPlayer = 0;
      o.HitFigure = 0;
      ScanTarget(pos, o);
      if (o.HitPlayer == p) o.Target = 0;
    }

    // Into the home column, which takes precedence over the ring move.
    if (OnApproach(pos[p][i], player, face)) {
      const std::int16_t c = pos[p][i];
      o.Target = static_cast<std::int16_t>(p == 1 ? 34 - d - c : 2 * p - d - c - 16);
      o.HitPlayer = 0;
      o.HitFigure = 0;
      for (int f = 1; f <= 4; ++f) {
        if (pos[p][f] == o.Target) o.Target = 0;
      }
      // Only home slots 1..4 exist: a throw past the last one is refused.
      if (!Position(o.Target).IsHomeColumn()) o.Target = 0;
    }
  }
}

}  // namespace kavrone
