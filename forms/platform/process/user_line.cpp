// SPDX-License-Identifier: MIT
#include "user_line.h"

#include <cstdio>

namespace forms {

namespace {
// Never destroyed: lines are told until the process is gone.
std::string& Name() {
  static auto* name = new std::string;
  return *name;
}
}  // namespace

void SetProgramName(const std::string& name) { Name() = name; }
const std::string& ProgramName() { return Name(); }

void TellUser(const QString& text) {
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), qPrintable(text));
  std::fflush(stderr);
}

}  // namespace forms
