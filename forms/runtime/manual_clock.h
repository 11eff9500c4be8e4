// SPDX-License-Identifier: MIT
#pragma once

#include "clock.h"

namespace forms {

// The test clock: time moves only when told to, and the due ticks run in order.
class ManualClock : public Clock {
 public:
  void Advance(Micros by) { AdvanceTo(now_ + by); }
  void AdvanceMs(double ms) { Advance(static_cast<Micros>(ms * 1000)); }
  void AdvanceTo(Micros time);

 protected:
  Micros Elapsed() const override { return now_; }
  void Arm(std::optional<Micros>) override {}

 private:
  Micros now_ = 0;
};

}  // namespace forms
