/*
 * Gives timer n in 1..8 the delay of timed step n - 1, otherwise 0.
 */
#include "Table.h"

namespace kavrone {

int TimerInterval(int timer) {
  static constexpr int kIntervals[9] = {0, 3, 750, 500, 1000, 1500, 4100, 300, 1};
  return timer >= 1 && timer <= 8 ? kIntervals[timer] : 0;
}

}  // namespace kavrone
