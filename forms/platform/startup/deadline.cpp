// SPDX-License-Identifier: MIT
#include "deadline.h"

#include <system_error>
#include <utility>

namespace forms {

Deadline::Deadline(std::chrono::milliseconds limit, std::function<void()> expired) {
  auto watch = [this, limit, expired = std::move(expired)] {
    std::unique_lock guard(lock_);
    if (ended_.wait_for(guard, limit, [this] { return done_; })) return;
    guard.unlock();
    expired();
  };
  try {
    watch_ = std::thread(std::move(watch));
  } catch (const std::system_error&) {
    // No thread to be had (a limit on threads): the step goes without its limit.
  }
}

Deadline::~Deadline() {
  {
    const std::lock_guard guard(lock_);
    done_ = true;
  }
  ended_.notify_all();
  if (watch_.joinable()) watch_.join();
}

}  // namespace forms
