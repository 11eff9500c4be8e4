// SPDX-License-Identifier: MIT
// One clock serves every Timer. While a timer is enabled with an interval above 0 it
// ticks every interval; assigning the interval restarts the period; 0 stops it.
//
// A tick runs with its own due time as "now", so a period restarted inside a tick counts
// from that due time and a run keeps to its nominal timeline without drift. After a stall
// longer than a period the next period counts from the real now: no burst of catch-up ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "timer_client.h"

namespace forms {

class Clock {
 public:
  virtual ~Clock() = default;

  // Now on this clock; inside a tick, that tick's due time.
  Micros Now() const { return tickTime_ ? *tickTime_ : Elapsed(); }

  void Attach(TimerClient* timer);
  void Detach(TimerClient* timer);
  // (Re)starts the timer's period from now; an empty period stops it.
  void Restart(TimerClient* timer);
  void Stop(TimerClient* timer);
  void StopAll();
  std::optional<Micros> DueOf(const TimerClient* timer) const;
  std::optional<Micros> NextDue() const;
  bool HasTimers() const { return !entries_.empty(); }

  // Told of every tick just before it runs: the timer, its due time and the clock's real
  // time then (for benchmarks that measure how late ticks come).
  using TickObserver = std::function<void(const TimerClient& timer, Micros due, Micros actual)>;
  void SetTickObserver(TickObserver observer) { observer_ = std::move(observer); }

 protected:
  virtual Micros Elapsed() const = 0;
  // Asks to be woken (RunDue) at the given time; nullopt means no tick is pending.
  virtual void Arm(std::optional<Micros> due) = 0;
  // Runs every tick due at or before `until`. With `stepped`, the clock stands at each
  // due time in turn (manual clock); otherwise it reads the real time afresh.
  void RunDue(Micros until, bool stepped);
  void Rearm() { Arm(NextDue()); }

 private:
  struct Entry {
    TimerClient* timer;
    std::optional<Micros> due;
  };
  Entry* Find(const TimerClient* timer);
  const Entry* Find(const TimerClient* timer) const;
  std::vector<Entry> entries_;  // in attach order, which breaks ties between equal due times
  std::optional<Micros> tickTime_;
  bool running_ = false;
  TickObserver observer_;
};

}  // namespace forms
