// SPDX-License-Identifier: MIT
#include "titled_window.h"

#include "title_bar.h"

namespace forms {

// Wraps an existing client widget in a frameless window one bar taller than it, and unwraps it on
// destruction.
TitledWindow::TitledWindow(QWidget* client) : client_(client), bar_(nullptr) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(client->windowTitle());
  setWindowIcon(client->windowIcon());
  resize(client->width(), client->height() + TitleBar::kHeight);
  bar_ = new TitleBar(this);
  client->setParent(this, Qt::Widget);
  client->move(0, TitleBar::kHeight);
  client->show();
}

TitledWindow::~TitledWindow() {
  client_->hide();
  // Without a parent, the client escapes QWidget's destructor, which deletes the children.
  client_->setParent(nullptr);
}

}  // namespace forms
