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
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace forms {

using Micros = int64_t;  // microseconds on the clock's own timeline

// What the clock needs of a timer: its period and the tick to run.
class TimerClient {
 public:
  virtual ~TimerClient() = default;
  virtual int PeriodMs() const = 0;
  virtual void Tick() = 0;
};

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

// The clock that timers created from now on use. A clock is replaced or released only
// once its timers are gone (with their windows): doing it sooner is a logic error.
Clock& CurrentClock();
bool ClockInUse();  // whether a clock stands (CurrentClock would not make one)
RealClock& UseRealClock();
ManualClock& UseManualClock();
void ReleaseClock();

}  // namespace forms
