// SPDX-License-Identifier: MIT
// A push button; an "&" in its caption makes Alt+letter press it.
#pragma once

#include "windowed_control.h"

namespace forms {

class CommandButton : public WindowedControl {
 public:
  CommandButton(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  const std::string& Caption() const { return look_.caption; }
  ColorValue BackColor() const { return look_.backColor; }
  int Style() const { return look_.style; }
  const FontSpec& Font() const { return look_.font; }

 private:
  void TellAccessibility() override;
};

}  // namespace forms
