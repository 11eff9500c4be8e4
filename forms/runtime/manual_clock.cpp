// SPDX-License-Identifier: MIT
#include "manual_clock.h"

namespace forms {

void ManualClock::AdvanceTo(Micros time) {
  if (time > now_) {
    RunDue(time, true);
    now_ = time;
  }
}

}  // namespace forms
