// SPDX-License-Identifier: MIT
// A timer: while Enabled with an Interval above 0 it ticks every Interval milliseconds;
// assigning the Interval restarts the period, also with the value it already has; 0 stops it.
#pragma once

#include <memory>

#include "control.h"

namespace forms {

class Clock;

class Timer : public Control {
 public:
  Timer(ControlHost& host, const ControlLayout& layout);
  ~Timer() override;
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);
  int Interval() const { return interval_; }
  void Interval(int ms);
  void OnTimer(Handler handler) { tick_ = std::move(handler); }

 private:
  friend class ControlAccess;
  class Client;  // what the clock sees of the timer
  Clock& clock_;
  bool enabled_;
  int interval_;
  Handler tick_;
  std::unique_ptr<Client> client_;
};

}  // namespace forms
