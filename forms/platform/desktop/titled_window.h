// SPDX-License-Identifier: MIT
// The top-level of a window that draws its own title bar (a Wayland compositor that
// leaves it to the window): frameless, the bar across its top and the window's client
// widget under it, unchanged. What the window system does to it is the desktop window's
// to answer (desktop_window.h).
#pragma once

#include <QWidget>

#include "accessible_sources.h"

namespace forms {

class TitleBar;

class TitledWindow : public QWidget, public ReadableFrame {
 public:
  // Takes `client` in below its bar, with its title and icon; gives it back when it goes,
  // so that its owner keeps it.
  explicit TitledWindow(QWidget* client);
  ~TitledWindow() override;

  QWidget* Client() const { return client_; }
  QWidget* ReadClient() const override { return client_; }
  TitleBar* Bar() const { return bar_; }

 private:
  QWidget* client_;
  TitleBar* bar_;
};

}  // namespace forms
