// SPDX-License-Identifier: MIT
#include "clock.h"

#include <algorithm>

namespace forms {

// Keeps one due time for each attached timer and runs the ticks that have come due, earliest
// first. Restart and Stop change a due time and then rearm the wake-up for the earliest one left;
// while RunDue is looping they leave that to its end. A timer must be attached before Restart has
// an effect on it, and it stays idle until then.
void Clock::Attach(TimerClient* timer) { entries_.push_back({timer, std::nullopt}); }

void Clock::Detach(TimerClient* timer) {
  std::erase_if(entries_, [timer](const Entry& e) { return e.timer == timer; });
  Rearm();
}

Clock::Entry* Clock::Find(const TimerClient* timer) {
  for (auto& e : entries_)
    if (e.timer == timer) return &e;
  return nullptr;
}

const Clock::Entry* Clock::Find(const TimerClient* timer) const {
  return const_cast<Clock*>(this)->Find(timer);
}

void Clock::Restart(TimerClient* timer) {
  if (Entry* e = Find(timer)) {
    const int period = timer->PeriodMs();
    e->due = period > 0 ? std::optional<Micros>(Now() + Micros{period} * 1000) : std::nullopt;
  }
  if (!running_) Rearm();
}

void Clock::Stop(TimerClient* timer) {
  if (Entry* e = Find(timer)) e->due.reset();
  if (!running_) Rearm();
}

void Clock::StopAll() {
  for (auto& e : entries_) e.due.reset();
  if (!running_) Rearm();
}

std::optional<Micros> Clock::DueOf(const TimerClient* timer) const {
  const Entry* e = Find(timer);
  return e ? e->due : std::nullopt;
}

std::optional<Micros> Clock::NextDue() const {
  std::optional<Micros> next;
  for (const auto& e : entries_)
    if (e.due && (!next || *e.due < *next)) next = e.due;
  return next;
}

void Clock::RunDue(Micros until, bool stepped) {
  if (running_) return;  // a tick's handler never runs the clock again
  running_ = true;
  for (;;) {
    Entry* next = nullptr;
    for (auto& e : entries_)
      if (e.due && (!next || *e.due < *next->due)) next = &e;
    // Without `stepped` the time is read again on each pass, so a tick that falls due while
    // another's handler runs is still served by this call.
    const Micros now = stepped ? (next && next->due ? *next->due : until) : Elapsed();
    if (!next || *next->due > (stepped ? until : now)) break;
    TimerClient* timer = next->timer;
    const Micros period = Micros{timer->PeriodMs()} * 1000;
    const Micros due = *next->due;
    if (observer_) observer_(*timer, due, stepped ? due : Elapsed());
    Micros tickTime = due;
    // With a period of 100 ms and a tick due at 1000, running it at 1030 puts the next at 1100,
    // while running it at 1250 puts the next at 1350.
    if (now - tickTime >= period) tickTime = now;  // stalled: count from now
    next->due = tickTime + period;                 // the period runs on unless the tick restarts it
    tickTime_ = tickTime;
    timer->Tick();  // may restart, stop or detach timers, `next` is not used after this
    tickTime_.reset();
  }
  running_ = false;
  Rearm();
}

}  // namespace forms
