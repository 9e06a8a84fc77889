/*
 * Passes press, release and timer faces on to the game, keeping a too early release back until
 * Roll.
 */
#include "DieGrip.h"

namespace kavrone {

void DieGrip::Press() {
  const bool wasRolling = game_.Rolling();
  game_.PressDie();
  // Only a press that starts a roll clears the flags; one made during a roll leaves a waiting
  // release in place.
  if (!wasRolling && game_.Rolling()) {
    rolled_ = false;
    letGo_ = false;
  }
}

void DieGrip::Release() {
  if (game_.Rolling() && !rolled_) {
    letGo_ = true;
    return;
  }
  game_.ReleaseDie();
}

void DieGrip::Roll() {
  game_.RollDie();
  rolled_ = true;
  if (letGo_) {
    letGo_ = false;
    game_.ReleaseDie();
  }
}

}  // namespace kavrone
