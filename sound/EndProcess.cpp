/*
 * Picks exit or _Exit by whether the loading threads ended in time.
 */
#include "EndProcess.h"

#include <cstdio>
#include <cstdlib>

#include "OpenAlSound.h"

namespace kavrone {

void EndProcess(int status, std::chrono::milliseconds limit) {
  if (OpenAlSound::LoadingThreadsEnded(limit)) std::exit(status);
  // _Exit itself may drop buffered output.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace kavrone
