// SPDX-License-Identifier: MIT
// The end of the program in its one order, whether it ended or not: the windows go (the
// last created first, each with its timers, while their clock still stands), then the
// clock; no tick runs on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  ~Window() override {
    g_events.push_back(Name() + (forms::ClockInUse() ? " goes, its clock standing" : " goes, no clock"));
  }
};
class First : public Window {
 public:
  First() : Window(kFirst) {}
};
class Second : public Window {
 public:
  Second() : Window(kSecond) {}
};

class ShutdownTest : public ProgramFixture {};

TEST_F(ShutdownTest, TheWindowsGoLastFirstWhileTheirClockStandsThenTheClockGoes) {
  forms::Instance<First>().Visible(true);
  forms::Instance<Second>().Visible(true);
  AdvanceMs(10);
  ASSERT_EQ(g_events, (std::vector<std::string>{"frmFirst ticks", "frmSecond ticks"}));
  g_events.clear();
  forms::ShutdownProgram();
  EXPECT_EQ(g_events, (std::vector<std::string>{"frmSecond goes, its clock standing",
                                                "frmFirst goes, its clock standing"}));
  EXPECT_TRUE(forms::LoadedForms().empty());
  EXPECT_FALSE(forms::ClockInUse());
  forms::UseManualClock();  // the fixture's next test starts on a fresh clock
}

TEST_F(ShutdownTest, AnEndedProgramShutsDownTheSameWay) {
  forms::Instance<First>().Visible(true);
  forms::Instance<Second>().Visible(true);
  forms::EndProgram(1);
  g_events.clear();
  forms::ShutdownProgram();
  EXPECT_EQ(g_events, (std::vector<std::string>{"frmSecond goes, its clock standing",
                                                "frmFirst goes, its clock standing"}));
  EXPECT_FALSE(forms::ClockInUse());
  forms::UseManualClock();
}

}  // namespace
