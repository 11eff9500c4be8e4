// SPDX-License-Identifier: MIT
// The splash's gradient is worked out in 16-bit integers and single-precision steps,
// because they decide what a user sees: a width past 32767 twips is an Overflow (run-time
// error 6) and one that rounds to nothing a Division by zero (11), and each line's colour
// is the one its single-precision step rounds to.
#include "frm_splash.h"

#include "basic.h"
#include "frm_talvor.h"
#include "window_instance.h"

using forms::CheckedAdd16;
using forms::CheckedDivide;
using forms::RGB;
using forms::RoundToInt16;

FrmSplash& frmSplash() { return forms::Instance<FrmSplash>(); }

FrmSplash::FrmSplash()
    : Form(StoredLayout()),
      cmdLaunch(ControlNamed<forms::CommandButton>("cmdLaunch")),
      fraName(ControlNamed<forms::Frame>("fraName")),
      Label3(ControlNamed<forms::Label>("Label3")),
      Label1(ControlNamed<forms::Label>("Label1")),
      Label2(ControlNamed<forms::Label>("Label2")) {
  OnResize([this] { PaintGradient(); });
  OnClick([this] { PaintGradient(); });
  cmdLaunch.OnClick([this] { cmdLaunch_Click(); });
}

void FrmSplash::PaintGradient() {
  const int16_t w = RoundToInt16(ScaleWidth());
  // The three steps are computed once, in double precision, and kept in single.
  const float redStep = static_cast<float>(CheckedDivide(0, w));
  const float greenStep = static_cast<float>(CheckedDivide(120, w));
  const float blueStep = static_cast<float>(CheckedDivide(150, w));
  const int16_t last = CheckedAdd16(w, -1);
  for (int16_t i = 0; i <= last; ++i) {      // last is at most 32766, so i never wraps
    const double x = static_cast<float>(i);  // through single precision, then widened back
    const int16_t blue = RoundToInt16(x * blueStep + 90);
    const int16_t green = RoundToInt16(x * greenStep + 20);
    const int16_t red = RoundToInt16(x * redStep + 20);
    const forms::ColorValue color = RGB(red, green, blue);
    const double height = Height();  // read again for every line
    Line(i, 0, i, height - 1, color);
  }
}

void FrmSplash::cmdLaunch_Click() {
  Visible(false);
  frmTalvor().Visible(true);
}
