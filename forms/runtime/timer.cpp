// SPDX-License-Identifier: MIT
#include "timer.h"

#include "basic.h"
#include "clock.h"
#include "control_access.h"

namespace forms {

// Links a timer control to the clock, which holds a pointer to the client, asks it for the period
// and calls its tick to run the handler. Setters store the new value before calling the clock,
// because Restart reads the period back through the client.
class Timer::Client : public TimerClient {
 public:
  explicit Client(Timer& timer) : timer_(timer) {}
  int PeriodMs() const override { return timer_.enabled_ ? timer_.interval_ : 0; }
  void Tick() override {
    if (timer_.tick_) ControlAccess::RunHandler(timer_.host_, timer_.name_ + ".Timer", timer_.tick_);
  }

 private:
  Timer& timer_;
};

// Every timer runs on the clock of its window's program.
Timer::Timer(ControlHost& host, const ControlLayout& layout)
    : Control(host, layout),
      clock_(ControlAccess::TimerClock(host)),
      enabled_(layout.enabled),
      interval_(layout.interval),
      client_(std::make_unique<Client>(*this)) {
  clock_.Attach(client_.get());
  if (client_->PeriodMs() > 0) clock_.Restart(client_.get());
}

// The clock keeps a raw pointer, so the entry must go before client_ is destroyed.
Timer::~Timer() { clock_.Detach(client_.get()); }

void Timer::Enabled(bool enabled) {
  // An equal value leaves the running period alone, whereas Interval restarts it even then.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_)
    clock_.Restart(client_.get());
  else
    clock_.Stop(client_.get());
}

void Timer::Interval(int ms) {
  if (ms < 0 || ms > 65535) errors::Raise(errors::kInvalidPropertyValue);
  interval_ = ms;
  // With 0 this clears the due time; inside a tick, the new period counts from that tick's due
  // time.
  if (enabled_) clock_.Restart(client_.get());
}

const TimerClient* ControlAccess::ClientOf(const Timer& timer) { return timer.client_.get(); }

std::optional<int64_t> ControlAccess::NextTickAt(const Timer& timer) {
  return timer.clock_.DueOf(timer.client_.get());
}

}  // namespace forms
