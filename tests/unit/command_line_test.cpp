// SPDX-License-Identifier: MIT
// GNU's two options, one table: the arguments, what is written where, and the status the
// program ends with (none: it runs). A description of the test's own shows that nothing of
// the program is written in.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "command_line.h"

namespace {

// Built on the first call and kept for the whole run, so the tests share one description and the
// returned reference stays valid.
const forms::ProgramDescription& Demo() {
  static const forms::ProgramDescription demo = [] {
    forms::ProgramDescription d;
    d.name = "demo-app";
    d.versionText = "2.07";
    d.summary = "Shows a demonstration.";
    return d;
  }();
  return demo;
}

// Compared character for character, so any change of wording or spacing in the usage text has to
// be made here too. Only the name and the summary come from Demo.
const std::string kUsage =
    "Usage: demo-app [--help | --version]\n"
    "Shows a demonstration.\n"
    "\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Any other argument is ignored, Qt's options included: the display is chosen\n"
    "through DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.\n";
const std::string kVersion = "demo-app 2.07\n";

// One run of the program: the sentence in `what` becomes the test's name, so it must be unique in
// the table. Where status is nullopt, the rows expect no output either.
struct Case {
  std::string what;
  std::vector<std::string> arguments;  // after the program's own name
  std::string out;
  std::optional<int> status;  // nullopt: no answer, the program runs
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, AnswersGnusTwoOptionsAndIgnoresTheRest) {
  const Case& c = GetParam();
  // The strings own the characters that argv points to. All words are in place before the first
  // pointer is taken, since a growing vector could move them and leave the pointers dangling.
  std::vector<std::string> words{"demo-app"};
  words.insert(words.end(), c.arguments.begin(), c.arguments.end());
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  // Ends the vector with a null pointer, as main's argv does. The count passed below leaves it
  // out: for "--version" alone it is 2, with three pointers.
  argv.push_back(nullptr);
  std::ostringstream out, err;
  EXPECT_EQ(forms::AnswerCommandLine(Demo(), static_cast<int>(words.size()), argv.data(), out, err),
            c.status);
  EXPECT_EQ(out.str(), c.out);
  // No row expects anything on the error stream, not even those with arguments that are ignored.
  EXPECT_EQ(err.str(), "");
}

// The arguments are searched from the left: "file.txt" and "-x" are passed over, "--" ends the
// search, and the first full match decides. Unlike with getopt_long, a shortened "--vers" does not
// match.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        Case{"no arguments run the program", {}, "", std::nullopt},
        Case{"help prints the usage", {"--help"}, kUsage, 0},
        Case{"version prints the version line", {"--version"}, kVersion, 0},
        Case{"the first of the two decides, version", {"--version", "--help"}, kVersion, 0},
        Case{"the first of the two decides, help", {"--help", "--version"}, kUsage, 0},
        Case{"an option after other arguments counts", {"file.txt", "-x", "--version"}, kVersion, 0},
        Case{"after a double dash nothing is an option", {"--", "--version"}, "", std::nullopt},
        Case{"Qt's options are ignored", {"-platform", "offscreen", "-display", ":5"}, "", std::nullopt},
        Case{"a short h is no option", {"-h"}, "", std::nullopt},
        Case{"a short V is no option", {"-V"}, "", std::nullopt},
        Case{"a shortened option is ignored", {"--vers"}, "", std::nullopt},
        Case{"an option with a value is ignored", {"--help=all"}, "", std::nullopt},
        Case{"options are told by case", {"--Version", "--HELP"}, "", std::nullopt},
        Case{"an empty argument is ignored", {""}, "", std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.what); });

TEST(CommandLine, NoArgumentVectorAtAllRunsTheProgram) {
  std::ostringstream out, err;
  // With a count of 0 there is not even a program name, so the search must not take for granted
  // that a first word exists.
  const char* const none[] = {nullptr};
  EXPECT_EQ(forms::AnswerCommandLine(Demo(), 0, none, out, err), std::nullopt);
  EXPECT_EQ(out.str() + err.str(), "");
}

// A full disk or a closed pipe: the answer did not reach the user, so no success.
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatus1AndALine) {
  std::ostringstream out, err;
  // A stream with badbit set refuses all output, which stands in for the full disk without needing
  // one.
  out.setstate(std::ios::badbit);
  const char* const argv[] = {"demo-app", "--version", nullptr};
  // The status is 1 although the option was recognised, and the complaint goes to the other
  // stream, which still works.
  EXPECT_EQ(forms::AnswerCommandLine(Demo(), 2, argv, out, err), 1);
  EXPECT_EQ(err.str(), "demo-app: cannot write the answer to --version\n");
}

}  // namespace
