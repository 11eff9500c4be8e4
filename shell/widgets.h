// SPDX-License-Identifier: MIT
// The Qt widgets behind the windowed controls. Each one paints itself from its control's
// properties and keeps mouse clicks to itself, so that a click on a control never counts
// as a click on the window's background.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "control_look.h"

namespace forms {

// Each widget reads the look its control owns and reports a click through `clicked`.

class LabelWidget : public QWidget {
 public:
  LabelWidget(const ControlLook& look, std::function<void()> clicked);
  const ControlLook& Look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const ControlLook& look_;
  std::function<void()> clicked_;
};

class FrameWidget : public QWidget {
 public:
  FrameWidget(const ControlLook& look, std::function<void()> clicked);
  const ControlLook& Look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const ControlLook& look_;
  std::function<void()> clicked_;
};

// A push button painted in the classic raised style; Style 1 shows its BackColor. An "&"
// in the caption underlines the next letter and makes Alt+letter press it.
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
