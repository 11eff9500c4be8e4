// SPDX-License-Identifier: MIT
// What a windowed control's widget shows: its caption, colours, font and styles, and the
// name it has for assistive technology. The control owns it and the widget reads it, so
// neither knows the other's class.
#pragma once

#include <string>

#include "color.h"
#include "layout.h"

namespace forms {

struct ControlLook {
  std::string caption;
  ColorValue foreColor = kDefaultForeColor;
  ColorValue backColor = kDefaultBackColor;
  FontSpec font;
  int alignment = 0;           // 0 left, 1 right, 2 centred
  int backStyle = 1;           // 0 transparent, 1 opaque
  int style = 0;               // 1 paints a button in its BackColor
  std::string accessibleName;  // what assistive technology reads instead of the caption
  bool live = false;           // each new caption is told to screen readers
};

}  // namespace forms
