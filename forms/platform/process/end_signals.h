// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP end the program through its own end, in its order, rather
// than wherever it was; the process then dies of the signal as it would have, so that
// whoever waits for it sees the same status (128 + the signal's number in a shell). A
// signal the program was started with ignored (nohup, a shell's background job) stays so.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace forms {

class EndSignals {
 public:
  // `end` runs on the application's thread, from its event loop, once per signal.
  explicit EndSignals(std::function<void(int signal)> end);
  // The signals' actions from before come back.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Once the program's end is over: dies of the first signal that came, if one did.
  void DieOfCaught();

 private:
  void Caught();

  std::function<void(int)> end_;
  int pipe_[2] = {-1, -1};
  std::vector<int> handled_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int caught_ = 0;
};

}  // namespace forms
