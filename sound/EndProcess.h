#pragma once

#include <chrono>

namespace kavrone {

// Ends the process with `status`: the ordinary way, with the libraries'
// teardown, once no loading thread of a sound output is left inside the
// sound library, waiting up to `limit` for those still opening. One that is
// still there then (a sound server that never answers) stays, and the
// process ends without any teardown, which would pull the library's state
// from under it; the output streams are flushed first. The game's and every
// test program's main end through here, once their own objects are gone.
// The default limit is ample for a device that answers, on a loaded machine.
[[noreturn]] void EndProcess(int status, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace kavrone
