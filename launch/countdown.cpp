// SPDX-License-Identifier: MIT
// The countdown: ten steps a second apart, then the lift-off; after each step a pie dial
// in the upper-left corner grows by half a radian.
// Its counters are 16-bit and its dial single-precision, because they decide what a user
// sees: a count past 32767 is an Overflow (run-time error 6), not a wrap, and the dial's
// centre, radius and angle in single precision are what place its edge on the pixels.
#include <string>

#include "frm_talvor.h"

using forms::CheckedAdd16;
using forms::NumberToText;
using forms::RoundToInt16;
using forms::RoundToInt32;
using forms::StepResult;

namespace {

constexpr int16_t kRedStep = 8;
constexpr int16_t kLaunchStep = 10;
constexpr forms::ColorValue kPureRed = 0x000000FF;
constexpr int kCountdownPeriodMs = 1000;
// The ascent's first period is half a second, written as a division that is rounded to a
// whole number of milliseconds on the way in.
constexpr double kAscentStartPeriodMs = 1000.0 / 2;

// The seconds left, as the label shows them: " 10" for 0 steps done, " 0" for ten
// (NumberToText adds the leading space of a positive number).
std::string CountdownText(int16_t turns) { return NumberToText(10 - turns); }

}  // namespace

StepResult FrmTalvor::Down(int16_t turns) {
  if (turns == kRedStep) {
    lblCount.ForeColor(kPureRed);
    lblCount.Caption(CountdownText(turns));
    return StepResult::Of(CheckedAdd16(turns, 1));  // the period runs on: no Interval here
  }
  if (turns == kLaunchStep) {
    lblCount.Caption(CountdownText(turns));
    imgCloudLeft.Visible(true);
    imgCloudRight.Visible(true);
    imgFire.Visible(true);
    lblCount.Visible(false);
    fraCount.Visible(false);
    tmrUp.Interval(RoundToInt32(kAscentStartPeriodMs));
    tmrUp.Enabled(true);
    tmrDown.Interval(0);
    return StepResult::Empty();
  }
  lblCount.Caption(CountdownText(turns));
  const int16_t next = CheckedAdd16(turns, 1);
  tmrDown.Interval(kCountdownPeriodMs);  // restarts the period: the next step is a full second away
  return StepResult::Of(next);
}

void FrmTalvor::tmrDown_Timer() {
  downTurns = RoundToInt16(Down(downTurns));
  // ScaleHeight is read for the centre and again for the radius; each read is narrowed to
  // single precision.
  const float width = static_cast<float>(ScaleWidth());
  const float height1 = static_cast<float>(ScaleHeight());
  const float height2 = static_cast<float>(ScaleHeight());
  const float end = static_cast<float>(-0.5 * downTurns);
  const float radius = height2 / 10;
  // The dial meets the fill the step before left: the first one is an outline only.
  Circle(width / 10, height1 / 10, radius, {}, -5, end);
  FillStyle(0);
  FillColor(forms::PaletteColor(4));
}
