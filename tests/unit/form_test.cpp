// SPDX-License-Identifier: MIT
// The forms layer's window: Circle as rendered, the painting layers, figures that are not
// kept, and the dispatcher's handling of errors and of the end of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "colours.h"
#include "program_fixture.h"

namespace {

using forms::ColorValue;
using forms::ControlKind;
using forms::RGB;

constexpr ColorValue kBack = RGB(250, 250, 240);

// Test pictures made here: a 2 x 2 chequer of green and transparent.
QString WriteChequer(const QTemporaryDir& dir) {
  QImage image(2, 2, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setPixelColor(0, 0, QColor(0, 160, 0));
  image.setPixelColor(1, 1, QColor(0, 160, 0));
  const QString path = dir.filePath("chequer.png");
  image.save(path);
  return path;
}

// clang-format off
forms::FormLayout TestLayout(const QString& picture) {
  return forms::FormLayout{
      .name = "frmTest",
      .clientWidth = 1500,  // 100 x 100 pixels
      .clientHeight = 1500,
      .backColor = kBack,
      .borderStyle = 1,
      .controls = {
          // Two pictures over each other: the later one is painted over the earlier one.
          {.kind = ControlKind::Image, .name = "imgLow", .left = 1200, .top = 1200, .width = 150, .height = 150,
           .picture = picture.toStdString(), .stretch = true},
          {.kind = ControlKind::Line, .name = "Line1", .x1 = 0, .y1 = 1290, .x2 = 1485, .y2 = 1290, .borderWidth = 3},
          {.kind = ControlKind::Image, .name = "imgHigh", .left = 1275, .top = 1200, .width = 30, .height = 30,
           .picture = picture.toStdString(), .stretch = false},
          {.kind = ControlKind::CommandButton, .name = "cmdGo", .left = 0, .top = 0, .width = 300, .height = 150,
           .caption = "&Go"},
      }};
}
// clang-format on

// The test's window, one instance reached by its class like the program's own windows.
const forms::FormLayout* g_testLayout = nullptr;
class TestWindow : public forms::Form {
 public:
  TestWindow() : Form(*g_testLayout) {}
};

class FormTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    layout_ = TestLayout(WriteChequer(dir_));
    g_testLayout = &layout_;
    form_ = &forms::Instance<TestWindow>();
    form_->Visible(true);
    Settle(*form_);  // on the screen: what is read back is what it shows
  }
  ColorValue At(int x, int y) const { return PixelAt(Rendered(*form_), x, y); }
  // The pixel at an angle and distance from the centre (50, 50) of the test circle.
  ColorValue AtPolar(double angle, double radius) const {
    return At(static_cast<int>(std::floor(50.5 + radius * std::cos(angle))),
              static_cast<int>(std::floor(50.5 - radius * std::sin(angle))));
  }

  // Lines are one pixel wide: a point on one lies on or next to a black pixel.
  bool BlackNear(double angle, double radius) const {
    const QImage image = Rendered(*form_);
    const int x = static_cast<int>(std::floor(50.5 + radius * std::cos(angle)));
    const int y = static_cast<int>(std::floor(50.5 - radius * std::sin(angle)));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (PixelAt(image, x + dx, y + dy) == kBlack) return true;
    return false;
  }

  QTemporaryDir dir_;
  forms::FormLayout layout_;
  forms::Form* form_ = nullptr;
};

struct Probe {
  double angle, radius;
  ColorValue expected;
};

struct CircleCase {
  const char* what;
  std::optional<double> start, end;
  int fillStyle;
  std::vector<Probe> probes;
};

