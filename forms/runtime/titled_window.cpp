// SPDX-License-Identifier: MIT
#include "titled_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace forms {

namespace {

// The title bar: the caption centred, a close button at the right end, nothing else. A
// drag moves the window; a double click does nothing (the window has one size).
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* window) : QWidget(window) {
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events come only while a button is held, and the disc would not
    // appear on mere hovering.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool active = window()->isActiveWindow();
    p.fillRect(rect(), active ? QColor(0xeb, 0xeb, 0xeb) : QColor(0xf6, 0xf6, 0xf6));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xc8, 0xc8, 0xc8));
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(active ? QColor(0x2e, 0x34, 0x36) : QColor(0x8b, 0x8e, 0x8f));
    // Both sides give up the button's 24 pixels plus 8, though only the right has a button, so
    // that the caption stays centred: a bar 300 wide leaves 236 for text.
    const QRect text = rect().adjusted(Button().width() + 8, 0, -Button().width() - 8, -1);
    p.drawText(text, Qt::AlignCenter,
               p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
    // The close button: a cross, on a disc while the pointer is over it.
    const QRect button = Button();
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered_ || pressed_) {
      p.setPen(Qt::NoPen);
      p.setBrush(pressed_ ? QColor(0xc0, 0xc0, 0xc0) : QColor(0xd8, 0xd8, 0xd8));
      p.drawEllipse(button);
    }
    p.setPen(QPen(active ? QColor(0x2e, 0x34, 0x36) : QColor(0x8b, 0x8e, 0x8f), 1.6));
    // Insets of 8.5 on each side leave a cross 7 pixels square in the 24-pixel button.
    const QRectF cross = QRectF(button).adjusted(8.5, 8.5, -8.5, -8.5);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (Button().contains(event->position().toPoint())) {
      pressed_ = true;
      update();
    } else if (QWindow* handle = window()->windowHandle()) {
      // The window system carries out the drag, since a Wayland client cannot place its own
      // window. pressed_ stays false, so a release after it closes nothing.
      handle->startSystemMove();
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    // The close waits for the release and happens only if the pointer is still on the button;
    // sliding off before letting go cancels it.
    if (Button().contains(event->position().toPoint())) window()->close();
  }
  // QWidget's own handler would treat the second press as an ordinary press.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent* event) override {
    SetHovered(Button().contains(event->position().toPoint()));
  }
  void leaveEvent(QEvent*) override { SetHovered(false); }

 private:
  QRect Button() const {
    const int side = 24;
    // The gap above the button is also its gap to the right edge: a bar of 300 by 30 puts it at x
    // 273, y 3.
    return QRect(width() - side - (height() - side) / 2, (height() - side) / 2, side, side);
  }
  void SetHovered(bool hovered) {
    // Moves arrive in a stream; only crossing the button's edge needs a repaint.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    update();
  }

  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace

TitledWindow::TitledWindow(QWidget* client) : client_(client), bar_(nullptr) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(client->windowTitle());
  setWindowIcon(client->windowIcon());
  bar_ = new TitleBar(this);
  bar_->setGeometry(0, 0, client->width(), kTitleHeight);
  // Qt::Widget turns a former top-level into a child. Reparenting also hides it, hence the show()
  // below.
  client->setParent(this, Qt::Widget);
  client->move(0, kTitleHeight);
  client->show();
  // The fixed size also becomes minimumSize(), which resizeEvent and ReturnToItsSize take as the
  // window's one size.
  setFixedSize(client->width(), client->height() + kTitleHeight);
}

TitledWindow::~TitledWindow() {
  client_->hide();
  // Unparenting must come before the QWidget destructor, which deletes the remaining children, the
  // bar among them.
  client_->setParent(nullptr);
}

void TitledWindow::closeEvent(QCloseEvent* event) {
  // Closing the window is closing its client, as a window of its own would be.
  event->setAccepted(client_->close());
}

// The window has one size: a compositor's maximize or fullscreen goes back at once.
void TitledWindow::changeEvent(QEvent* event) {
  // The bar picks its colours by isActiveWindow() when it paints, so a change of activation needs
  // a repaint.
  if (event->type() == QEvent::ActivationChange) bar_->update();
  if (event->type() == QEvent::WindowStateChange &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    QTimer::singleShot(0, this, [this] { ReturnToItsSize(); });
  QWidget::changeEvent(event);
}

void TitledWindow::resizeEvent(QResizeEvent* event) {
  // Put off to the event loop so that the window is not resized from inside its own resize event;
  // with `this` as context the call is dropped if the window goes first.
  if (event->size() != minimumSize()) QTimer::singleShot(0, this, [this] { ReturnToItsSize(); });
  QWidget::resizeEvent(event);
}

// May be queued by both a state change and a resize; each step checks first, so a second run does
// nothing. The resize back to minimumSize() queues no further call.
void TitledWindow::ReturnToItsSize() {
  const Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (windowState() & grown) setWindowState(windowState() & ~grown);
  if (size() != minimumSize()) resize(minimumSize());
}

}  // namespace forms
