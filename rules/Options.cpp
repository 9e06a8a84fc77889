#include "Options.h"

namespace kavrone {

namespace {

// Whose figure stands on the option's target. The last match in board order
// wins; a square holds one figure at most.
void FindFigureOnTarget(const Code (&figures)[5][5], MoveOption& option) {
  for (std::int16_t player = 1; player <= 4; ++player) {
    for (std::int16_t figure = 1; figure <= 4; ++figure) {
      if (figures[player][figure] == option.target) {
        option.capturedPlayer = player;
        option.capturedFigure = figure;
      }
    }
  }
}

}  // namespace

bool ReachesHomeColumn(Position at, int player, int face) {
  const int last = LastSquareBeforeHome(player);
  return at.IsRing() && at.Slot() > last - face && at.Slot() <= last;
}

void OfferMoves(GameState& state) {
  const int p = state.playerOnTurn;
  const int face = state.face;
  for (int i = 1; i <= 4; ++i) {
    MoveOption& option = state.options[i];
    const Position at(state.figures[p][i]);

    // Out of the yard onto the entry square, only with a six. The figure
    // found there is kept in the record also when the move is refused.
    if (at == Position::InYard(p, i)) {
      option = {EntrySquare(p), 0, 0};
      FindFigureOnTarget(state.figures, option);
      if (option.capturedPlayer == p || face != 6) option.target = 0;
    }

    // Along the ring; 48 is followed by 1. A player's own figure blocks.
    if (at.IsRing()) {
      option = {RingSquareAhead(at.Slot(), face), 0, 0};
      FindFigureOnTarget(state.figures, option);
      if (option.capturedPlayer == p) option.target = 0;
    }

    // Into the home column, which takes precedence over the ring move. Only
    // home slots 1..4 exist: a throw past the last one is refused, and a
    // slot holds one figure.
    if (ReachesHomeColumn(at, p, face)) {
      const int slot = at.Slot() + face - LastSquareBeforeHome(p);
      option = {slot <= 4 ? HomeSlot(p, slot) : Code{0}, 0, 0};
      for (int f = 1; f <= 4; ++f) {
        if (state.figures[p][f] == option.target) option.target = 0;
      }
    }
  }
}

}  // namespace kavrone
