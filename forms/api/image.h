// SPDX-License-Identifier: MIT
// A picture on the window's surface, at its natural size or stretched to the control.
#pragma once

#include <memory>

#include "windowless_item.h"

class QImage;

namespace forms {

class Image : public WindowlessItem {
 public:
  Image(ControlHost& host, const ControlLayout& layout);
  ~Image() override;
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void Left(double v);
  void Top(double v);
  void Width(double v);
  void Height(double v);
  bool Stretch() const { return stretch_; }

 private:
  friend class ControlAccess;
  QRect Bounds() const override;
  void Paint(QPainter& painter) const override;

  double left_, top_, width_, height_;
  bool stretch_;
  std::unique_ptr<const QImage> picture_;
};

}  // namespace forms
