// SPDX-License-Identifier: MIT
// The line control: a fixed segment with a width in pixels.
#pragma once

#include "windowless_item.h"

namespace forms {

class LineControl : public WindowlessItem {
 public:
  LineControl(ControlHost& host, const ControlLayout& layout);
  double X1() const { return layout_.x1; }
  double Y1() const { return layout_.y1; }
  double X2() const { return layout_.x2; }
  double Y2() const { return layout_.y2; }
  int BorderWidth() const { return layout_.borderWidth; }
  ColorValue BorderColor() const { return layout_.borderColor.value_or(kDefaultForeColor); }

 private:
  QRect Bounds() const override;
  void Paint(QPainter& painter) const override;

  ControlLayout layout_;
};

}  // namespace forms
