// SPDX-License-Identifier: MIT
// A limit on a step of the start that waits on something outside the program (a server,
// a compositor, a socket): where the step has not ended when the time is up, what
// `expired` says is done, on a thread of its own, while the step may still be waiting.
// It is meant to leave the process (LeaveProcess); the step is never resumed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace forms {

class Deadline {
 public:
  Deadline(std::chrono::milliseconds limit, std::function<void()> expired);
  // The step ended in time: nothing is done.
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watch_;
};

}  // namespace forms
