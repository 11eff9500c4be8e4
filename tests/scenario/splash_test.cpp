// SPDX-License-Identifier: MIT
// The splash window as it runs: its stored layout, the gradient as rendered, its limits,
// clicks and exposes, the keyboard, and the hand-over to the launch window.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "colours.h"
#include "fonts.h"
#include "picture_sources.h"
#include "scenario_fixture.h"
#include "window_made_watch.h"

namespace {

using forms::ColorValue;
using forms::RGB;

// The gradient at chosen pixel columns, worked out by hand. Line i (0 to 6434, one a twip)
// is drawn in RGB(20, round(20 + i * 120 / 6435), round(90 + i * 150 / 6435)), and pixel
// column c shows the last of its fifteen lines, i = 15c + 14:
//   c = 0:   i = 14:   green 20 + 1680/6435   =  20.261 ->  20, blue 90 + 2100/6435   =  90.326 ->  90
//   c = 8:   i = 134:  green 20 + 16080/6435  =  22.499 ->  22, blue 90 + 20100/6435  =  93.124 ->  93
//   c = 12:  i = 194:  green 20 + 23280/6435  =  23.618 ->  24, blue 90 + 29100/6435  =  94.522 ->  95
//   c = 151: i = 2279: green 20 + 273480/6435 =  62.499 ->  62, blue 90 + 341850/6435 = 143.124 -> 143
//   c = 215: i = 3239: green 20 + 388680/6435 =  80.401 ->  80, blue 90 + 485850/6435 = 165.501 -> 166
//   c = 428: i = 6434: green 20 + 772080/6435 = 139.981 -> 140, blue 90 + 965100/6435 = 239.977 -> 240
// Columns 8 and 151 sit just under a step (line i + 1 gives green 22.517 and 62.517), 12 and
// 215 just over one (line i - 1 gives blue 94.499 and 165.478): one line off shows there.
struct GradientPoint {
  int column;
  ColorValue color;
};
constexpr GradientPoint kGradient[] = {{0, RGB(20, 20, 90)},    {8, RGB(20, 22, 93)},
                                       {12, RGB(20, 24, 95)},   {151, RGB(20, 62, 143)},
                                       {215, RGB(20, 80, 166)}, {428, RGB(20, 140, 240)}};

class SplashTest : public ScenarioFixture {
 protected:
  QImage Shown() const { return Rendered(frmSplash()); }
};

struct ControlRow {
  const char* name;
  const char* container;
  QRect pixels;  // as placed on screen, 15 twips a pixel
  int tabIndex;
  const char* caption;
  ColorValue backColor;
  const char* font;
  double points;
  int fontPixels;  // the font's size on screen: points x 96 / 72, by hand
  bool bold;
};

TEST_F(SplashTest, TheWindowRunsWithItsStoredLayout) {
  FrmSplash& s = frmSplash();
  EXPECT_EQ(s.ScaleWidth(), 6435);
  EXPECT_EQ(s.ScaleHeight(), 3825);
  EXPECT_EQ(s.Height(), s.ScaleHeight()) << "borderless: outer size is the client area";
  EXPECT_EQ(s.BackColor(), 0x00C00000u);
  EXPECT_EQ(s.Caption(), "");
  EXPECT_EQ(forms::RuntimeOf(s).Widget()->size(), QSize(429, 255));
  const Qt::WindowFlags flags = forms::RuntimeOf(s).Widget()->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "no taskbar entry";
  EXPECT_EQ(s.Font().name, "Tahoma");
  ExpectIconShowsSource(forms::RuntimeOf(s).Widget()->windowIcon(), "app.txt");
  EXPECT_TRUE(s.Visible());

  const ControlRow rows[] = {
      {"cmdLaunch", "", {320, 208, 89, 33}, 4, "Launch!", 0x000000FF, "Tahoma", 12, 16, true},
      {"fraName", "", {114, 75, 201, 105}, 0, "", 0x00FF8080, "Tahoma", 2.25, 3, false},
      {"Label3", "fraName", {40, 72, 153, 17}, 3, "March 25th, 1999", 0x00FF8080, "Tahoma", 12, 16, false},
      {"Label1",
       "fraName",
       {16, 48, 177, 25},
       2,
       "QVAN 2730: Section 601",
       0x00FF8080,
       "Tahoma",
       12,
       16,
       false},
      {"Label2", "fraName", {16, 16, 169, 25}, 1, "Arlen Vostrick", 0x00FF8080, "Tahoma", 18, 24, false},
  };
  ASSERT_EQ(s.Controls().size(), std::size(rows));
  for (size_t k = 0; k < std::size(rows); ++k) {
    const ControlRow& row = rows[k];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(s.Controls()[k]->Name(), row.name) << "stored order";
    const auto& control = s.ControlNamed<forms::WindowedControl>(row.name);
    EXPECT_EQ(control.Container(), row.container);
    EXPECT_EQ(forms::WidgetOf(control)->geometry(), row.pixels);
    EXPECT_EQ(control.TabIndex(), row.tabIndex);
    const forms::FontSpec* font = nullptr;
    if (auto* label = dynamic_cast<const forms::Label*>(&control)) {
      EXPECT_EQ(label->Caption(), row.caption);
      EXPECT_EQ(label->BackColor(), row.backColor);
      EXPECT_EQ(label->BackStyle(), 1) << "opaque";
      EXPECT_EQ(label->Alignment(), 0);
      EXPECT_EQ(label->ForeColor(), kBlack);
      font = &label->Font();
    } else if (auto* frame = dynamic_cast<const forms::Frame*>(&control)) {
      EXPECT_EQ(frame->Caption(), row.caption);
      EXPECT_EQ(frame->BackColor(), row.backColor);
      font = &frame->Font();
    } else if (auto* button = dynamic_cast<const forms::CommandButton*>(&control)) {
      EXPECT_EQ(button->Caption(), row.caption);
      EXPECT_EQ(button->BackColor(), row.backColor);
      EXPECT_EQ(button->Style(), 1);
      font = &button->Font();
    }
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, row.font);
    EXPECT_DOUBLE_EQ(font->sizePt, row.points);
    EXPECT_EQ(font->bold, row.bold);
    EXPECT_EQ(forms::ToQFont(*font).pixelSize(), row.fontPixels) << "points at 96 dpi";
  }
}

