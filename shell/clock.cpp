// SPDX-License-Identifier: MIT
#include "clock.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace forms {

namespace {
// The longest wait the real clock sleeps out itself instead of in the event loop.
constexpr Micros kFinalStretch = 5000;
}  // namespace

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
    const Micros now = stepped ? (next && next->due ? *next->due : until) : Elapsed();
    if (!next || *next->due > (stepped ? until : now)) break;
    TimerClient* timer = next->timer;
    const Micros period = Micros{timer->PeriodMs()} * 1000;
    const Micros due = *next->due;
    if (observer_) observer_(*timer, due, stepped ? due : Elapsed());
    Micros tickTime = due;
    if (now - tickTime >= period) tickTime = now;  // stalled: count from now
    next->due = tickTime + period;                 // the period runs on unless the tick restarts it
    tickTime_ = tickTime;
    timer->Tick();  // may restart, stop or detach timers, `next` is not used after this
    tickTime_.reset();
  }
  running_ = false;
  Rearm();
}

RealClock::RealClock()
    : wake_(std::make_unique<QTimer>()),
      originNs_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count()) {
  wake_->setSingleShot(true);
  wake_->setTimerType(Qt::PreciseTimer);
  QObject::connect(wake_.get(), &QTimer::timeout, [this] { WakeUp(); });
#ifdef __linux__
  timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
#endif
}

RealClock::~RealClock() {
  timerFdWatch_.reset();
#ifdef __linux__
  if (timerFd_ >= 0) close(timerFd_);
#endif
}

void RealClock::WakeUp() {
  if (const auto due = NextDue()) {
    // The Qt timer wakes early on purpose: wait out the last stretch here, where a sleep
    // overruns by microseconds rather than the event loop's fraction of a millisecond.
    const Micros early = *due - Elapsed();
    if (early > kFinalStretch) {
      Rearm();
      return;
    }
    if (early > 0) std::this_thread::sleep_for(std::chrono::microseconds(early));
  }
  RunDue(Elapsed(), false);
}

Micros RealClock::Elapsed() const {
  const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
  return (ns - originNs_) / 1000;
}

void RealClock::Arm(std::optional<Micros> due) {
#ifdef __linux__
  if (timerFd_ >= 0) {
    if (!timerFdWatch_) {  // made here, once an event loop can hear it
      timerFdWatch_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
      QObject::connect(timerFdWatch_.get(), &QSocketNotifier::activated, [this] {
        uint64_t expirations = 0;
        if (read(timerFd_, &expirations, sizeof expirations) == sizeof expirations) WakeUp();
      });
    }
    itimerspec expiry{};  // all zero disarms it
    if (due) {
      const int64_t ns = originNs_ + *due * 1000;
      expiry.it_value = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    }
    if (timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &expiry, nullptr) == 0) return;
  }
#endif
  if (!due) {
    wake_->stop();
    return;
  }
  // The event loop's wait can overrun by about a thousandth of its length: ask to be
  // woken that much, and a millisecond more, before the tick is due.
  const Micros wait = std::max<Micros>(0, *due - Elapsed());
  const Micros wake = std::max<Micros>(0, wait - wait / 1000 - 1000);
  wake_->start(static_cast<int>(wake / 1000));
}

void ManualClock::AdvanceTo(Micros time) {
  if (time > now_) {
    RunDue(time, true);
    now_ = time;
  }
}

namespace {
// Never destroyed: an exit() from inside Qt (a lost display) runs static destructors
// while windows and their timers still exist; the clock goes only through ReleaseClock.
std::unique_ptr<Clock>& ClockSlot() {
  static auto* clock = new std::unique_ptr<Clock>;
  return *clock;
}
}  // namespace

Clock& CurrentClock() {
  if (!ClockSlot()) ClockSlot() = std::make_unique<RealClock>();
  return *ClockSlot();
}

bool ClockInUse() { return ClockSlot() != nullptr; }

void ReleaseClock() {
  if (ClockSlot() && ClockSlot()->HasTimers())
    throw std::logic_error("the clock is released while timers still use it");
  ClockSlot().reset();
}

RealClock& UseRealClock() {
  ReleaseClock();
  auto clock = std::make_unique<RealClock>();
  RealClock& ref = *clock;
  ClockSlot() = std::move(clock);
  return ref;
}

ManualClock& UseManualClock() {
  ReleaseClock();
  auto clock = std::make_unique<ManualClock>();
  ManualClock& ref = *clock;
  ClockSlot() = std::move(clock);
  return ref;
}

}  // namespace forms
