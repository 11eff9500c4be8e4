// SPDX-License-Identifier: MIT
#include "form_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

FormWidget::FormWidget(FormWidgetHost& host) : host_(host) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void FormWidget::paintEvent(QPaintEvent* event) {
  const QImage& surface = host_.SurfaceFor(devicePixelRatioF());
  QPainter p(this);
  p.setClipRegion(event->region());
  p.drawImage(QPoint(0, 0), surface);
  // Beyond the surface (a fixed window a manager made larger, until it is back at its
  // size) the window shows its back colour.
  const QRegion beyond = event->region() - QRect(QPoint(0, 0), surface.deviceIndependentSize().toSize());
  for (const QRect& r : beyond) p.fillRect(r, host_.BackColour());
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) host_.BackgroundClicked();
}

}  // namespace forms