TEST_F(SplashTest, TheFirstDisplayShowsTheGradientColumnByColumn) {
  const QImage image = Shown();
  const double ratio = image.devicePixelRatio();
  ASSERT_EQ(image.size(), QSize(429, 255) * ratio);
  // Rows 0 and 254 are clear of the panel and the button. On a finer screen a pixel column
  // spans several device columns, and the last of them shows the column's last line.
  const int top = 0, bottom = image.height() - 1;
  auto at = [&](int x, int y) { return forms::FromQColor(image.pixelColor(x, y)); };
  auto text = [&](int x, int y) { return RgbText(at(x, y)); };
  for (const GradientPoint& point : kGradient) {
    const int x = static_cast<int>((point.column + 1) * ratio) - 1;
    EXPECT_EQ(text(x, top), RgbText(point.color)) << "column " << point.column << ", top row";
    EXPECT_EQ(text(x, bottom), RgbText(point.color)) << "column " << point.column << ", bottom row";
  }
  // In between, device column by device column: red stays at 20, green and blue never fall
  // and rise by one at most, and the bottom row has the top row's colour.
  for (int x = 0; x < image.width(); ++x) {
    const ColorValue c = at(x, top);
    ASSERT_EQ(forms::RedOf(c), 20) << "device column " << x;
    ASSERT_EQ(text(x, bottom), RgbText(c)) << "device column " << x;
    if (x == 0) continue;
    const ColorValue before = at(x - 1, top);
    ASSERT_GE(forms::GreenOf(c) - forms::GreenOf(before), 0) << "device column " << x;
    ASSERT_LE(forms::GreenOf(c) - forms::GreenOf(before), 1) << "device column " << x;
    ASSERT_GE(forms::BlueOf(c) - forms::BlueOf(before), 0) << "device column " << x;
    ASSERT_LE(forms::BlueOf(c) - forms::BlueOf(before), 1) << "device column " << x;
  }
  for (int y = 0; y < 255; ++y) ASSERT_EQ(PixelAt(image, 0, y), RGB(20, 20, 90)) << "row " << y;
}

