// SPDX-License-Identifier: MIT
#include "real_clock.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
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

}  // namespace forms
