// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP end the program through its own end, in its order, rather
// than wherever it was; the process then dies of the signal as it would have, so that
// whoever waits for it sees the same status (128 + the signal's number in a shell). A
// signal the program was started with ignored (nohup, a shell's background job) stays so.
//
// The end runs on the application's thread, from its event loop. Where that thread cannot
// get there (it waits on a window system that stopped answering), the process dies of the
// signal anyway once kEndWithin has passed, so that a stopped X server cannot keep it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QSocketNotifier;

namespace forms {

class EndSignals {
 public:
  // How long the program's own end may take after a signal.
  static constexpr std::chrono::milliseconds kEndWithin{2500};

  // `end` runs on the application's thread, from its event loop, once per signal. The
  // process leaving (LeaveProcess) dies of the first signal that came.
  explicit EndSignals(std::function<void(int signal)> end);
  // The signals' actions from before come back.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void Caught();

  std::function<void(int)> end_;
  int pipe_[2] = {-1, -1};
  std::vector<int> handled_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::thread watchdog_;
};

}  // namespace forms
