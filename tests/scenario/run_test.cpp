// SPDX-License-Identifier: MIT
// The whole run, driven as a user drives it: a click on "Launch!", then time. Every tick
// comes at its nominal time and leaves the window as the countdown and stage tables say.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "colours.h"
#include "run_tables.h"
#include "scenario_fixture.h"

namespace {

using forms::ColorValue;
using forms::RGB;

// Every test here starts on the launch window just after its Load. It then moves the manual clock
// to times counted from that Load and compares the form's properties or rendered pixels with
// values worked out apart from the program.
class RunTest : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // click would go to a program that may not have started.
    if (HasFatalFailure()) return;
    PressLaunch();
    // Read straight after the click, before the clock moves; every time in the tables is added to
    // this value.
    loadMs_ = NowMs();
    backdrop_ = QImage(":/assets/backdrop.jpg").convertToFormat(QImage::Format_RGB32);
  }
  // Moves the clock to just before, then to, a time in ms after Load.
  void AdvanceToJustBefore(double ms) {
    // One microsecond short of the time, so a tick due then must not have come yet: with Load at
    // 0, 1000 ms gives 999,999.
    Clock().AdvanceTo(static_cast<forms::Micros>((loadMs_ + ms) * 1000) - 1);
  }
  void AdvanceTo(double ms) {
    // Rounded, not cut off: a time such as 1.07 s has no exact binary form, and truncation could
    // stop a microsecond before the tick.
    Clock().AdvanceTo(static_cast<forms::Micros>(std::llround((loadMs_ + ms) * 1000)));
  }

  // The dial's pixel at an angle and distance from its centre, at the stored client size.
  ColorValue Dial(const QImage& image, double angle, double radius, double cx = 47.1,
                  double cy = 45.8) const {
    // Angles are in radians and run anticlockwise, while pixel rows count downwards, hence the
    // minus for y. Angle 0 at distance 25 is pixel (72, 45).
    return PixelAt(image, static_cast<int>(std::floor(cx + radius * std::cos(angle))),
                   static_cast<int>(std::floor(cy - radius * std::sin(angle))));
  }
  // Uses the same arithmetic as Dial, so equal arguments name the same pixel with and without the
  // dial over it.
  ColorValue Backdrop(double angle, double radius, double cx = 47.1, double cy = 45.8) const {
    return forms::FromQColor(
        backdrop_.pixelColor(static_cast<int>(std::floor(cx + radius * std::cos(angle))),
                             static_cast<int>(std::floor(cy - radius * std::sin(angle)))));
  }

  double loadMs_ = 0;
  QImage backdrop_;
};

