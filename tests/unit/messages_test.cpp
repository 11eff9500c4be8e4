// SPDX-License-Identifier: MIT
// Qt's messages as the program tells them: fatal ones (QT_FATAL_WARNINGS and
// QT_FATAL_CRITICALS counted as Qt counts them) are printed after the program's name and
// end it with status 1, at start-up, while running and while the windows close at the end;
// other messages come as they are.
// Each case runs in a child process, since a fatal message ends the process.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "inside_end.h"
#include "qt_messages.h"
#include "user_line.h"
#include "window_session.h"

namespace {

struct FatalCase {
  const char* name;
  const char* variable;
  const char* value;   // nullptr: unset
  bool running;        // the application stands when the messages come
  int exitStatus;      // 1: a message was fatal; 0: none was
  const char* output;  // standard error from the mark on (a regular expression)
};

// What a case prints comes after this mark, whatever the test's own start printed.
void Mark() {
  forms::SetProgramName("talvor-tests");
  std::fprintf(stderr, "[mark]\n");
}

// Three warnings and three criticals, "w1" "c1" "w2" "c2" "w3" "c3", then a clean end.
void SayThreeOfEach(const FatalCase& c) {
  Mark();
  if (c.value)
    qputenv(c.variable, c.value);
  else
    qunsetenv(c.variable);
  forms::InstallMessageHandler();
  if (c.running) forms::ApplicationStands();
  for (int i = 1; i <= 3; ++i) {
    qWarning("w%d", i);
    qCritical("c%d", i);
  }
  std::fflush(stderr);
  std::_Exit(0);
}

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class FatalMessageTest : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalMessageTest, EndsAtTheCountedMessageWithItsLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FatalCase& c = GetParam();
  EXPECT_EXIT(SayThreeOfEach(c), ::testing::ExitedWithCode(c.exitStatus), c.output);
}

const FatalCase kFatalCases[] = {
    {"FirstWarningWhileRunning", "QT_FATAL_WARNINGS", "1", true, 1,
     "\\[mark\\]\ntalvor-tests: w1 \\(fatal under QT_FATAL_WARNINGS\\)\n$"},
    {"ThirdWarningWhileRunning", "QT_FATAL_WARNINGS", "3", true, 1,
     "\\[mark\\]\ntalvor-tests: w1\ntalvor-tests: c1\ntalvor-tests: w2\ntalvor-tests: c2\n"
     "talvor-tests: w3 \\(fatal under QT_FATAL_WARNINGS\\)\n$"},
    {"NoNumberMeansTheFirst", "QT_FATAL_WARNINGS", "not a number", true, 1,
     "\\[mark\\]\ntalvor-tests: w1 \\(fatal under"},
    {"ZeroMeansNever", "QT_FATAL_WARNINGS", "0", true, 0, "talvor-tests: w3\ntalvor-tests: c3\n$"},
    {"UnsetMeansNever", "QT_FATAL_WARNINGS", nullptr, true, 0, "talvor-tests: w3\ntalvor-tests: c3\n$"},
    {"SecondCriticalWhileRunning", "QT_FATAL_CRITICALS", "2", true, 1,
     "\\[mark\\]\ntalvor-tests: w1\ntalvor-tests: c1\ntalvor-tests: w2\n"
     "talvor-tests: c2 \\(fatal under QT_FATAL_CRITICALS\\)\n$"},
    // Before the application stands the messages are held back: the fatal one is the line.
    {"SecondWarningAtStartUp", "QT_FATAL_WARNINGS", "2", false, 1,
     "\\[mark\\]\ntalvor-tests: cannot start: w2 \\(fatal under QT_FATAL_WARNINGS\\)\n$"},
    {"NothingFatalAtStartUpIsHeldBack", "QT_FATAL_WARNINGS", nullptr, false, 0, "\\[mark\\]\n$"},
};
INSTANTIATE_TEST_SUITE_P(Counts, FatalMessageTest, ::testing::ValuesIn(kFatalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtFatalMessageTest, QFatalWhileRunningIsToldAndEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Mark();
        forms::InstallMessageHandler();
        forms::ApplicationStands();
        qFatal("the end of everything\nwith more lines");
      },
      ::testing::ExitedWithCode(1), "\\[mark\\]\ntalvor-tests: the end of everything\n$");
}

