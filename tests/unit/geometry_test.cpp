// SPDX-License-Identifier: MIT
// Circle geometry, the twips mapping and a window's place on its screen, as tables of cases.
#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "basic.h"
#include "circle_geometry.h"
#include "desktop_window.h"
#include "twips.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The optional angles are the inputs, with nullopt for one left out; the other fields are what
// DescribeCircle must make of them. A minus sign asks for a radius line and is dropped from the
// angle itself.
struct CircleCase {
  const char* what;
  std::optional<double> start, end;
  double startAngle, sweep;
  bool startRadius, endRadius, filled;
};

TEST(DescribeCircle, AnglesRadiusLinesAndFill) {
  // A sweep runs from the start's magnitude up to the end's, with a full turn added when the end
  // is smaller: -5 to -0.5 gives 2 pi - 5 + 0.5, about 1.78. Equal angles give a whole turn, not
  // zero. A figure fills with both radius lines or with no angles at all; one line alone leaves it
  // open.
  const CircleCase cases[] = {
      {"plain circle", std::nullopt, std::nullopt, 0, kTwoPi, false, false, true},
      {"first dial", -5, -0.5, 5, kTwoPi - 5 + 0.5, true, true, true},
      {"quarter pie", -1, -2.5, 1, 1.5, true, true, true},
      {"equal angles: full disc", -5, -5, 5, kTwoPi, true, true, true},
      {"end -0 draws no radius line", -5, -0.0, 5, kTwoPi - 5, true, false, false},
      {"end 0", -5, 0.0, 5, kTwoPi - 5, true, false, false},
      {"plain arc", 1, 2, 1, 1, false, false, false},
      {"arc through angle 0", 6, 0.5, 6, kTwoPi - 6 + 0.5, false, false, false},
      {"end radius only", 2, -3, 2, 1, false, true, false},
  };
  for (const CircleCase& c : cases) {
    const forms::CircleFigure f = forms::DescribeCircle(c.start, c.end);
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(f.startAngle, c.startAngle);
    // Sums with pi may round differently depending on their order, hence a tolerance here.
    EXPECT_NEAR(f.sweep, c.sweep, 1e-12);
    EXPECT_EQ(f.startRadius, c.startRadius);
    EXPECT_EQ(f.endRadius, c.endRadius);
    EXPECT_EQ(f.Filled(), c.filled);
  }
}

TEST(DescribeCircle, AnAngleBeyondAFullTurnIsAnInvalidCall) {
  // Each pair has one angle whose magnitude exceeds 2 pi (about 6.283) and one that is valid, so
  // start and end are each checked alone.
  for (auto [s, e] : {std::pair{-7.0, 1.0}, {1.0, 6.5}}) {
    try {
      forms::DescribeCircle(s, e);
      // Without this, a call that returned normally would let the test pass.
      ADD_FAILURE() << s << ", " << e;
    } catch (const forms::RuntimeError& error) {
      EXPECT_EQ(error.Number(), 5);
    }
  }
}

// At 15 twips to the pixel the division rounds down, not toward zero: -1 falls on pixel -1 and -16
// on -2.
TEST(Twips, ACoordinateFallsOnThePixelThatContainsIt) {
  struct Case {
    double twips;
    int pixel;
  } cases[] = {{0, 0},      {14, 0},  {14.99, 0}, {15, 1},   {706.5, 47}, {6434, 428},
               {6435, 429}, {-1, -1}, {-15, -1},  {-16, -2}, {-20, -2}};
  for (const Case& c : cases) EXPECT_EQ(forms::TwipsToPixel(c.twips), c.pixel) << c.twips;
  // At ratio 2 a device pixel is 7.5 twips, and rounding comes after scaling: 6434 / 7.5 = 857.9
  // gives 857, where doubling pixel 428 would give 856.
  EXPECT_EQ(forms::TwipsToDevicePixel(706.5, 2), 94);
  EXPECT_EQ(forms::TwipsToDevicePixel(6434, 2), 857);
  EXPECT_EQ(forms::TwipsRectToPixels(2760, 5880, 480, 480), QRect(184, 392, 32, 32));
  EXPECT_EQ(forms::TwipsRectToPixels(3000, 6240, 0, 480), QRect(200, 416, 0, 32));
  // A corner off the pixel grid moves down to -2 (-20 / 15 = -1.33), yet the size stays 32.
  EXPECT_EQ(forms::TwipsRectToPixels(2765, -20, 480, 480), QRect(184, -2, 32, 32));
  EXPECT_EQ(forms::TwipsExtentToPixels(7065), 471);
  // An extent under one pixel still takes a whole one, though coordinate 1 lies on pixel 0.
  EXPECT_EQ(forms::TwipsExtentToPixels(1), 1);
  EXPECT_EQ(forms::TwipsExtentToPixels(6435), 429);
}

// Each axis is settled separately, from the area's own origin. Half the spare room is rounded
// down, (1024 - 429) / 2 = 297, and negative room counts as zero.
TEST(PlaceFrame, CentredWhereItFitsAndAtTheAreaEdgeWhereItDoesNot) {
  struct Case {
    const char* what;
    QRect area;
    QSize frame;
    QPoint at;
  } cases[] = {
      {"fits: centred", {0, 0, 1024, 768}, {429, 255}, {297, 256}},
      {"a monitor on the right: centred on it", {1024, 0, 1024, 768}, {473, 479}, {1299, 144}},
      {"a monitor below and left of the origin", {-800, 600, 800, 600}, {400, 300}, {-600, 750}},
      {"exactly as large: at the origin", {0, 0, 429, 255}, {429, 255}, {0, 0}},
      {"one pixel too wide: left edge, centred down", {0, 0, 428, 300}, {429, 255}, {0, 22}},
      {"too tall: top edge, centred across", {0, 0, 600, 300}, {473, 479}, {63, 0}},
      {"too large both ways, on a monitor at 1280,200", {1280, 200, 320, 240}, {473, 479}, {1280, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::PlaceFrame(c.area, c.frame), c.at) << c.what;
}

}  // namespace