TEST_F(FormTest, CircleDrawsPiesDiscsAndArcsAsItsAnglesSay) {
  constexpr double pi = std::numbers::pi;
  // clang-format off
  const CircleCase cases[] = {
      {"filled pie from 1 to 2.5", -1, -2.5, 0,
       {{1.75, 20, kDarkRed}, {1.1, 30, kDarkRed}, {2.4, 30, kDarkRed}, {0.8, 20, kBack}, {2.7, 20, kBack},
        {4.5, 20, kBack}}},
      {"pie through angle 0", -5, -0.5, 0, {{0.0, 20, kDarkRed}, {5.5, 20, kDarkRed}, {0.3, 20, kDarkRed},
                                             {pi / 2, 20, kBack}, {4.0, 20, kBack}}},
      {"full disc from equal angles", -5, -5, 0, {{0.0, 20, kDarkRed}, {pi, 30, kDarkRed}, {4.0, 20, kDarkRed}}},
      {"plain circle is filled", std::nullopt, std::nullopt, 0, {{1.0, 20, kDarkRed}, {4.0, 35, kDarkRed}}},
      {"unfilled pie: outline only", -1, -2.5, 1, {{1.75, 20, kBack}, {1.0, 20, kBlack}, {2.5, 20, kBlack}}},
      {"arc with one radius line is not filled", -5, 0.0, 0,
       {{5.5, 20, kBack}, {0.5, 20, kBack}, {5.0, 20, kBlack}, {5.0, 30, kBlack}}},
  };
  // clang-format on
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.what);
    forms::RuntimeOf(*form_).RepaintLayers(QRect(0, 0, 100, 100));  // a clean surface for each case
    form_->FillStyle(c.fillStyle);
    form_->FillColor(kDarkRed);
    form_->Circle(757.5, 757.5, 600, {}, c.start, c.end);  // centre (50.5, 50.5), radius 40 px
    for (const Probe& p : c.probes) {
      if (p.expected == kBlack) {
        EXPECT_TRUE(BlackNear(p.angle, p.radius))
            << "radius line at angle " << p.angle << ", radius " << p.radius;
      } else {
        EXPECT_EQ(AtPolar(p.angle, p.radius), p.expected) << "angle " << p.angle << " radius " << p.radius;
      }
    }
    // The outline runs on the circle itself, in the default foreground colour.
    const double onArc = c.start ? std::fabs(*c.start) + 0.2 : 1.0;
    bool outlined = false;
    for (double r = 39; r <= 41; r += 0.5) outlined |= BlackNear(onArc, r);
    EXPECT_TRUE(outlined);
  }
}

TEST_F(FormTest, PicturesCoverOnlyWithOpaquePixelsInStoredOrderAndStretchScales) {
  // imgLow: the 2 x 2 chequer stretched to 10 x 10 at (80, 80); imgHigh: the chequer
  // unstretched at (85, 80), over imgLow's transparent quarter. Line1: rows 85 to 87.
  EXPECT_EQ(At(80, 80), RGB(0, 160, 0));
  EXPECT_EQ(At(84, 84), RGB(0, 160, 0)) << "stretched: one picture pixel covers 5 x 5";
  EXPECT_EQ(At(87, 82), kBack) << "a transparent quarter shows the background";
  EXPECT_EQ(At(85, 80), RGB(0, 160, 0)) << "imgHigh, later in stored order, over imgLow";
  EXPECT_EQ(At(86, 80), kBack) << "where both are transparent the background shows";
  EXPECT_EQ(At(86, 81), RGB(0, 160, 0));
  EXPECT_EQ(At(87, 81), kBack) << "unstretched, the picture keeps its 2 x 2 pixels";
  EXPECT_EQ(At(89, 89), RGB(0, 160, 0));
  EXPECT_EQ(At(89, 86), kBlack) << "Line1 is painted over imgLow";
  EXPECT_EQ(At(40, 85), kBlack);
  EXPECT_EQ(At(40, 88), kBack) << "a 3-pixel line centred on row 86";
  EXPECT_EQ(At(40, 84), kBack);
}

TEST_F(FormTest, FiguresAreNotKeptWhereTheLayersArePaintedAgain) {
  form_->FillStyle(0);
  form_->FillColor(kDarkRed);
  form_->Circle(750, 750, 300);  // disc of radius 20 around (50, 50)
  ASSERT_EQ(At(45, 50), kDarkRed);
  ASSERT_EQ(At(55, 50), kDarkRed);
  forms::RuntimeOf(*form_).Exposed(QRect(0, 0, 50, 100));  // the window system uncovers the left half
  EXPECT_EQ(At(45, 50), kBack);
  EXPECT_EQ(At(55, 50), kDarkRed) << "outside the exposed area the figure stays";
  EXPECT_EQ(At(80, 80), RGB(0, 160, 0)) << "pictures come back";

  // An item that moves repaints the layers where it was and where it is.
  form_->Circle(750, 750, 300);
  auto& low = form_->ControlNamed<forms::Image>("imgLow");
  low.Left(600);  // now at (40, 80)
  EXPECT_EQ(At(85, 80), RGB(0, 160, 0)) << "imgHigh is still there";
  EXPECT_EQ(At(84, 84), kBack) << "imgLow has left";
  EXPECT_EQ(At(40, 80), RGB(0, 160, 0));
  EXPECT_EQ(At(55, 50), kDarkRed) << "far from the item the figure stays";
  low.Top(700);  // now over the disc's lower part at (40, 46)
  EXPECT_EQ(At(49, 46), kBack) << "the repaint takes the figure away under the item's rectangle";
  EXPECT_EQ(At(55, 45), kDarkRed);
  low.Visible(false);
  EXPECT_EQ(At(40, 46), kBack);
}

