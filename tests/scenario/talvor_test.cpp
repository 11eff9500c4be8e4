// SPDX-License-Identifier: MIT
// The launch window right after "Launch!": its stored layout, what it shows, the order in
// which its pictures overlap, exposes, and the ways it ends the program.
#include <gtest/gtest.h>

#include "colours.h"
#include "picture_sources.h"
#include "scenario_fixture.h"

namespace {

using forms::ColorValue;
using forms::RGB;

class TalvorTest : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    if (HasFatalFailure()) return;
    PressLaunch();
    backdrop_ = QImage(":/assets/backdrop.jpg").convertToFormat(QImage::Format_RGB32);
  }
  QImage Shown() const { return Rendered(frmTalvor()); }

  // What each window pixel ought to show: the backdrop as Qt reads it, the sprites as
  // their pixel maps draw them.
  QImage backdrop_;
  const QImage spacecraft_ = SourceImageOf("talvor.txt", {32, 32});
  const QImage flame_ = SourceImageOf("fire.txt", {32, 32});
  const QImage cloud_ = SourceImageOf("cloud.txt", {32, 32});
};

// Where the pictures and the pad line stand before anything moves, in window pixels,
// worked out by hand from the stored twips (15 to a pixel): each picture is 480 x 480
// twips, 32 x 32 pixels, so the stretched clouds show their picture unscaled.
//   imgTalvor 2760, 5880 -> (184, 392)      imgFire 2760, 6360 -> (184, 424)
//   imgCloudLeft 2400, 6240 -> (160, 416)   imgCloudRight 3000, 6240 -> (200, 416)
//   Line1 from 720 to 4920 at 6360, 3 pixels wide: x 48 to 328, y 423 to 425
constexpr QRect kSpacecraftPlace(184, 392, 32, 32);
constexpr QRect kFlamePlace(184, 424, 32, 32);
constexpr QRect kCloudLeftPlace(160, 416, 32, 32);
constexpr QRect kCloudRightPlace(200, 416, 32, 32);
constexpr QRect kPadLine(48, 423, 281, 3);

// The file's pixel that a picture placed there puts under a window pixel, if it is opaque.
std::optional<ColorValue> PictureAt(const QRect& place, const QImage& picture, QPoint pixel) {
  if (!place.contains(pixel)) return std::nullopt;
  const QColor c = picture.pixelColor(pixel - place.topLeft());
  if (c.alpha() != 255) return std::nullopt;
  return forms::FromQColor(c);
}

bool OnLine(QPoint pixel) { return kPadLine.contains(pixel); }