// The splash's first frame, caught as the window paints it for the first time: its Resize
// ran at the first display, before that painting, so the gradient is already there, and
// every control is up to be painted over it.
using SplashFirstFrameTest = ProgramFixture;

TEST_F(SplashFirstFrameTest, AlreadyHoldsTheGradient) {
  struct FirstPaint : QObject {
    std::optional<std::pair<ColorValue, ColorValue>> corners;  // top left, bottom right
    std::vector<std::string> hidden;                           // controls not shown then
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && !corners && forms::IsLoaded<FrmSplash>() &&
          watched == forms::RuntimeOf(frmSplash()).Widget()) {
        const QImage& surface = forms::RuntimeOf(frmSplash()).Surface();
        corners = {forms::FromQColor(surface.pixelColor(0, 0)),
                   forms::FromQColor(surface.pixelColor(surface.width() - 1, surface.height() - 1))};
        for (const auto& control : frmSplash().Controls())
          if (auto* windowed = dynamic_cast<const forms::WindowedControl*>(control.get()))
            if (!forms::WidgetOf(*windowed)->isVisible()) hidden.push_back(windowed->Name());
      }
      return false;
    }
  } firstPaint;
  qApp->installEventFilter(&firstPaint);
  forms::StartProgram(Program(), TheProgram());
  Settle(frmSplash());
  qApp->removeEventFilter(&firstPaint);
  ASSERT_TRUE(firstPaint.corners) << "the splash was never painted";
  EXPECT_EQ(firstPaint.corners->first, RGB(20, 20, 90));
  EXPECT_EQ(firstPaint.corners->second, RGB(20, 140, 240));
  EXPECT_EQ(firstPaint.hidden, std::vector<std::string>{});
  ASSERT_TRUE(QTest::qWaitForWindowActive(forms::RuntimeOf(frmSplash()).Widget()));
  EXPECT_EQ(QApplication::focusWidget(), forms::WidgetOf(frmSplash().cmdLaunch)) << "Launch! holds the focus";
}

TEST_F(SplashTest, PanelCaptionsAndButtonStandInFrontOfTheGradient) {
  const QImage image = Shown();
  EXPECT_EQ(PixelAt(image, 114 + 100, 75 + 100), kPanelBlue) << "the panel's light blue";
  EXPECT_EQ(PixelAt(image, 114 + 16 + 165, 75 + 16 + 2), kPanelBlue) << "a label's own background";
  EXPECT_EQ(PixelAt(image, 320 + 10, 208 + 10), kPureRed) << "the red button";
  int dark = 0;
  for (int x = 130; x < 290; ++x)
    for (int y = 91; y < 116; ++y) dark += forms::RedOf(PixelAt(image, x, y)) < 60;
  EXPECT_GT(dark, 100) << "the name is written in black";
}

TEST_F(SplashTest, AWidthOfOneTwipDrawsOneLineInTheFirstColour) {
  frmSplash().Width(1);  // its Resize paints again
  const QImage image = Shown();
  EXPECT_EQ(image.width(), static_cast<int>(image.devicePixelRatio()));
  for (int y = 0; y < 255; ++y) ASSERT_EQ(PixelAt(image, 0, y), RGB(20, 20, 90)) << "row " << y;
  EXPECT_TRUE(errors_.empty());
}

// A width beyond either limit of the painting, and the error it raises.
struct LimitCase {
  const char* name;
  double width;
  int error;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << "width " << c.width << ": error " << c.error; }
class SplashLimitTest : public SplashTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SplashLimitTest, IsReportedAndEndsTheProgram) {
  frmSplash().Width(GetParam().width);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].Number(), GetParam().error);
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 1);
  EXPECT_FALSE(frmSplash().Visible());
}

