// SPDX-License-Identifier: MIT
// Timers on the one clock: periods, restarts, stops, order, no drift, and no catch-up
// burst after a stall.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <vector>

#include "controls.h"
#include "form.h"
#include "program_fixture.h"
#include "real_clock.h"

namespace {

using forms::ControlKind;

const forms::FormLayout kTimerForm{
    .name = "frmTimers",
    .clientWidth = 150,
    .clientHeight = 150,
    .controls = {{.kind = ControlKind::Timer, .name = "tmrA", .enabled = false, .interval = 100},
                 {.kind = ControlKind::Timer, .name = "tmrB", .enabled = false, .interval = 100}}};

class TimerTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    form_ = std::make_unique<forms::Form>(kTimerForm);
    a().OnTimer([this] { ticks_.push_back({'A', NowMs()}); });
    b().OnTimer([this] { ticks_.push_back({'B', NowMs()}); });
  }
  void TearDown() override {
    form_.reset();
    ProgramFixture::TearDown();
  }
  forms::Timer& a() { return form_->ControlNamed<forms::Timer>("tmrA"); }
  forms::Timer& b() { return form_->ControlNamed<forms::Timer>("tmrB"); }

  struct Tick {
    char timer;
    double at;
    bool operator==(const Tick&) const = default;
  };
  std::vector<Tick> ticks_;
  std::unique_ptr<forms::Form> form_;
};

TEST_F(TimerTest, TicksEveryIntervalWhileEnabledEachSeeingItsDueTime) {
  AdvanceMs(50);
  EXPECT_TRUE(ticks_.empty()) << "a disabled timer does not tick";
  a().Enabled(true);  // at 50
  AdvanceMs(320);
  EXPECT_EQ(ticks_, (std::vector<Tick>{{'A', 150}, {'A', 250}, {'A', 350}}));
}

TEST_F(TimerTest, AssigningTheIntervalRestartsThePeriodAndZeroStops) {
  a().Enabled(true);
  AdvanceMs(150);     // tick at 100
  a().Interval(100);  // same value, restarted at 150
  AdvanceMs(150);     // tick at 250
  a().Interval(40);   // at 300
  AdvanceMs(100);     // ticks at 340, 380
  a().Interval(0);
  AdvanceMs(1000);
  EXPECT_EQ(ticks_, (std::vector<Tick>{{'A', 100}, {'A', 250}, {'A', 340}, {'A', 380}}));
  EXPECT_TRUE(a().Enabled()) << "an interval of 0 stops the timer without disabling it";
  EXPECT_FALSE(forms::ControlAccess::NextTickAt(a()));
}

TEST_F(TimerTest, DisablingStopsAndEnablingCountsFromNow) {
  a().Enabled(true);
  AdvanceMs(130);
  a().Enabled(false);
  AdvanceMs(500);
  a().Enabled(true);  // at 630
  AdvanceMs(100);
  EXPECT_EQ(ticks_, (std::vector<Tick>{{'A', 100}, {'A', 730}}));
}

TEST_F(TimerTest, APeriodRestartedInsideATickCountsFromThatTicksDueTime) {
  // As the countdown does: every tick assigns its interval again. Over a long run the
  // ticks stay on the nominal timeline, one large advance or many small ones alike.
  a().Interval(1000);
  a().OnTimer([this] {
    ticks_.push_back({'A', NowMs()});
    a().Interval(1000);
  });
  a().Enabled(true);
  for (int i = 0; i < 7; ++i) AdvanceMs(333.3);
  AdvanceMs(100000 - 7 * 333.3);
  ASSERT_EQ(ticks_.size(), 100u);
  for (size_t i = 0; i < ticks_.size(); ++i) EXPECT_DOUBLE_EQ(ticks_[i].at, 1000.0 * (i + 1));
}

