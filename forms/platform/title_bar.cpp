// SPDX-License-Identifier: MIT
#include "title_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace forms {

namespace {

// Paints a title bar inside the window itself, with a close button at its right end. A left press
// on the bar hands the move to the window system, while a click on the button closes the top-level
// window. Both read that window's active state as they paint.
constexpr int kButtonSide = 24;

QColor Ink(bool active) { return active ? QColor(0x2e, 0x34, 0x36) : QColor(0x8b, 0x8e, 0x8f); }

}  // namespace

CloseButton::CloseButton(QWidget* bar) : QAbstractButton(bar) {
  // Read as "Close push button"; the caption is never painted, the glyph is.
  setText(QStringLiteral("Close"));
  // A click leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  // Has Qt repaint as the pointer enters or leaves, so that the disc follows underMouse().
  setAttribute(Qt::WA_Hover);
  resize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

QSize CloseButton::sizeHint() const { return {kButtonSide, kButtonSide}; }

// A cross, on a disc while the pointer is over it or it is held down.
void CloseButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isDown() || underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? QColor(0xc0, 0xc0, 0xc0) : QColor(0xd8, 0xd8, 0xd8));
    p.drawEllipse(rect());
  }
  p.setPen(QPen(Ink(window()->isActiveWindow()), 1.6));
  // 24 - 2 * 8.5 leaves a cross 7 pixels wide and high.
  const QRectF cross = QRectF(rect()).adjusted(8.5, 8.5, -8.5, -8.5);
  p.drawLine(cross.topLeft(), cross.bottomRight());
  p.drawLine(cross.topRight(), cross.bottomLeft());
}

TitleBar::TitleBar(QWidget* window) : QWidget(window), close_(new CloseButton(this)) {
  // Qt no longer clears the background first, so paintEvent has to fill the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, window->width(), kHeight);
}

void TitleBar::resizeEvent(QResizeEvent*) {
  const int inset = (height() - kButtonSide) / 2;
  close_->move(width() - kButtonSide - inset, inset);
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool active = window()->isActiveWindow();
  p.fillRect(rect(), active ? QColor(0xeb, 0xeb, 0xeb) : QColor(0xf6, 0xf6, 0xf6));
  p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xc8, 0xc8, 0xc8));
  QFont font = p.font();
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Ink(active));
  const int room = kButtonSide + 8;
  // Room is kept on both sides, though the button is on one, so the title stays centred: a bar 200
  // wide leaves 200 - 2 * 32 = 136. The last row belongs to the border line.
  const QRect text = rect().adjusted(room, 0, -room, -1);
  p.drawText(text, Qt::AlignCenter,
             p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The handle is null until the window has a native one; the press then does nothing.
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

}  // namespace forms
