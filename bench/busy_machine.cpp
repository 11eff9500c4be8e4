// SPDX-License-Identifier: MIT
#include "busy_machine.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace bench {

// Loads the processor with forked children that count until they are killed. The constructor
// records each child's pid, and the destructor uses that list to end and reap them. TakeBusyFlag
// is independent of the class and edits the argument list in place.
BusyMachine::BusyMachine() {
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < cores; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
      // volatile keeps the counting from being optimised away.
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
    if (pid > 0) children_.push_back(pid);
  }
}

BusyMachine::~BusyMachine() {
  for (pid_t pid : children_) kill(pid, SIGKILL);
  for (pid_t pid : children_) waitpid(pid, nullptr, 0);
}

bool TakeBusyFlag(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--busy") == 0) {
      // The shift also copies the null at argv[argc], so the shortened list stays terminated.
      for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      return true;
    }
  return false;
}

}  // namespace bench
