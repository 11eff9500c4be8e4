// SPDX-License-Identifier: MIT
// A push button painted in the classic raised style; Style 1 shows its BackColor. An "&"
// in the caption underlines the next letter and makes Alt+letter press it.
#pragma once

#include <QPushButton>
#include <functional>

#include "control_look.h"

namespace forms {

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(const ControlLook& look, std::function<void()> clicked);
  // Gives Qt's button the caption, for assistive technology (accessibility_gate.h). The
  // button paints the caption without it, and its access key is its own from the start.
  void PublishCaption();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const ControlLook& look_;
};

}  // namespace forms
