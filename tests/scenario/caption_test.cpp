// SPDX-License-Identifier: MIT
// Captions as the user sees them on the grabbed window: ink of the caption's colour inside
// the caption's rectangle, as wide as its text, and nothing there but ink, background and
// the blend of the two that smooth edges give.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "case_name.h"
#include "colours.h"
#include "scenario_fixture.h"

namespace {

using forms::ColorValue;
using forms::RGB;

// When the caption is looked at.
enum class Moment { Splash, Launched, CountAtTwo, ExitShown };

struct CaptionCase {
  const char* window;
  const char* control;
  Moment moment;
  QRect area;        // where the caption is drawn, in the control's pixels
  const char* text;  // as it reads: without "&" and leading blanks
  ColorValue ink, background;
  // The font by hand from the stored one: Tahoma and MS Sans Serif are drawn with
  // Liberation Sans, Times New Roman with Liberation Serif; points x 96 / 72 pixels.
  const char* family;
  int pixels;
  bool bold;
};

std::string Describe(const CaptionCase& c) { return std::string(c.window) + " " + c.control + " " + c.text; }
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << Describe(c); }

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";

const CaptionCase kCaptions[] = {
    // Tahoma 18 pt: 24 px; 12 pt: 16 px.
    {"frmSplash",
     "Label2",
     Moment::Splash,
     {0, 0, 169, 25},
     "Arlen Vostrick",
     kBlack,
     kPanelBlue,
     kSans,
     24,
     false},
    {"frmSplash",
     "Label1",
     Moment::Splash,
     {0, 0, 177, 25},
     "QVAN 2730: Section 601",
     kBlack,
     kPanelBlue,
     kSans,
     16,
     false},
    {"frmSplash",
     "Label3",
     Moment::Splash,
     {0, 0, 153, 17},
     "March 25th, 1999",
     kBlack,
     kPanelBlue,
     kSans,
     16,
     false},
    // Inside the button's edges and the dotted ring of its focus; Tahoma 12 pt bold.
    {"frmSplash", "cmdLaunch", Moment::Splash, {5, 5, 78, 22}, "Launch!", kBlack, kPureRed, kSans, 16, true},
    // MS Sans Serif 8.25 pt bold: 11 px.
    {"frmTalvor",
     "fraCount",
     Moment::Launched,
     {8, 0, 71, 12},
     "Ground Zero",
     kBlack,
     kCountGreen,
     kSans,
     11,
     true},
    // Times New Roman 48 pt bold: 64 px.
    {"frmTalvor", "lblCount", Moment::Launched, {0, 0, 73, 73}, "10", kBlack, kCountGreen, kSerif, 64, true},
    {"frmTalvor",
     "lblCount",
     Moment::CountAtTwo,
     {0, 0, 73, 73},
     "2",
     kPureRed,
     kCountGreen,
     kSerif,
     64,
     true},
    // MS Sans Serif 12 pt: 16 px.
    {"frmTalvor",
     "cmdExit",
     Moment::ExitShown,
     {5, 5, 70, 22},
     "Exit",
     kBlack,
     RGB(255, 224, 192),
     kSans,
     16,
     false},
};

QFont HandFont(const CaptionCase& c) {
  QFont font(c.family);
  font.setPixelSize(c.pixels);
  font.setWeight(c.bold ? QFont::Bold : QFont::Normal);
  return font;
}

// How far a colour lies from the straight run between two others, in RGB units.
double DistanceToBlend(ColorValue c, ColorValue from, ColorValue to) {
  const double p[] = {double(forms::RedOf(c)), double(forms::GreenOf(c)), double(forms::BlueOf(c))};
  const double a[] = {double(forms::RedOf(from)), double(forms::GreenOf(from)), double(forms::BlueOf(from))};
  const double b[] = {double(forms::RedOf(to)), double(forms::GreenOf(to)), double(forms::BlueOf(to))};
  double along = 0, length = 0;
  for (int k = 0; k < 3; ++k) {
    along += (p[k] - a[k]) * (b[k] - a[k]);
    length += (b[k] - a[k]) * (b[k] - a[k]);
  }
  const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
  double distance = 0;
  for (int k = 0; k < 3; ++k) distance += std::pow(p[k] - (a[k] + t * (b[k] - a[k])), 2);
  return std::sqrt(distance);
}
double Distance(ColorValue c, ColorValue other) { return DistanceToBlend(c, other, other); }

