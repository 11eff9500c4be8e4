// SPDX-License-Identifier: MIT
// Keeps every core of the machine busy while it lives: one spinning child process a core,
// at this process's priority, as other programs on a loaded desktop would be.
#pragma once

#include <sys/types.h>

#include <vector>

namespace bench {

class BusyMachine {
 public:
  BusyMachine();
  ~BusyMachine();
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;
  int Cores() const { return static_cast<int>(children_.size()); }

 private:
  std::vector<pid_t> children_;
};

// True when the arguments hold --busy; it is taken out of them.
bool TakeBusyFlag(int& argc, char** argv);

}  // namespace bench