TEST_F(TalvorTest, TheWindowRunsWithItsStoredLayout) {
  FrmTalvor& t = frmTalvor();
  EXPECT_EQ(t.Caption(), "Form1");
  EXPECT_EQ(t.ScaleWidth(), 7065);
  EXPECT_EQ(t.ScaleHeight(), 6870);
  EXPECT_EQ(forms::RuntimeOf(t).Widget()->size(), QSize(471, 458));
  EXPECT_EQ(forms::RuntimeOf(t).Widget()->minimumSize(), forms::RuntimeOf(t).Widget()->maximumSize())
      << "not resizable";
  EXPECT_EQ(t.BackColor(), 0x00FFFFFFu);
  EXPECT_EQ(t.BorderStyle(), 1);
  const Qt::WindowFlags flags = forms::RuntimeOf(t).Widget()->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window) << "a taskbar button";
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  ExpectIconShowsSource(forms::RuntimeOf(t).Widget()->windowIcon(), "talvor.txt");
  EXPECT_EQ(t.FillStyle(), 1) << "transparent until the first dial";
  EXPECT_EQ(t.downTurns, 0);
  EXPECT_EQ(t.upTurns, 0);

  const char* order[] = {"tmrUp",        "fraCount", "lblCount",      "tmrDown", "cmdExit",
                         "imgCloudLeft", "imgFire",  "imgCloudRight", "Line1",   "imgTalvor"};
  ASSERT_EQ(t.Controls().size(), std::size(order));
  for (size_t k = 0; k < std::size(order); ++k) EXPECT_EQ(t.Controls()[k]->Name(), order[k]);

  EXPECT_FALSE(t.tmrUp.Enabled());
  EXPECT_EQ(t.tmrUp.Interval(), 0);
  EXPECT_TRUE(t.tmrDown.Enabled()) << "Load enables the countdown";
  EXPECT_EQ(t.tmrDown.Interval(), 1000);

  // The windowed controls, one row each: where they stand, what they say and in what font,
  // whether they show and their place in the keyboard order.
  struct WindowedRow {
    const forms::WindowedControl& control;
    std::string caption;
    forms::FontSpec font;
    QRect geometry;
    std::string caption_wanted;
    const char* font_wanted;
    double size_wanted;
    bool bold_wanted;
    bool visible_wanted;
    int tab_wanted;
  } windowed[] = {
      {t.fraCount, t.fraCount.Caption(), t.fraCount.Font(), QRect(344, 8, 89, 97), "Ground Zero",
       "MS Sans Serif", 8.25, true, true, 1},
      {t.lblCount, t.lblCount.Caption(), t.lblCount.Font(), QRect(8, 16, 73, 73), "10", "Times New Roman", 48,
       true, true, 2},
      {t.cmdExit, t.cmdExit.Caption(), t.cmdExit.Font(), QRect(344, 408, 81, 33), "E&xit", "MS Sans Serif",
       12, false, false, 0},
  };
  for (const WindowedRow& row : windowed) {
    SCOPED_TRACE(row.control.Name());
    EXPECT_EQ(forms::WidgetOf(row.control)->geometry(), row.geometry) << "in its container";
    EXPECT_EQ(row.caption, row.caption_wanted);
    EXPECT_EQ(row.font.name, row.font_wanted);
    EXPECT_DOUBLE_EQ(row.font.sizePt, row.size_wanted);
    EXPECT_EQ(row.font.bold, row.bold_wanted);
    EXPECT_EQ(row.control.Visible(), row.visible_wanted);
    EXPECT_EQ(row.control.TabIndex(), row.tab_wanted);
  }
  EXPECT_EQ(t.fraCount.BackColor(), 0x00C0FFC0u);
  EXPECT_EQ(t.lblCount.Container(), "fraCount");
  EXPECT_EQ(t.lblCount.Alignment(), 2);
  EXPECT_EQ(t.lblCount.BackStyle(), 0);
  EXPECT_EQ(t.lblCount.ForeColor(), kBlack);
  EXPECT_EQ(t.cmdExit.BackColor(), 0x00C0E0FFu);
  EXPECT_EQ(t.cmdExit.Style(), 1);

  struct ImageRow {
    const forms::Image& image;
    double left, top;
    bool visible, stretch;
    const QImage& file;
  } images[] = {{t.imgCloudLeft, 2400, 6240, false, true, cloud_},
                {t.imgFire, 2760, 6360, false, false, flame_},
                {t.imgCloudRight, 3000, 6240, false, true, cloud_},
                {t.imgTalvor, 2760, 5880, true, false, spacecraft_}};
  for (const ImageRow& row : images) {
    SCOPED_TRACE(row.image.Name());
    EXPECT_EQ(row.image.Left(), row.left);
    EXPECT_EQ(row.image.Top(), row.top);
    EXPECT_EQ(row.image.Width(), 480);
    EXPECT_EQ(row.image.Height(), 480);
    EXPECT_EQ(row.image.Visible(), row.visible);
    EXPECT_EQ(row.image.Stretch(), row.stretch);
    EXPECT_EQ(forms::PictureOf(row.image).size(), QSize(32, 32));
    EXPECT_TRUE(SameImage(forms::PictureOf(row.image), row.file)) << "the 32 x 32 image its map draws";
  }
  EXPECT_EQ(forms::PictureOf(t.imgCloudLeft), forms::PictureOf(t.imgCloudRight)) << "one cloud picture";
  // Read off fire.txt by eye: row 1 is "......RRRdd...", so columns 5, 6 and 9 of it are
  // see-through, red and grey; the corner is see-through.
  const QImage flame = forms::PictureOf(t.imgFire).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(Hex(flame.pixel(0, 0)) + " " + Hex(flame.pixel(5, 1)), "00000000 00000000");
  EXPECT_EQ(Hex(flame.pixel(6, 1)) + " " + Hex(flame.pixel(9, 1)), "ffff0000 ff808080");
  EXPECT_EQ(t.Line1.X1(), 720);
  EXPECT_EQ(t.Line1.Y1(), 6360);
  EXPECT_EQ(t.Line1.X2(), 4920);
  EXPECT_EQ(t.Line1.Y2(), 6360);
  EXPECT_EQ(t.Line1.BorderWidth(), 3);
  EXPECT_EQ(forms::BoundsOf(t.Line1), QRect(48, 423, 281, 3));
}

