// SPDX-License-Identifier: MIT
// A control with a window of its own, above everything drawn on the window's surface.
#pragma once

#include "control.h"
#include "control_look.h"

class QWidget;

namespace forms {

class WindowedControl : public Control {
 public:
  WindowedControl(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  double Left() const { return layout_.left; }
  double Top() const { return layout_.top; }
  double Width() const { return layout_.width; }
  double Height() const { return layout_.height; }
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  const std::string& Container() const { return layout_.container; }
  void OnClick(Handler handler) { click_ = std::move(handler); }
  // Runs the Click handler, if one is bound, through the dispatcher.
  void RaiseClick() const;

 protected:
  ControlLayout layout_;
  ControlLook look_;
  QWidget* widget_ = nullptr;  // owned by its Qt parent
  bool visible_ = true;
  Handler click_;

 private:
  friend class ControlAccess;
  // Places the widget in its container (called once the container exists).
  void Attach(QWidget* parent);
  // Its window has passed the accessibility gate: what Qt reads of it is handed over.
  virtual void TellAccessibility() {}
};

}  // namespace forms
