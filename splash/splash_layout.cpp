// SPDX-License-Identifier: MIT
// The splash window's stored layout, in stored order. Twips; colours 0x00BBGGRR.
#include "frm_splash.h"

namespace {

using forms::ControlKind;
using forms::FontSpec;

// The form's own font. The frame and the three labels each set a font of their own, so a change
// here leaves those four entries as they are.
const FontSpec kTahoma12Bold{.name = "Tahoma", .sizePt = 12, .bold = true};
// Shared by Label1 and Label3; Label2 sets its own 18-point font.
const FontSpec kTahoma12{.name = "Tahoma", .sizePt = 12};

}  // namespace

// Built on the first call and kept for the life of the program, so every caller gets a reference
// to the same layout. The constructor hands it to Form and then looks the controls up by name, so
// a name changed here must change there too. A label's position counts from its container: Label3
// spans 600 + 2295 = 2895 twips of the frame's 3015. Blue is the high colour byte: 0x000000FF
// makes the button red, 0x00C00000 the form blue.
const forms::FormLayout& FrmSplash::StoredLayout() {
  // Stored layouts read like form files: one control to a few lines, in stored order.
  // clang-format off
  static const forms::FormLayout layout{
      .name = "frmSplash",
      .clientWidth = 6435,
      .clientHeight = 3825,
      .backColor = 0x00C00000,
      .accessibleName = "Talvor Launch",
      .borderStyle = 0,
      .icon = ":/assets/app.ico",
      .maxButton = false,
      .minButton = false,
      .font = kTahoma12Bold,
      .showInTaskbar = false,
      .startUpPosition = 2,
      .controls = {
          {.kind = ControlKind::CommandButton, .name = "cmdLaunch",
           .left = 4800, .top = 3120, .width = 1335, .height = 495, .tabIndex = 4,
           .caption = "Launch!", .backColor = 0x000000FF, .style = 1},
          {.kind = ControlKind::Frame, .name = "fraName",
           .left = 1710, .top = 1125, .width = 3015, .height = 1575, .tabIndex = 0,
           .backColor = 0x00FF8080, .font = FontSpec{.name = "Tahoma", .sizePt = 2.25},
           .accessibleName = "Credits"},
          {.kind = ControlKind::Label, .name = "Label3", .container = "fraName",
           .left = 600, .top = 1080, .width = 2295, .height = 255, .tabIndex = 3,
           .caption = "March 25th, 1999", .backColor = 0x00FF8080, .font = kTahoma12},
          {.kind = ControlKind::Label, .name = "Label1", .container = "fraName",
           .left = 240, .top = 720, .width = 2655, .height = 375, .tabIndex = 2,
           .caption = "QVAN 2730: Section 601", .backColor = 0x00FF8080, .font = kTahoma12},
          {.kind = ControlKind::Label, .name = "Label2", .container = "fraName",
           .left = 240, .top = 240, .width = 2535, .height = 375, .tabIndex = 1,
           .caption = "Arlen Vostrick", .backColor = 0x00FF8080,
           .font = FontSpec{.name = "Tahoma", .sizePt = 18}},
      }};
  // clang-format on
  return layout;
}
