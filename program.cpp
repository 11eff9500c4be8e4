// The program's description: its name, its version and its two windows, the splash first.
#include "program.h"
#include "frm_splash.h"
#include "frm_talvor.h"

const forms::ProgramDescription& forms::TheProgram() {
  static const ProgramDescription program{
      .name = "talvor-launch",
      .versionText = TALVOR_VERSION_TEXT,
      .appId = TALVOR_APP_ID,
      .iconResource = ":/assets/app.ico",
      .windows = {{"frmSplash", []() -> Form& { return frmSplash(); }},
                  {"frmTalvor", []() -> Form& { return frmTalvor(); }}},
  };
  return program;
}
