#pragma once

namespace kavrone {

// The game's style and font, the same wherever a game window is built.
// Called once the application object exists.
void ApplyGameLook();

}  // namespace kavrone
