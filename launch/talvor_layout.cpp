// SPDX-License-Identifier: MIT
// The launch window's stored layout, in stored order. Twips; colours 0x00BBGGRR.
#include "frm_talvor.h"

namespace {
using forms::ControlKind;
using forms::FontSpec;
}  // namespace

// Builds the layout once, on the first call, and returns that same object afterwards. The
// FrmTalvor constructor hands it to Form and then binds its members with ControlNamed, so names
// and kinds here must match those there. Both timers start disabled: Form_Load enables tmrDown,
// and the lift-off step gives tmrUp its interval and enables it. The clouds, flame and exit button
// start hidden until Down or Up shows them. At 15 twips a pixel the client area is 471 by 458
// pixels. The spacecraft's bottom, 5880 + 480 = 6360, meets Line1 and the flame's top.
const forms::FormLayout& FrmTalvor::StoredLayout() {
  // Stored layouts read like form files: one control to a few lines, in stored order.
  // clang-format off
  static const forms::FormLayout layout{
      .name = "frmTalvor",
      .caption = "Form1",
      .left = 45,
      .top = 330,
      .clientWidth = 7065,
      .clientHeight = 6870,
      .backColor = 0x00FFFFFF,
      .picture = ":/assets/backdrop.jpg",
      .pictureDescription = "Lunar landscape",
      .accessibleName = "Talvor Launch: countdown",
      .borderStyle = 1,
      .icon = ":/assets/talvor.ico",
      .maxButton = false,
      .minButton = false,
      .startUpPosition = 2,
      .controls = {
          {.kind = ControlKind::Timer, .name = "tmrUp", .enabled = false},
          {.kind = ControlKind::Frame, .name = "fraCount",
           .left = 5160, .top = 120, .width = 1335, .height = 1455, .tabIndex = 1,
           .caption = "Ground Zero", .backColor = 0x00C0FFC0,
           .font = FontSpec{.name = "MS Sans Serif", .sizePt = 8.25, .bold = true}},
          {.kind = ControlKind::Label, .name = "lblCount", .container = "fraCount",
           .left = 120, .top = 240, .width = 1095, .height = 1095, .tabIndex = 2,
           .caption = "10", .font = FontSpec{.name = "Times New Roman", .sizePt = 48, .bold = true},
           .alignment = 2, .backStyle = 0, .live = true},
          {.kind = ControlKind::Timer, .name = "tmrDown", .enabled = false, .interval = 1000},
          {.kind = ControlKind::CommandButton, .name = "cmdExit",
           .left = 5160, .top = 6120, .width = 1215, .height = 495, .tabIndex = 0,
           .caption = "E&xit", .backColor = 0x00C0E0FF,
           .font = FontSpec{.name = "MS Sans Serif", .sizePt = 12}, .style = 1, .visible = false},
          {.kind = ControlKind::Image, .name = "imgCloudLeft",
           .left = 2400, .top = 6240, .width = 480, .height = 480, .visible = false,
           .picture = ":/assets/cloud.ico", .stretch = true, .accessibleName = "Exhaust cloud"},
          {.kind = ControlKind::Image, .name = "imgFire",
           .left = 2760, .top = 6360, .width = 480, .height = 480, .visible = false,
           .picture = ":/assets/fire.ico", .stretch = false, .accessibleName = "Flame"},
          {.kind = ControlKind::Image, .name = "imgCloudRight",
           .left = 3000, .top = 6240, .width = 480, .height = 480, .visible = false,
           .picture = ":/assets/cloud.ico", .stretch = true, .accessibleName = "Exhaust cloud"},
          {.kind = ControlKind::Line, .name = "Line1",
           .x1 = 720, .y1 = 6360, .x2 = 4920, .y2 = 6360, .borderWidth = 3},
          {.kind = ControlKind::Image, .name = "imgTalvor",
           .left = 2760, .top = 5880, .width = 480, .height = 480,
           .picture = ":/assets/talvor.ico", .stretch = false, .accessibleName = "Spacecraft"},
      }};
  // clang-format on
  return layout;
}
