// SPDX-License-Identifier: MIT
// A control without a window of its own: painted onto the window's surface, in stored
// order, under the windowed controls.
#pragma once

#include "control.h"

class QPainter;
class QRect;

namespace forms {

class WindowlessItem : public Control {
 public:
  using Control::Control;
  bool Visible() const { return visible_; }
  void Visible(bool visible);

 protected:
  // Applies a change and has the layers painted again where the item was and now is.
  void Change(const std::function<void()>& apply);
  bool visible_ = true;

 private:
  friend class ControlAccess;
  // The logical pixels the item can paint.
  virtual QRect Bounds() const = 0;
  virtual void Paint(QPainter& painter) const = 0;
};

}  // namespace forms
