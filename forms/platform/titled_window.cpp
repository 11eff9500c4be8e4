// SPDX-License-Identifier: MIT
#include "titled_window.h"

#include <QEvent>

#include "title_bar.h"

namespace forms {

// Borrows the client: it is a child only until the destructor unparents it, before QWidget would
// delete it.
TitledWindow::TitledWindow(QWidget* client) : client_(client), bar_(nullptr) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(client->windowTitle());
  setWindowIcon(client->windowIcon());
  resize(client->width(), client->height() + TitleBar::kHeight);
  // The bar copies this window's width, so the resize comes first.
  bar_ = new TitleBar(this);
  client->setParent(this, Qt::Widget);
  client->move(0, TitleBar::kHeight);
  client->show();
}

// Qt tells a change of activation to the top-level alone: the bar, drawn in the active or
// the inactive look, is drawn again.
void TitledWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    bar_->update();
    for (QWidget* part : bar_->findChildren<QWidget*>()) part->update();
  }
  QWidget::changeEvent(event);
}

TitledWindow::~TitledWindow() {
  client_->hide();
  client_->setParent(nullptr);
}

}  // namespace forms