INSTANTIATE_TEST_SUITE_P(Widths, SplashLimitTest,
                         ::testing::Values(LimitCase{"JustPast32767", 32767.5, 6},
                                           LimitCase{"FarPast32767", 40000, 6},
                                           LimitCase{"RoundsToZero", 0.4, 11}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST_F(SplashTest, AnExposeLeavesDarkBlueUntilAClickOnTheBareBackground) {
  const QImage first = Shown();
  Expose(frmSplash(), QRect(0, 0, 100, 60));
  QImage image = Shown();
  EXPECT_EQ(PixelAt(image, 5, 5), kDarkBlue);
  EXPECT_EQ(PixelAt(image, 99, 59), kDarkBlue);
  EXPECT_EQ(PixelAt(image, 100, 5), PixelAt(first, 100, 5)) << "outside the exposed area the gradient stays";

  // Clicks on the panel, on a caption and on the button do not paint the gradient.
  ClickAt(frmSplash(), QPoint(114 + 3, 75 + 100));
  Click(frmSplash().Label2);
  Click(frmSplash().Label3);
  EXPECT_EQ(PixelAt(Shown(), 5, 5), kDarkBlue);

  ClickAt(frmSplash(), QPoint(50, 200));  // the bare background
  image = Shown();
  EXPECT_EQ(PixelAt(image, 5, 5), PixelAt(first, 5, 5));
  EXPECT_EQ(PixelAt(image, 99, 59), PixelAt(first, 99, 59));

  Expose(frmSplash(), forms::RuntimeOf(frmSplash()).Widget()->rect());
  Click(frmSplash().cmdLaunch);
  EXPECT_EQ(PixelAt(Shown(), 5, 5), kDarkBlue) << "the button launches, it does not paint";
}

class SplashKeyTest : public SplashTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(SplashKeyTest, LaunchHoldsTheFocusAndTheKeyPressesIt) {
  FrmSplash& s = frmSplash();
  ASSERT_TRUE(QTest::qWaitForWindowActive(forms::RuntimeOf(s).Widget()));
  EXPECT_EQ(QApplication::focusWidget(), forms::WidgetOf(s.cmdLaunch));
  QTest::keyClick(QApplication::focusWidget(), GetParam());
  EXPECT_TRUE(forms::IsLoaded<FrmTalvor>());
  EXPECT_FALSE(s.Visible());
}

INSTANTIATE_TEST_SUITE_P(SpaceOrEnter, SplashKeyTest,
                         ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                           return QKeySequence(info.param).toString().toStdString();
                         });

TEST_F(SplashTest, LaunchHidesTheSplashBeforeTheLaunchWindowIsCreatedAndLoadsItInTheClick) {
  bool splashVisibleAtCreation = true;
  std::vector<std::string> eventsAtCreation;
  const WindowMadeWatch made([&](const forms::FormWidget& window) {
    if (&window == forms::RuntimeOf(frmSplash()).Widget()) return;
    splashVisibleAtCreation = frmSplash().Visible();
    eventsAtCreation = Program().Events().EventsInProgress();
  });
  EXPECT_FALSE(forms::IsLoaded<FrmTalvor>());
  PressLaunch();
  EXPECT_FALSE(splashVisibleAtCreation);
  EXPECT_EQ(eventsAtCreation, std::vector<std::string>{"cmdLaunch.Click"});
  ASSERT_TRUE(forms::IsLoaded<FrmTalvor>());
  EXPECT_TRUE(frmTalvor().tmrDown.Enabled()) << "Load ran before the click returned";
  EXPECT_TRUE(frmTalvor().Visible());
  EXPECT_TRUE(forms::IsLoaded<FrmSplash>()) << "the splash stays loaded";
  EXPECT_FALSE(frmSplash().Visible());
  EXPECT_EQ(frmTalvor().Caption(), "Form1");
  EXPECT_EQ(forms::RuntimeOf(frmTalvor()).Widget()->size(), QSize(471, 458));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