TEST_F(TalvorTest, RightAfterShowingTheBackdropTheFrameAndTheSpacecraftShow) {
  FrmTalvor& t = frmTalvor();
  const QImage image = Shown();
  ASSERT_EQ(image.size(), QSize(471, 458) * image.devicePixelRatio());
  const QRect frame = forms::WidgetOf(t.fraCount)->geometry();
  // Everywhere outside the frame and the line: the spacecraft where it is opaque, else the
  // backdrop itself.
  for (int y = 0; y < 458; y += 3)
    for (int x = 0; x < 471; x += 3) {
      const QPoint p(x, y);
      if (frame.contains(p) || OnLine(p)) continue;
      const ColorValue expected =
          PictureAt(kSpacecraftPlace, spacecraft_, p).value_or(forms::FromQColor(backdrop_.pixelColor(p)));
      ASSERT_EQ(PixelAt(image, x, y), expected) << x << "," << y;
    }
  for (int y = 392; y < 424; ++y)
    for (int x = 184; x < 216; ++x) {
      const QPoint p(x, y);
      if (const auto own = PictureAt(kSpacecraftPlace, spacecraft_, p)) {
        ASSERT_EQ(PixelAt(image, x, y), *own) << "the spacecraft at " << x << "," << y;
      }
    }
  // The spacecraft stands on the pad line, its nozzles over it.
  int nozzles = 0, lineBetween = 0;
  for (int x = 184; x < 216; ++x) {
    const auto own = PictureAt(kSpacecraftPlace, spacecraft_, {x, 423});
    if (own) {
      ++nozzles;
      EXPECT_EQ(PixelAt(image, x, 423), *own) << "column " << x;
    } else {
      ++lineBetween;
      EXPECT_EQ(PixelAt(image, x, 423), kBlack) << "column " << x;
    }
    EXPECT_EQ(PixelAt(image, x, 424), kBlack);
  }
  EXPECT_GT(nozzles, 0);
  EXPECT_GT(lineBetween, 0);
  // The frame's green, and "10" in dark digits.
  EXPECT_EQ(PixelAt(image, frame.x() + 4, frame.bottom() - 4), RGB(192, 255, 192));
  int dark = 0, red = 0;
  for (int y = 24; y < 97; ++y)
    for (int x = 352; x < 425; ++x) {
      const ColorValue c = PixelAt(image, x, y);
      dark += forms::RedOf(c) + forms::GreenOf(c) + forms::BlueOf(c) < 150;
      red += forms::RedOf(c) > 200 && forms::GreenOf(c) < 80;
    }
  EXPECT_GT(dark, 300) << "large bold digits";
  EXPECT_EQ(red, 0);
}