TEST_F(TimerTest, TicksDueTogetherRunInStoredOrderAndATickCanStartAnother) {
  b().Enabled(true);
  a().Enabled(true);
  a().OnTimer([this] {
    ticks_.push_back({'A', NowMs()});
    if (NowMs() == 100) b().Interval(30);  // b restarts from a's due time
  });
  AdvanceMs(160);
  EXPECT_EQ(ticks_, (std::vector<Tick>{{'A', 100}, {'B', 130}, {'B', 160}}));
}

// The clock is the program's, chosen when its state is made: no second state, and so no
// second clock, can stand beside it.
TEST_F(TimerTest, TheClockCannotBeReplacedWhileTheProgramStands) {
  a().Enabled(true);
  EXPECT_THROW(forms::ProgramState(std::make_unique<forms::ManualClock>()), std::logic_error);
  AdvanceMs(100);
  EXPECT_EQ(ticks_, (std::vector<Tick>{{'A', 100}})) << "the timers' clock is still the one in use";
}

TEST_F(TimerTest, NoTimerTicksOnceTheProgramHasEnded) {
  a().Enabled(true);
  AdvanceMs(100);
  forms::EndProgram(0);
  a().Enabled(true);
  a().Interval(10);
  AdvanceMs(1000);
  EXPECT_EQ(ticks_, (std::vector<Tick>{{'A', 100}}));
}

// A clock whose real time the test sets, to see what happens after a stall.
class SteppedRealClock : public forms::Clock {
 public:
  forms::Micros now = 0;
  void Wake() { RunDue(now, false); }

 protected:
  forms::Micros Elapsed() const override { return now; }
  void Arm(std::optional<forms::Micros>) override {}
};

struct FakeTimer : forms::TimerClient {
  SteppedRealClock* clock;
  std::vector<forms::Micros> seen;
  int PeriodMs() const override { return 100; }
  void Tick() override { seen.push_back(clock->Now()); }
};

TEST(RealClockTimeline, ALateTickKeepsItsDueTimeAndAStallCountsFromNow) {
  SteppedRealClock clock;
  FakeTimer timer;
  timer.clock = &clock;
  clock.Attach(&timer);
  clock.Restart(&timer);  // due at 100 ms
  clock.now = 100'400;    // woke 0.4 ms late: the tick still counts from its due time
  clock.Wake();
  clock.now = 450'000;  // stalled for more than a period: one tick, counted from now
  clock.Wake();
  ASSERT_EQ(timer.seen, (std::vector<forms::Micros>{100'000, 450'000}));
  EXPECT_EQ(clock.DueOf(&timer), 550'000);
  clock.Detach(&timer);
}

// The real clock on the event loop: every tick runs at or after its due time, never before,
// and the timeline runs on from the due times. (How late ticks come is the benchmarks'
// business; a run that never wakes is cut off at ten seconds.)
TEST(RealClockOnTheEventLoop, WakesForEveryTickInOrderAndNeverBeforeItIsDue) {
  forms::RealClock clock;
  struct FiveMs : forms::TimerClient {
    int ticks = 0;
    int PeriodMs() const override { return 5; }
    void Tick() override {
      if (++ticks == 4) QCoreApplication::exit(0);
    }
  } timer;
  std::vector<std::pair<forms::Micros, forms::Micros>> seen;  // due, actual
  clock.SetTickObserver([&](const forms::TimerClient&, forms::Micros due, forms::Micros actual) {
    seen.emplace_back(due, actual);
  });
  clock.Attach(&timer);
  clock.Restart(&timer);
  const forms::Micros firstDue = *clock.DueOf(&timer);
  QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
  const int status = QCoreApplication::exec();
  clock.Stop(&timer);
  clock.Detach(&timer);
  ASSERT_EQ(status, 0) << "the clock never woke for its ticks";
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, firstDue);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GE(seen[i].second, seen[i].first) << "tick " << i << " came early";
    if (i > 0) {
      EXPECT_GE(seen[i].first, seen[i - 1].first + 5000) << "tick " << i;
    }
  }
}

}  // namespace
