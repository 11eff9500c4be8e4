// SPDX-License-Identifier: MIT
// A frame: an etched border with a caption, holding the controls placed in it.
#pragma once

#include "windowed_control.h"

namespace forms {

class Frame : public WindowedControl {
 public:
  Frame(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  const std::string& Caption() const { return look_.caption; }
  ColorValue BackColor() const { return look_.backColor; }
  ColorValue ForeColor() const { return look_.foreColor; }
  const FontSpec& Font() const { return look_.font; }
};

}  // namespace forms