TEST_F(TalvorTest, AtLiftOffThePicturesOverlapInStoredOrder) {
  FrmTalvor& t = frmTalvor();
  // As the lift-off makes them visible, before anything moves.
  t.imgCloudLeft.Visible(true);
  t.imgCloudRight.Visible(true);
  t.imgFire.Visible(true);
  const QImage image = Shown();
  EXPECT_FALSE(forms::BoundsOf(t.imgTalvor).intersects(forms::BoundsOf(t.imgFire)))
      << "touching along y = 6360";
  EXPECT_EQ(forms::BoundsOf(t.imgTalvor).bottom() + 1, forms::BoundsOf(t.imgFire).top());

  struct Overlap {
    const char* what;
    const forms::Image& top;
    const forms::Image& under;
    QRect shared;
  } overlaps[] = {
      {"spacecraft over left cloud", t.imgTalvor, t.imgCloudLeft, QRect(184, 416, 8, 8)},
      {"spacecraft over right cloud", t.imgTalvor, t.imgCloudRight, QRect(200, 416, 16, 8)},
      {"flame over left cloud", t.imgFire, t.imgCloudLeft, QRect(184, 424, 8, 24)},
      {"right cloud over flame", t.imgCloudRight, t.imgFire, QRect(200, 424, 16, 24)},
  };
  for (const Overlap& o : overlaps)
    EXPECT_EQ(forms::BoundsOf(o.top) & forms::BoundsOf(o.under), o.shared) << o.what;

  // Every pixel around the pad shows the topmost layer that is opaque there, the layers
  // taken from the top: spacecraft, pad line, right cloud, flame, left cloud, backdrop.
  int bothOpaque = 0, lineOverPicture = 0;
  for (int y = 400; y < 458; ++y)
    for (int x = 150; x < 250; ++x) {
      const QPoint p(x, y);
      const std::optional<ColorValue> layers[] = {
          PictureAt(kSpacecraftPlace, spacecraft_, p),
          OnLine(p) ? std::optional<ColorValue>(kBlack) : std::nullopt,
          PictureAt(kCloudRightPlace, cloud_, p), PictureAt(kFlamePlace, flame_, p),
          PictureAt(kCloudLeftPlace, cloud_, p)};
      ColorValue expected = forms::FromQColor(backdrop_.pixelColor(p));
      int opaque = 0;
      for (auto it = std::rbegin(layers); it != std::rend(layers); ++it)
        if (*it) expected = **it, ++opaque;
      bothOpaque += opaque >= 2;
      lineOverPicture += !layers[0] && layers[1] && (layers[2] || layers[3] || layers[4]);
      ASSERT_EQ(PixelAt(image, x, y), expected) << x << "," << y;
    }
  EXPECT_GT(bothOpaque, 50) << "the pictures do overlap";
  EXPECT_GT(lineOverPicture, 20) << "the line runs over the flame and the clouds";
}

TEST_F(TalvorTest, AfterAnExposeOfTheWholeWindowEverythingComesBackWhole) {
  FrmTalvor& t = frmTalvor();
  const QImage before = Shown();
  t.FillStyle(0);
  t.FillColor(RGB(128, 0, 0));
  t.Circle(706.5, 687, 687);  // a figure, as the dial will be
  ASSERT_NE(Shown(), before);
  Expose(t, forms::RuntimeOf(t).Widget()->rect());
  EXPECT_EQ(Shown(), before) << "the figure is gone, the pictures, the line and the controls are whole";
}

// The ways a user ends the program from the launch window.
enum class EndBy { Click, AltX, CloseBox };
const char* NameOf(EndBy how) {
  switch (how) {
    case EndBy::Click: return "Click";
    case EndBy::AltX: return "AltX";
    case EndBy::CloseBox: return "CloseBox";
  }
  return "?";
}
void PrintTo(EndBy how, std::ostream* os) { *os << NameOf(how); }
class TalvorEndTest : public TalvorTest, public ::testing::WithParamInterface<EndBy> {};

TEST_P(TalvorEndTest, ExitEndsTheProgramOnlyOnceItIsVisible) {
  const EndBy how = GetParam();
  FrmTalvor& t = frmTalvor();
  ASSERT_TRUE(QTest::qWaitForWindowActive(forms::RuntimeOf(t).Widget()));
  if (how != EndBy::CloseBox) {
    // Hidden: a click at its place and Alt+X do nothing.
    ClickAt(t, QPoint(344 + 40, 408 + 16));
    PressAltX(t);
    EXPECT_FALSE(Program().Ended());
    t.cmdExit.Visible(true);  // as the last ascent step shows it
  }
  switch (how) {
    case EndBy::Click: Click(t.cmdExit); break;
    case EndBy::AltX: PressAltX(t); break;
    case EndBy::CloseBox: forms::RuntimeOf(t).Widget()->close(); break;
  }
  EXPECT_TRUE(Program().Ended());
  EXPECT_EQ(Program().Status(), 0);
  EXPECT_FALSE(t.Visible());
  EXPECT_FALSE(frmSplash().Visible());
  EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TalvorEndTest, ::testing::Values(EndBy::Click, EndBy::AltX, EndBy::CloseBox),
                         [](const ::testing::TestParamInfo<EndBy>& info) { return NameOf(info.param); });

}  // namespace