// While the windows close at the end, after the run's loop: a message is told as in the
// run, and a fatal one ends the program with its line and status 1, never by Qt's abort.
struct EndStageCase {
  const char* name;
  const char* fatalWarnings;  // QT_FATAL_WARNINGS, or nullptr: unset
  QtMsgType type;
  int exitStatus;
  const char* output;  // standard error from the mark on (a regular expression)
};

void PrintTo(const EndStageCase& c, std::ostream* os) { *os << c.name; }

// The run stands, then ends as the program's end ends it; then one message, then a
// clean end where the message was not fatal.
void SayOneAsTheWindowsClose(const EndStageCase& c) {
  Mark();
  if (c.fatalWarnings)
    qputenv("QT_FATAL_WARNINGS", c.fatalWarnings);
  else
    qunsetenv("QT_FATAL_WARNINGS");
  forms::InstallMessageHandler();
  forms::ApplicationStands();
  forms::ApplicationEnds();
  if (c.type == QtFatalMsg)
    qFatal("a window could not close\nwith more lines");
  else
    qWarning("a window could not close");
  std::fflush(stderr);
  std::_Exit(0);
}

class EndStageMessageTest : public ::testing::TestWithParam<EndStageCase> {};

TEST_P(EndStageMessageTest, IsToldAndAFatalOneEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const EndStageCase& c = GetParam();
  EXPECT_EXIT(SayOneAsTheWindowsClose(c), ::testing::ExitedWithCode(c.exitStatus), c.output);
}

const EndStageCase kEndStageCases[] = {
    {"QFatal", nullptr, QtFatalMsg, 1, "\\[mark\\]\ntalvor-tests: a window could not close\n$"},
    {"WarningFatalUnderQtFatalWarnings", "1", QtWarningMsg, 1,
     "\\[mark\\]\ntalvor-tests: a window could not close \\(fatal under QT_FATAL_WARNINGS\\)\n$"},
    {"PlainWarning", nullptr, QtWarningMsg, 0, "\\[mark\\]\ntalvor-tests: a window could not close\n$"},
};
INSTANTIATE_TEST_SUITE_P(WhileTheWindowsClose, EndStageMessageTest, ::testing::ValuesIn(kEndStageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt's Wayland platform ends the process with _exit(1) right after this warning: while the
// program runs, its end runs first (the windows go in their order) and the line says the
// display was lost.
TEST(QtFatalMessageTest, AWaylandConnectionBrokenWhileRunningEndsTheProgramFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Mark();
        forms::InstallMessageHandler();
        forms::ApplicationStands();
        forms::SetInsideEnd([] { std::fprintf(stderr, "[the end ran]\n"); });
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
        std::_Exit(7);  // where Qt's own _exit(1) would come
      },
      ::testing::ExitedWithCode(1),
      "\\[mark\\]\ntalvor-tests: the connection to the display was lost \\(The Wayland connection broke. Did "
      "the Wayland compositor die\\?\\)\n\\[the end ran\\]\n$");
}

// A fatal warning of several lines at start-up is told as its first: one line.
TEST(QtFatalMessageTest, AWarningOfSeveralLinesFatalAtStartUpIsToldAsItsFirstLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Mark();
        qputenv("QT_FATAL_WARNINGS", "1");
        forms::InstallMessageHandler();
        qWarning("invalid style override\n\tAvailable styles: Windows, Fusion");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1),
      "\\[mark\\]\ntalvor-tests: cannot start: invalid style override \\(fatal under "
      "QT_FATAL_WARNINGS\\)\n$");
}

// Qt's Wayland event thread ends the process with _exit(1) right after this warning:
// held back, as the start-up holds every message, it would never be told.
TEST(QtFatalMessageTest, AWaylandConnectionBrokenAtStartUpIsToldBeforeQtsExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Mark();
        forms::Session::Decide(forms::WindowSystem::kWayland, "wayland-9", "/run/talvor/wayland-9");
        forms::InstallMessageHandler();
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
        std::_Exit(7);  // where Qt's own _exit(1) would come, without a word
      },
      ::testing::ExitedWithCode(1),
      "\\[mark\\]\ntalvor-tests: cannot start: the Wayland compositor at /run/talvor/wayland-9 went away "
      "as the program started\n$");
}

}  // namespace
