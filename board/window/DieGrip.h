#pragma once

#include "Game.h"

namespace kavrone {

// The die in the hand: a press starts the roll, the release throws. A
// release that comes before the die has shown a single face waits for that
// face: a press and release delivered together, as a screen reader's click
// is, would otherwise let go of a die that never rolled, and no hand does.
class DieGrip {
 public:
  explicit DieGrip(Game& game) : game_(game) {}

  void Press();
  void Release();
  // The die's timer: a new face.
  void Roll();

 private:
  Game& game_;
  bool rolled_ = false;  // the roll under way has shown a face
  bool letGo_ = false;   // a release waits for that face
};

}  // namespace kavrone
