// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "clock.h"

class QSocketNotifier;
class QTimer;

namespace forms {

// The real clock: a monotonic clock and one wake-up armed for the earliest tick. On Linux
// the wake-up is a timer file descriptor expiring at the due time itself, which the event
// loop's poll hears within microseconds; elsewhere a precise Qt timer, which counts whole
// milliseconds, wakes the clock early and the clock sleeps out the rest.
class RealClock : public Clock {
 public:
  RealClock();
  ~RealClock() override;

 protected:
  Micros Elapsed() const override;
  void Arm(std::optional<Micros> due) override;

 private:
  void WakeUp();

  std::unique_ptr<QTimer> wake_;
  int timerFd_ = -1;  // -1 where there is none
  std::unique_ptr<QSocketNotifier> timerFdWatch_;
  int64_t originNs_;  // on the monotonic clock, which steady_clock reads
};

}  // namespace forms
