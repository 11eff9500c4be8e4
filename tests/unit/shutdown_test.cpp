// SPDX-License-Identifier: MIT
// The end of the program in its one order, whether it ended or not: the windows go (the
// last created first, each with its timers, while their clock still stands), then the
// clock; no tick runs on the way.
#include <gtest/gtest.h>

#include <QTest>
#include <csignal>
#include <string>
#include <vector>

#include "end_signals.h"
#include "program_fixture.h"

namespace {

using forms::ControlKind;

std::vector<std::string> g_events;

const forms::FormLayout kFirst{
    .name = "frmFirst",
    .clientWidth = 1500,
    .clientHeight = 1500,
    .controls = {{.kind = ControlKind::Timer, .name = "tmrFirst", .enabled = true, .interval = 10}}};
const forms::FormLayout kSecond{
    .name = "frmSecond",
    .clientWidth = 1500,
    .clientHeight = 1500,
    .controls = {{.kind = ControlKind::Timer, .name = "tmrSecond", .enabled = true, .interval = 10}}};

// A window that says when it goes, and whether its timer's clock still stood then.
class Window : public forms::Form {
 public:
  explicit Window(const forms::FormLayout& layout) : Form(layout) {
    ControlNamed<forms::Timer>("tmr" + layout.name.substr(3)).OnTimer([this] {
      g_events.push_back(Name() + " ticks");
    });
  }
  ~Window() override { g_events.push_back(Name() + " goes"); }
};
class First : public Window {
 public:
  First() : Window(kFirst) {}
};
class Second : public Window {
 public:
  Second() : Window(kSecond) {}
};

// A clock that says when it goes, and whether a tick was still due then.
class WatchedClock : public forms::ManualClock {
 public:
  ~WatchedClock() override {
    g_events.push_back(NextDue() ? "the clock goes, a tick due" : "the clock goes");
  }
};

class ShutdownTest : public ProgramFixture {
 protected:
  void SetUp() override {
    g_events.clear();
    FreshProgram(std::make_unique<WatchedClock>());
  }
};

const std::vector<std::string> kEndOrder{"frmSecond goes", "frmFirst goes", "the clock goes"};

TEST_F(ShutdownTest, TheWindowsGoLastFirstThenTheClockWithNoTickOnTheWay) {
  forms::Instance<First>().Visible(true);
  forms::Instance<Second>().Visible(true);
  AdvanceMs(10);
  ASSERT_EQ(g_events, (std::vector<std::string>{"frmFirst ticks", "frmSecond ticks"}));
  g_events.clear();
  EndOfProgram();
  EXPECT_EQ(g_events, kEndOrder);
  EXPECT_THROW(forms::ProgramState::Current(), std::logic_error) << "no state stands after its end";
}

TEST_F(ShutdownTest, AnEndedProgramGoesTheSameWay) {
  forms::Instance<First>().Visible(true);
  forms::Instance<Second>().Visible(true);
  forms::EndProgram(1);
  g_events.clear();
  EndOfProgram();
  EXPECT_EQ(g_events, kEndOrder);
}

// Each test's program is its own: a fresh state has no windows, has not ended, and its
// timers run on its own clock.
TEST_F(ShutdownTest, AFreshProgramStartsFromNothing) {
  forms::Instance<First>().Visible(true);
  forms::EndProgram(1);
  FreshProgram();
  EXPECT_TRUE(Program().Windows().Instances().empty());
  EXPECT_FALSE(Program().Ended());
  EXPECT_EQ(Program().Status(), 0);
  g_events.clear();
  forms::Instance<First>().Visible(true);
  AdvanceMs(10);
  EXPECT_EQ(g_events, (std::vector<std::string>{"frmFirst ticks"}));
}

// One end decides: the first gives the status, whatever asks later (a close, Qt's loop
// returning); from then on no tick runs and the windows are closed.
TEST_F(ShutdownTest, TheFirstEndGivesTheStatus) {
  First& first = forms::Instance<First>();
  first.Visible(true);
  g_events.clear();
  Program().End(3);
  Program().End(0);
  Program().EndOutsideLoop(1);
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 3);
  EXPECT_FALSE(first.Visible());
  AdvanceMs(50);
  EXPECT_TRUE(g_events.empty()) << g_events.front();
}

// A signal that ends the program reaches its end from the event loop, with the shell's
// status for it; the process is not killed on the spot.
TEST_F(ShutdownTest, ASignalEndsTheProgramThroughItsEnd) {
  forms::Instance<First>().Visible(true);
  int told = 0;
  forms::EndSignals endSignals([&](int signal) {
    told = signal;
    Program().End(128 + signal);
  });
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Program().Ended(); }, 5000));
  EXPECT_EQ(told, SIGTERM);
  EXPECT_EQ(Program().Status(), 128 + SIGTERM);
}

// A signal the program was started with ignored (nohup, a shell's background job) stays
// ignored: of SIGINT then SIGTERM raised, only SIGTERM is told, and it is told after
// where SIGINT would have been.
TEST_F(ShutdownTest, ASignalIgnoredFromTheStartStaysIgnored) {
  struct sigaction before = {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  std::signal(SIGINT, SIG_IGN);
  std::vector<int> told;
  {
    forms::EndSignals endSignals([&](int signal) { told.push_back(signal); });
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
  }
  sigaction(SIGINT, &before, nullptr);
  EXPECT_EQ(told, std::vector<int>{SIGTERM});
}

}  // namespace
