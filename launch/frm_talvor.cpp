// SPDX-License-Identifier: MIT
// The launch window's wiring; its handlers live in countdown.cpp and ascent.cpp.
#include "frm_talvor.h"

#include "program_end.h"
#include "window_instance.h"

FrmTalvor& frmTalvor() { return forms::Instance<FrmTalvor>(); }

FrmTalvor::FrmTalvor()
    : Form(StoredLayout()),
      tmrUp(ControlNamed<forms::Timer>("tmrUp")),
      fraCount(ControlNamed<forms::Frame>("fraCount")),
      lblCount(ControlNamed<forms::Label>("lblCount")),
      tmrDown(ControlNamed<forms::Timer>("tmrDown")),
      cmdExit(ControlNamed<forms::CommandButton>("cmdExit")),
      imgCloudLeft(ControlNamed<forms::Image>("imgCloudLeft")),
      imgFire(ControlNamed<forms::Image>("imgFire")),
      imgCloudRight(ControlNamed<forms::Image>("imgCloudRight")),
      Line1(ControlNamed<forms::LineControl>("Line1")),
      imgTalvor(ControlNamed<forms::Image>("imgTalvor")) {
  cmdExit.OnClick([this] { cmdExit_Click(); });
  OnLoad([this] { Form_Load(); });
  tmrDown.OnTimer([this] { tmrDown_Timer(); });
  tmrUp.OnTimer([this] { tmrUp_Timer(); });
}

void FrmTalvor::cmdExit_Click() { forms::EndProgram(0); }

// Arms the countdown: the interval in its layout, 1000 ms, brings the first step a second
// from now.
void FrmTalvor::Form_Load() { tmrDown.Enabled(true); }
