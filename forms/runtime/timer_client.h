// SPDX-License-Identifier: MIT
// What the clock needs of a timer: its period and the tick to run.
#pragma once

#include <cstdint>

namespace forms {

using Micros = int64_t;  // microseconds on the clock's own timeline

class TimerClient {
 public:
  virtual ~TimerClient() = default;
  virtual int PeriodMs() const = 0;
  virtual void Tick() = 0;
};

}  // namespace forms
