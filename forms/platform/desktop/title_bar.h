// SPDX-License-Identifier: MIT
// A window's own title bar, where a Wayland compositor leaves it to the window: the
// window's icon at its left, its caption centred and a close button at its right end,
// nothing else, in the light grey of GNOME's bars, paler while the window is inactive.
// Drawn on the screen's own pixels at any scale. A drag moves the window; a double click
// does nothing (the window has one size). It reads as a title bar to a screen reader: its
// caption, and a close button.
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "accessible_sources.h"

namespace forms {

// The button that closes the window the bar titles.
class CloseButton : public QAbstractButton {
 public:
  explicit CloseButton(QWidget* bar);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
};

class TitleBar : public QWidget, public ReadableTitleBar {
 public:
  static constexpr int kHeight = 30;

  // Across the top of `window`, a child of it.
  explicit TitleBar(QWidget* window);
  const CloseButton& Close() const { return *close_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent*) override {}

 private:
  CloseButton* close_;
};

}  // namespace forms
