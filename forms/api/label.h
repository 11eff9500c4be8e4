// SPDX-License-Identifier: MIT
// A caption on the window: its text, colours, alignment and font.
#pragma once

#include "windowed_control.h"

namespace forms {

class Label : public WindowedControl {
 public:
  Label(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  const std::string& Caption() const { return look_.caption; }
  void Caption(const std::string& caption);
  ColorValue ForeColor() const { return look_.foreColor; }
  void ForeColor(ColorValue color);
  ColorValue BackColor() const { return look_.backColor; }
  int Alignment() const { return look_.alignment; }
  int BackStyle() const { return look_.backStyle; }
  const FontSpec& Font() const { return look_.font; }
};

}  // namespace forms