TEST_F(FormTest, ARuntimeErrorInAHandlerIsReportedAndEndsTheProgram) {
  int clicks = 0, ticks = 0;
  auto& button = form_->ControlNamed<forms::CommandButton>("cmdGo");
  button.OnClick([&] {
    ++clicks;
    forms::RoundToInt16(40000);
    ++clicks;  // never reached
  });
  forms::FormLayout timerLayout{.name = "frmTimer",
                                .clientWidth = 150,
                                .clientHeight = 150,
                                .controls = {{.kind = ControlKind::Timer, .name = "tmr", .interval = 10}}};
  forms::Form timerForm(timerLayout);
  timerForm.ControlNamed<forms::Timer>("tmr").OnTimer([&] { ++ticks; });
  AdvanceMs(25);
  ASSERT_EQ(ticks, 2);

  button.RaiseClick();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].Number(), 6);
  EXPECT_EQ(forms::ErrorReportText(errors_[0]), "Run-time error '6':\n\nOverflow");
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 1);
  EXPECT_FALSE(form_->Visible());

  button.RaiseClick();
  AdvanceMs(1000);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ticks, 2) << "no handler runs after the end";
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(FormTest, EndingInsideAHandlerSkipsTheRestAndTheCloseBoxEndsToo) {
  int after = 0;
  auto& button = form_->ControlNamed<forms::CommandButton>("cmdGo");
  button.OnClick([&] {
    forms::EndProgram(0);
    ++after;
  });
  button.RaiseClick();
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 0);
  EXPECT_TRUE(errors_.empty());

  FreshProgram();
  form_ = &forms::Instance<TestWindow>();
  form_->Visible(true);
  forms::RuntimeOf(*form_).Widget()->close();  // as the window system's close box does
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 0);
}

// A window whose Load fails, created by its first reference from inside a handler.
class FailingLoad : public forms::Form {
 public:
  FailingLoad() : Form(forms::FormLayout{.name = "frmFailing", .clientWidth = 150, .clientHeight = 150}) {
    OnLoad([] { forms::CheckedDivide(1, 0); });
  }
};

TEST_F(FormTest, AnErrorInALoadRunFromAClickIsReportedOnceAndEndsTheClickToo) {
  bool rest = false;
  auto& button = form_->ControlNamed<forms::CommandButton>("cmdGo");
  button.OnClick([&] {
    EXPECT_EQ(Program().Events().EventsInProgress(), std::vector<std::string>{"cmdGo.Click"});
    forms::Instance<FailingLoad>().Visible(true);
    rest = true;
  });
  button.RaiseClick();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].Number(), 11);
  EXPECT_FALSE(rest);
  EXPECT_EQ(Program().Status(), 1);
  EXPECT_TRUE(forms::IsLoaded<FailingLoad>());
  EXPECT_FALSE(forms::Instance<FailingLoad>().Visible());
}

}  // namespace

namespace {

// Counts the paints a widget receives.
class PaintCount : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A window made as a plain object, not through its class's one instance: what its
// handlers draw still reaches the screen once the handler returns.
TEST_F(FormTest, AWindowMadeByHandShowsWhatItsHandlersDraw) {
  FreshProgram();  // no instance at all in this program
  forms::Form window(forms::FormLayout{.name = "frmByHand", .clientWidth = 1500, .clientHeight = 1500});
  window.Visible(true);
  Settle(window);
  PaintCount count;
  forms::RuntimeOf(window).Widget()->installEventFilter(&count);
  window.OnClick([&] { window.Line(0, 0, 1485, 1485, kPureRed); });
  forms::RuntimeOf(window).Raise(forms::FormEvent::Click);
  for (int i = 0; i < 20 && count.paints == 0; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GT(count.paints, 0) << "the line was drawn but no repaint was asked for";
}

// The window system's close, even from inside a handler, ends the program without an
// exception through Qt's close event: the handler runs to its end.
TEST_F(FormTest, AClosedWindowEndsTheProgramAndTheHandlerThatClosedItRunsOn) {
  int after = 0;
  auto& button = form_->ControlNamed<forms::CommandButton>("cmdGo");
  button.OnClick([&] {
    forms::RuntimeOf(*form_).Widget()->close();
    ++after;
  });
  button.RaiseClick();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 0);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
