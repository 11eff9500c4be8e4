// SPDX-License-Identifier: MIT
// The program's description: its name, its version and its two windows, the splash first.
#include "program.h"

#include "frm_splash.h"
#include "frm_talvor.h"

const forms::ProgramDescription& TheProgram() {
  static const forms::ProgramDescription program{
      .name = "talvor-launch",
      .versionText = TALVOR_VERSION_TEXT,
      .summary = "A short, self-running animation of a spacecraft launch.",
      .appId = TALVOR_APP_ID,
      .iconResource = ":/assets/app.ico",
      .windows = {{"frmSplash", []() -> forms::Form& { return frmSplash(); }},
                  {"frmTalvor", []() -> forms::Form& { return frmTalvor(); }}},
  };
  return program;
}
