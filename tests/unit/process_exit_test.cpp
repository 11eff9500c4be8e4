// SPDX-License-Identifier: MIT
// The one way out of the process and the limits the start sets: the line and the status
// it leaves with, the signal it dies of, from the main thread and from another; a
// deadline that fires where its step overruns and stays quiet where the step ends. Each
// leaving case runs in a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <thread>

#include "deadline.h"
#include "process_exit.h"
#include "user_line.h"

namespace {

void Mark() {
  forms::SetProgramName("talvor-tests");
  std::fprintf(stderr, "[mark]\n");
}

struct LeaveCase {
  const char* name;
  int status;
  const char* line;  // empty: none
  int signal;        // 0: none caught
  bool otherThread;  // left from a thread that is not the main one
  const char* output;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

void Leave(const LeaveCase& c) {
  Mark();
  if (c.signal) forms::DieOfOnLeaving(c.signal);
  const QString line = QString::fromLatin1(c.line);
  if (c.otherThread) {
    std::thread([&] { forms::LeaveProcess(c.status, line); }).join();
    std::_Exit(99);  // not reached: the thread left the process
  }
  forms::LeaveProcess(c.status, line);
}

class LeaveProcessTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveProcessTest, PrintsItsLineAndLeavesWithItsStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const LeaveCase& c = GetParam();
  if (c.signal)
    EXPECT_EXIT(Leave(c), ::testing::KilledBySignal(c.signal), c.output);
  else
    EXPECT_EXIT(Leave(c), ::testing::ExitedWithCode(c.status), c.output);
}

const LeaveCase kLeaveCases[] = {
    {"ARunThatEndsWell", 0, "", 0, false, "\\[mark\\]\n$"},
    {"ACauseToldInOneLine", 1, "cannot start: the X server at :9 does not answer", 0, false,
     "\\[mark\\]\ntalvor-tests: cannot start: the X server at :9 does not answer\n$"},
    {"FromAnotherThread", 1, "a line", 0, true, "\\[mark\\]\ntalvor-tests: a line\n$"},
    // The status a signal's end decided is not what the process leaves with: it dies of it.
    {"ASignalCaughtBefore", 143, "", SIGTERM, false, "\\[mark\\]\n$"},
    {"ASignalCaughtFromAnotherThread", 129, "", SIGHUP, true, "\\[mark\\]\n$"},
};
INSTANTIATE_TEST_SUITE_P(Ways, LeaveProcessTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two ways out at once, from two threads: one line, one status.
TEST(LeaveProcessTest, TwoAtOnceLeaveWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Mark();
        std::thread other([] { forms::LeaveProcess(1, QStringLiteral("the other")); });
        forms::LeaveProcess(1, QStringLiteral("the main"));
      },
      ::testing::ExitedWithCode(1), "\\[mark\\]\ntalvor-tests: the (main|other)\n$");
}

TEST(DeadlineTest, AStepThatEndsInTimeIsLeftAlone) {
  std::atomic<bool> expired = false;
  {
    const forms::Deadline limit(std::chrono::seconds(30), [&] { expired = true; });
  }
  EXPECT_FALSE(expired);
}

// The step waits until the limit has run out, as on a server that never answers: what
// the deadline does comes while the step still waits.
TEST(DeadlineTest, AStepThatOverrunsHasItsExpiryDone) {
  std::promise<void> fired;
  std::future<void> seen = fired.get_future();
  const forms::Deadline limit(std::chrono::milliseconds(50), [&] { fired.set_value(); });
  EXPECT_EQ(seen.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

}  // namespace
