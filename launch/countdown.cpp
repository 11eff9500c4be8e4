// The countdown: ten steps a second apart, then the lift-off; after each step a pie dial
// in the upper-left corner grows by half a radian.
#include <string>

#include "frm_talvor.h"

using forms::CheckedAdd16;
using forms::NumberToText;
using forms::RoundToInt16;
using forms::RoundToInt32;
using forms::StepResult;
using forms::TextToNumber;

namespace {

constexpr int16_t kRedStep = 8;
constexpr int16_t kLaunchStep = 10;
constexpr forms::ColorValue kPureRed = 0x000000FF;

// The seconds left, as the label shows them: " 10" for 0 steps done, " 0" for ten.
std::string CountdownText(int16_t turns) { return NumberToText(10 - TextToNumber(std::to_string(turns))); }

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
    tmrUp.Interval(RoundToInt32(1000.0 / 2));
    tmrUp.Enabled(true);
    tmrDown.Interval(0);
    return StepResult::Empty();
  }
  lblCount.Caption(CountdownText(turns));
  const int16_t next = CheckedAdd16(turns, 1);
  tmrDown.Interval(1000);
  return StepResult::Of(next);
}

void FrmTalvor::tmrDown_Timer() {
  downTurns = RoundToInt16(Down(downTurns));
  FrmTalvor& window = frmTalvor();
  const float width = static_cast<float>(window.ScaleWidth());
  const float height1 = static_cast<float>(window.ScaleHeight());
  const float height2 = static_cast<float>(window.ScaleHeight());
  const float end = static_cast<float>(-0.5 * downTurns);
  const float radius = height2 / 10;
  // The dial meets the fill the step before left: the first one is an outline only.
  window.Circle(width / 10, height1 / 10, radius, {}, -5, end);
  window.FillStyle(0);
  window.FillColor(forms::PaletteColor(4));
}