// What a box of an image shows of a caption drawn in `ink` on `background`: the pixels of
// the ink's own colour, the columns from the first to the last pixel that is not the
// background, and the pixels that are neither nor a blend of the two (smooth edges blend
// ink into background; anything else is a wrong colour). Colours within 24 RGB units count.
struct InkSeen {
  int ink = 0, stray = 0, left = 0, right = -1;
  std::string firstStray;
};
InkSeen Look(const QImage& image, const QRect& box, ColorValue ink, ColorValue background) {
  constexpr double kNear = 24;
  InkSeen seen{.left = box.right() + 1, .right = box.left() - 1, .firstStray = {}};
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const ColorValue p = forms::FromQColor(image.pixelColor(x, y));
      if (DistanceToBlend(p, background, ink) > kNear && seen.stray++ == 0)
        seen.firstStray = std::to_string(x) + "," + std::to_string(y) + " is " + RgbText(p);
      seen.ink += Distance(p, ink) <= kNear;
      if (Distance(p, background) > kNear)
        seen.left = std::min(seen.left, x), seen.right = std::max(seen.right, x);
    }
  return seen;
}

// The device pixels of the caption's own colour when its text is drawn in the font by hand
// on its background, at the screen's ratio: what its strokes weigh.
int HandInk(const CaptionCase& c, double ratio) {
  const QFont font = HandFont(c);
  const QRect box = QFontMetrics(font).boundingRect(c.text).adjusted(-4, -4, 4, 4);
  QImage image((box.size() * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(forms::ToQColor(c.background));
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(forms::ToQColor(c.ink));
  painter.drawText(-box.topLeft(), c.text);
  painter.end();
  return Look(image, image.rect(), c.ink, c.background).ink;
}

class CaptionTest : public ScenarioFixture, public ::testing::WithParamInterface<CaptionCase> {
 protected:
  void Reach(Moment moment) {
    if (moment == Moment::Splash) return;
    PressLaunch();
    if (moment == Moment::CountAtTwo) AdvanceMs(9000);  // the ninth step shows " 2" in red
    if (moment == Moment::ExitShown) AdvanceMs(20180);  // the last ascent step shows Exit
  }
};

TEST_P(CaptionTest, IsDrawnInItsColourInsideItsRectangle) {
  const CaptionCase& c = GetParam();
  Reach(c.moment);
  const forms::Form& form = c.window == std::string("frmSplash") ? static_cast<forms::Form&>(frmSplash())
                                                                 : static_cast<forms::Form&>(frmTalvor());
  const auto& control = form.ControlNamed<forms::WindowedControl>(c.control);
  ASSERT_TRUE(forms::WidgetOf(control)->isVisible());
  const QImage image = Rendered(form);
  const double ratio = image.devicePixelRatio();
  const QRect area =
      c.area.translated(forms::WidgetOf(control)->mapTo(forms::RuntimeOf(form).Widget(), QPoint(0, 0)));
  const QRect device(QPoint(static_cast<int>(area.left() * ratio), static_cast<int>(area.top() * ratio)),
                     QSize(static_cast<int>(area.width() * ratio), static_cast<int>(area.height() * ratio)));
  ASSERT_TRUE(image.rect().contains(device));

  const InkSeen seen = Look(image, device, c.ink, c.background);
  EXPECT_EQ(seen.stray, 0) << "device pixels neither ink " << RgbText(c.ink) << " nor background "
                           << RgbText(c.background) << " nor between, the first at " << seen.firstStray;
  EXPECT_GE(seen.ink, 10 * ratio * ratio) << "no stroke in the caption's own colour " << RgbText(c.ink);

  // The ink spans the text in the font by hand, give or take the smoothing, and weighs as
  // that font's weight does, nearer to it than to the other weight: a bold caption drawn
  // regular, or the other way round, has far less or more ink.
  const double textWidth = QFontMetrics(HandFont(c)).tightBoundingRect(c.text).width();
  EXPECT_NEAR((seen.right - seen.left + 1) / ratio, textWidth, 2)
      << "ink from device column " << seen.left << " to " << seen.right << ", " << c.family << " " << c.pixels
      << " px";
  CaptionCase otherWeight = c;
  otherWeight.bold = !c.bold;
  const int handInk = HandInk(c, ratio), otherInk = HandInk(otherWeight, ratio);
  EXPECT_LT(std::abs(seen.ink - handInk), std::abs(seen.ink - otherInk))
      << seen.ink << " device pixels of ink; " << (c.bold ? "bold" : "regular") << " " << c.family << " "
      << c.pixels << " px has " << handInk << ", " << (c.bold ? "regular " : "bold ") << otherInk;
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionTest, ::testing::ValuesIn(kCaptions),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) {
                           return CaseName(std::string(info.param.control) + " " + info.param.text);
                         });

}  // namespace
