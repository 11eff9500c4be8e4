// SPDX-License-Identifier: MIT
// The launch window: the lunar backdrop, the "Ground Zero" countdown, the spacecraft on
// its pad, and the ascent that carries it out through the top edge.
#pragma once

#include <cstdint>

#include "basic.h"
#include "form.h"

class FrmTalvor : public forms::Form {
 public:
  FrmTalvor();
  static const forms::FormLayout& StoredLayout();

  forms::Timer& tmrUp;
  forms::Frame& fraCount;
  forms::Label& lblCount;
  forms::Timer& tmrDown;
  forms::CommandButton& cmdExit;
  forms::Image& imgCloudLeft;
  forms::Image& imgFire;
  forms::Image& imgCloudRight;
  forms::LineControl& Line1;
  forms::Image& imgTalvor;

  // The countdown and ascent counters; only the timers' handlers write them.
  int16_t downTurns = 0;
  int16_t upTurns = 0;

  // One countdown step: the next count, or the empty result at lift-off.
  forms::StepResult Down(int16_t turns);
  // One ascent step through the stage table; hands `turns` back.
  forms::StepResult Up(int16_t turns);

 private:
  void cmdExit_Click();
  void Form_Load();
  void tmrDown_Timer();
  void tmrUp_Timer();
  void Clouds(int16_t width);
  void Drift(int16_t rightward);
  void Climb(int16_t upward);
};

// The one launch window, created (and loaded) on first reference.
FrmTalvor& frmTalvor();
