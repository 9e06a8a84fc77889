#pragma once

#include "Game.h"

namespace kavrone {

// Sets up a position the way a test wants it: the whole state is read,
// changed and loaded back.
template <class Edit>
void ChangeState(Game& game, Edit edit) {
  GameState state = game.State();
  edit(state);
  game.Load(state);
}

}  // namespace kavrone