TEST_F(RunTest, TheWholeRunKeepsToTheTablesFromLaunchToAltX) {
  FrmTalvor& t = frmTalvor();
  for (const CountdownRow& row : kCountdown) {
    SCOPED_TRACE("countdown step " + std::to_string(row.step));
    AdvanceToJustBefore(1000.0 * row.step);
    ASSERT_EQ(t.downTurns, row.step - 1) << "not early";
    AdvanceTo(1000.0 * row.step);
    EXPECT_EQ(t.lblCount.Caption(), row.caption);
    EXPECT_EQ(t.lblCount.ForeColor(), row.red ? kPureRed : kBlack);
    EXPECT_EQ(t.downTurns, row.downTurns);
    EXPECT_EQ(t.tmrDown.Interval(), row.downInterval);
    // The countdown stops at step 11 through an Interval of 0; Enabled stays true.
    EXPECT_TRUE(t.tmrDown.Enabled());
    const bool launched = row.step == 11;
    EXPECT_EQ(t.lblCount.Visible(), !launched);
    EXPECT_EQ(t.fraCount.Visible(), !launched);
    EXPECT_EQ(forms::WidgetOf(t.fraCount)->isVisible(), !launched);
    EXPECT_EQ(t.imgFire.Visible(), launched);
    EXPECT_EQ(t.imgCloudLeft.Visible(), launched);
    EXPECT_EQ(t.imgCloudRight.Visible(), launched);
    EXPECT_EQ(t.tmrUp.Enabled(), launched);
    // The 500 ms set at lift-off is what brings ascent tick 0 at 0.5 s.
    EXPECT_EQ(t.tmrUp.Interval(), launched ? 500 : 0);
    EXPECT_EQ(t.upTurns, 0);
    EXPECT_EQ(t.imgTalvor.Left(), 2760);
    EXPECT_EQ(t.imgTalvor.Top(), 5880);
    EXPECT_EQ(t.imgCloudLeft.Width(), 480);
    EXPECT_FALSE(t.cmdExit.Visible());
    ExpectShownAsPainted(t);
  }
  const double liftOff = 11000;
  for (const AscentRow& row : AscentTable()) {
    SCOPED_TRACE("ascent tick " + std::to_string(row.tick));
    const double at = liftOff + row.time * 1000;
    AdvanceToJustBefore(at);
    ASSERT_EQ(t.upTurns, row.tick) << "not early";
    AdvanceTo(at);
    EXPECT_EQ(t.upTurns, row.tick + 1);
    // Drift and climb are totals since lift-off, not moves per tick: tick 6 has 15 and 500, so
    // Left is 2775 and Top 5380.
    EXPECT_EQ(t.imgTalvor.Left(), 2760 + row.drift);
    EXPECT_EQ(t.imgTalvor.Top(), 5880 - row.climb);
    EXPECT_EQ(t.imgFire.Left(), 2760 + row.drift);
    EXPECT_EQ(t.imgFire.Top(), 6360 - row.climb);
    EXPECT_EQ(t.imgCloudLeft.Width(), row.cloudWidth);
    EXPECT_EQ(t.imgCloudRight.Width(), row.cloudWidth);
    // The clouds spread from a fixed line at 3000, so the left one must move as it widens: at tick
    // 1 its width is 1200 and its Left 1800.
    EXPECT_EQ(t.imgCloudLeft.Left(), 3000 - row.cloudWidth);
    EXPECT_EQ(t.imgCloudRight.Left(), 3000);
    EXPECT_EQ(t.imgCloudLeft.Top(), 6240);
    EXPECT_EQ(t.imgCloudLeft.Height(), 480);
    // This is the wait until the next row: tick 1 at 0.6 s sets 470 ms, and tick 2 follows at 1.07
    // s.
    EXPECT_EQ(t.tmrUp.Interval(), row.interval);
    EXPECT_EQ(t.imgCloudLeft.Visible(), row.tick < 5);
    EXPECT_EQ(t.imgCloudRight.Visible(), row.tick < 5);
    EXPECT_TRUE(t.imgFire.Visible());
    EXPECT_TRUE(t.imgTalvor.Visible());
    EXPECT_EQ(t.cmdExit.Visible(), row.tick == 75);
    EXPECT_EQ(t.downTurns, 0);
    ExpectShownAsPainted(t);
  }
  EXPECT_DOUBLE_EQ(NowMs() - loadMs_, 20180) << "Exit shown 20.18 s after Load";

  // Nothing moves any more.
  AdvanceTo(60000);
  EXPECT_EQ(t.upTurns, 76);
  EXPECT_EQ(t.imgTalvor.Top(), 5880 - 7300);
  EXPECT_TRUE(t.tmrUp.Enabled());
  // With an Interval of 0 neither timer has a next tick, although tmrUp is still enabled.
  EXPECT_FALSE(forms::ControlAccess::NextTickAt(t.tmrUp));
  EXPECT_FALSE(forms::ControlAccess::NextTickAt(t.tmrDown));
  EXPECT_FALSE(Program().Ended());

  ASSERT_TRUE(QTest::qWaitForWindowActive(forms::RuntimeOf(t).Widget()));
  PressAltX(t);
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 0);
  EXPECT_TRUE(errors_.empty());
}

// The filled sector runs anticlockwise from 5 rad through 0 to half a radian per step. Step 9 ends
// at 4.5 and leaves a gap of 0.5 rad; step 10 ends at 5, where it began, and closes the disc.
TEST_F(RunTest, TheDialGrowsByHalfARadianAStepIntoAFullDarkRedDisc) {
  constexpr double kStart = 5;
  QImage image;
  for (int step = 1; step <= 9; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    AdvanceTo(1000.0 * step);
    image = Rendered(frmTalvor());
    const double end = 0.5 * step;
    if (step == 1) {
      // The first dial meets the initial transparent fill: an outline only.
      EXPECT_EQ(Dial(image, 0.0, 25), Backdrop(0.0, 25));
      EXPECT_EQ(Dial(image, 5.8, 30), Backdrop(5.8, 30));
      EXPECT_EQ(Dial(image, 1.0, 30), Backdrop(1.0, 30)) << "beyond the end angle";
      continue;
    }
    // At distance 30, 0.15 rad is about 4.5 pixels, enough to keep the sample off the sector's
    // edge. Step 4 ends at 2 rad, so 1.85 is filled and 2.15 is not.
    EXPECT_EQ(Dial(image, end - 0.15, 30), kDarkRed) << "just inside the end angle";
    EXPECT_EQ(Dial(image, kStart + 0.15, 30), kDarkRed) << "just after the start angle";
    EXPECT_EQ(Dial(image, 0.0, 40), kDarkRed);
    EXPECT_EQ(Dial(image, end + 0.15, 30), Backdrop(end + 0.15, 30)) << "just outside the end angle";
    EXPECT_EQ(Dial(image, kStart - 0.15, 30), Backdrop(kStart - 0.15, 30)) << "just before the start angle";
  }
  AdvanceTo(10000);
  image = Rendered(frmTalvor());
  for (double angle = 0.25; angle < 2 * std::numbers::pi; angle += 0.5)
    EXPECT_EQ(Dial(image, angle, 30), kDarkRed) << "full disc at angle " << angle;
  // Its rim and where it meets the window's top edge, by hand: centre (47.1, 45.8) and
  // radius 45.8 pixels (706.5, 687 and 687 twips), so the disc touches the top edge at x 47.
  // Distances from the centre to the middle of each pixel:
  struct RimPoint {
    int x, y;
    bool inside;
    const char* where;
  } rim[] = {
      {47, 1, true, "1 px under the top edge it touches: 44.3 px out"},
      {91, 46, true, "just inside the right rim: 44.4 px out"},
      {94, 46, false, "just outside the right rim: 47.4 px out"},
      {3, 46, true, "just inside the left rim: 43.6 px out"},
      {47, 89, true, "just inside the bottom rim: 43.7 px out"},
      {47, 93, false, "just outside the bottom rim: 47.7 px out"},
      {14, 8, false, "between the rim and the corner: 49.5 px out"},
  };
  for (const RimPoint& r : rim) {
    const ColorValue outside = forms::FromQColor(backdrop_.pixelColor(r.x, r.y));
    EXPECT_EQ(PixelAt(image, r.x, r.y), r.inside ? kDarkRed : outside)
        << "(" << r.x << ", " << r.y << "), " << r.where;
  }
  // QImage::copy counts device pixels, so the 96 client pixels are scaled. They take in the whole
  // disc, which reaches 92.9 across and 91.6 down.
  const QImage disc = image.copy(0, 0, 96 * image.devicePixelRatio(), 96 * image.devicePixelRatio());

  AdvanceTo(11000);  // lift-off: an unfilled arc over the disc's outline
  image = Rendered(frmTalvor());
  EXPECT_EQ(image.copy(0, 0, disc.width(), disc.height()), disc) << "step 11 leaves the disc as it was";
  EXPECT_FALSE(forms::WidgetOf(frmTalvor().fraCount)->isVisible());

  // A repaint takes the dial away and nothing draws it again.
  Expose(frmTalvor(), QRect(0, 0, 96, 96));
  // The last ascent tick comes at 20180 ms, so every tick has had its chance to draw.
  AdvanceTo(20180);
  image = Rendered(frmTalvor());
  EXPECT_EQ(Dial(image, 1.0, 30), Backdrop(1.0, 30));
  EXPECT_EQ(Dial(image, 4.0, 30), Backdrop(4.0, 30));
}

