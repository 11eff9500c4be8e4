// SPDX-License-Identifier: MIT
// The ascent: a fixed stage table moves the spacecraft and its flame up and a little to
// the right while the exhaust clouds spread, shrink and vanish.
// Its counters are 16-bit and its moves single-precision sums, because they decide what a
// user sees: a count past 32767 is an Overflow (run-time error 6), not a wrap, and each
// position is the twip its single-precision sum gives.
#include <array>
#include <initializer_list>

#include "frm_talvor.h"

using forms::CheckedAdd16;
using forms::RoundToInt16;
using forms::StepResult;

namespace {

enum class SideAction { HideCloudLeft, HideCloudRight, StopAscentTimer, ShowExit };

struct Stage {
  int16_t turns;
  std::array<SideAction, 2> actions;
  int actionCount;
  int16_t cloudWidth;    // twips, for both clouds
  int16_t rightward;     // twips
  int16_t upward;        // twips
  int16_t nextInterval;  // ms
};

constexpr Stage kStages[] = {
    {1, {}, 0, 1200, 0, 30, 470},
    {2, {}, 0, 900, 0, 45, 400},
    {3, {}, 0, 600, 0, 60, 330},
    {4, {}, 0, 300, 0, 75, 280},
    {5, {SideAction::HideCloudLeft, SideAction::HideCloudRight}, 2, 0, 5, 90, 200},
    {75, {SideAction::StopAscentTimer, SideAction::ShowExit}, 2, 0, 0, 0, 0},
};
// Every other step (0, 6 to 74, 76 and above, negative values) climbs 100 every 100 ms.
constexpr Stage kDefaultStage{0, {}, 0, 0, 5, 100, 100};

const Stage& StageFor(int16_t turns) {
  for (const Stage& stage : kStages)
    if (stage.turns == turns) return stage;
  return kDefaultStage;
}

}  // namespace

StepResult FrmTalvor::Up(int16_t turns) {
  const Stage& stage = StageFor(turns);
  for (int i = 0; i < stage.actionCount; ++i) {
    switch (stage.actions[i]) {
      case SideAction::HideCloudLeft: imgCloudLeft.Visible(false); break;
      case SideAction::HideCloudRight: imgCloudRight.Visible(false); break;
      case SideAction::StopAscentTimer: tmrUp.Interval(0); break;
      case SideAction::ShowExit: cmdExit.Visible(true); break;
    }
  }
  Clouds(stage.cloudWidth);
  Drift(stage.rightward);
  Climb(stage.upward);
  tmrUp.Interval(stage.nextInterval);
  return StepResult::Of(turns);
}

void FrmTalvor::tmrUp_Timer() {
  upTurns = RoundToInt16(Up(upTurns));
  upTurns = CheckedAdd16(upTurns, 1);
}

// Sums and differences are formed in single precision from a fresh read of the property.
void FrmTalvor::Clouds(int16_t width) {
  imgCloudRight.Width(static_cast<float>(width));
  imgCloudLeft.Left(static_cast<float>(imgCloudRight.Left()) - static_cast<float>(width));
  imgCloudLeft.Width(static_cast<float>(width));
}

void FrmTalvor::Drift(int16_t rightward) {
  imgTalvor.Left(static_cast<float>(rightward) + static_cast<float>(imgTalvor.Left()));
  imgFire.Left(static_cast<float>(rightward) + static_cast<float>(imgFire.Left()));
}

void FrmTalvor::Climb(int16_t upward) {
  imgTalvor.Top(static_cast<float>(imgTalvor.Top()) - static_cast<float>(upward));
  imgFire.Top(static_cast<float>(imgFire.Top()) - static_cast<float>(upward));
}
