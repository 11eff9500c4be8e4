// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "process_exit.h"

namespace forms {

namespace {

void WriteUsage(const ProgramDescription& program, std::ostream& out) {
  out << "Usage: " << program.name << " [--help | --version]\n";
  if (!program.summary.empty()) out << program.summary << "\n";
  out << "\n"
         "  --help     display this help and exit\n"
         "  --version  output version information and exit\n"
         "\n"
         "Any other argument is ignored, Qt's options included: the display is chosen\n"
         "through DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.\n";
}

}  // namespace

std::optional<int> AnswerCommandLine(const ProgramDescription& program, int argc, const char* const* argv,
                                     std::ostream& out, std::ostream& err) {
  // argv[0] is the program's own name, so the search starts at 1. A null entry ends it as well as
  // argc does.
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") return std::nullopt;  // what follows is no option
    if (argument == "--help") {
      WriteUsage(program, out);
    } else if (argument == "--version") {
      out << program.name << " " << program.versionText << "\n";
    } else {
      continue;
    }
    // A full disk or a closed pipe is told, as GNU's tools tell it, not taken for success.
    errno = 0;
    // flush() gives back the stream, which tests false also when an earlier write to it failed, so
    // this one check covers the whole answer.
    if (out.flush()) return 0;
    err << program.name << ": cannot write the answer to " << argument;
    // errno was zeroed before the flush, so a value here is no leftover; while it is still 0 the
    // line ends without a reason.
    if (errno != 0) err << ": " << std::strerror(errno);
    err << "\n";
    return 1;
  }
  return std::nullopt;
}

void Run(const ProgramDescription& program, int argc, char** argv) {
  // The test is whether there is an answer, not what it is: a status of 0 is handed to
  // LeaveProcess too.
  if (const std::optional<int> answered = AnswerCommandLine(program, argc, argv, std::cout, std::cerr))
    LeaveProcess(*answered);
  Run(program);
}

}  // namespace forms
