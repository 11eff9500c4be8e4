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
  // Gives Qt's button the caption, for its access key and for assistive technology. The
  // button paints the caption without it: the first caption handed to a Qt button starts
  // the accessibility bridge and its session-bus connection, which is better done once the
  // window is on its way to the screen than before.
  void PublishCaption();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const ControlLook& look_;
};

}  // namespace forms