TEST_F(RunTest, TheDialFollowsTheClientSizeTheWindowHasAtThatMoment) {
  AdvanceTo(5000);
  FrmTalvor& t = frmTalvor();
  // The centre is a tenth of the client width and height, and the radius a tenth of the height:
  // 3525 twips / 15 = 235 pixels, giving 23.5.
  t.Width(3525);  // 235 x 229 pixels: centre (23.5, 22.9), radius 22.9
  t.Height(3435);
  AdvanceTo(6000);
  const QImage image = Rendered(t);
  EXPECT_EQ(Dial(image, 5.3, 15, 23.5, 22.9), kDarkRed);
  EXPECT_EQ(Dial(image, 2.5, 15, 23.5, 22.9), kDarkRed) << "step 6 reaches 3 rad";
  // This point lay inside the sector drawn at step 5, but is some 67 pixels from the new centre,
  // far beyond the new radius.
  EXPECT_EQ(Dial(image, 5.3, 35), Backdrop(5.3, 35)) << "nothing at the old size";
}

TEST_F(RunTest, DownAt32767RaisesTheOverflowWhichEndsTheProgram) {
  frmTalvor().downTurns = 32767;
  AdvanceTo(1000);
  // Asserted, since the next line reads the first element.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].Number(), 6);
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 1);
  EXPECT_FALSE(frmTalvor().Visible());
  // Well past the 20180 ms a full run takes, so a timer still running would show in upTurns.
  AdvanceTo(30000);
  EXPECT_EQ(frmTalvor().upTurns, 0) << "no handler after the end";
  EXPECT_EQ(errors_.size(), 1u);
}

// The values avoid 1 to 5 and 75, which have rows of their own, and include both ends of the
// 16-bit range.
TEST_F(RunTest, UpTakesTheDefaultRowForEveryValueWithoutARowOfItsOwn) {
  FrmTalvor& t = frmTalvor();
  for (int16_t turns :
       {int16_t{0}, int16_t{-1}, int16_t{-32768}, int16_t{6}, int16_t{74}, int16_t{76}, int16_t{32767}}) {
    SCOPED_TRACE(turns);
    // Read anew for each value, because every call to Up moves the pictures on from where the last
    // one left them.
    const double left = t.imgTalvor.Left(), top = t.imgTalvor.Top(), fireTop = t.imgFire.Top();
    const forms::StepResult result = t.Up(turns);
    // Up hands back the number it was given, not the next one.
    EXPECT_EQ(forms::RoundToInt16(result), turns);
    EXPECT_EQ(t.imgTalvor.Left(), left + 5);
    EXPECT_EQ(t.imgTalvor.Top(), top - 100);
    EXPECT_EQ(t.imgFire.Top(), fireTop - 100);
    EXPECT_EQ(t.imgCloudRight.Width(), 0);
    EXPECT_EQ(t.imgCloudLeft.Left(), 3000);
    EXPECT_EQ(t.tmrUp.Interval(), 100);
    EXPECT_FALSE(t.cmdExit.Visible());
  }
}

}  // namespace
