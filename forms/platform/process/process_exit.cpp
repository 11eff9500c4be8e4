// SPDX-License-Identifier: MIT
#include "process_exit.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "user_line.h"

namespace forms {

namespace {

std::atomic<int> g_signal{0};

// Never destroyed: the process leaves while it is held. Recursive, so that a fatal message
// said while the line is printed leaves too, rather than waiting for itself.
std::recursive_mutex& Leaving() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

[[noreturn]] void DieOf(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // not reached while the default action kills
}

}  // namespace

void DieOfOnLeaving(int signal) {
  int none = 0;
  g_signal.compare_exchange_strong(none, signal);
}

void LeaveProcess(int status, const QString& line, const std::function<void()>& teardown) {
  Leaving().lock();  // never unlocked: the process is on its way out
  if (!line.isEmpty()) TellUser(line);
  std::fflush(nullptr);
  if (const int signal = g_signal.load()) DieOf(signal);
  if (!teardown) std::_Exit(status);
  teardown();
  std::exit(status);
}

}  // namespace forms
