// SPDX-License-Identifier: MIT
// A window's own title bar, for a Wayland compositor that leaves it to the window: a
// frameless top-level holding a title bar with the caption and a close button over the
// window's widget, which stays the client area as it is everywhere else.
#pragma once

#include <QWidget>

namespace forms {

class TitledWindow : public QWidget {
 public:
  static constexpr int kTitleHeight = 30;

  // Takes `client` in below its bar (its title, icon and fixed size with it); gives it
  // back when it goes, so that its owner keeps it.
  explicit TitledWindow(QWidget* client);
  ~TitledWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReturnToItsSize();

  QWidget* client_;
  QWidget* bar_;
};

}  // namespace forms
