// SPDX-License-Identifier: MIT
#include "line_control.h"

#include <QPainter>
#include <algorithm>

#include "qt_color.h"
#include "twips.h"

namespace forms {

// Paints a line between two stored twip points onto the window's surface. Bounds and Paint round
// the end points alike, so a level or upright line fills exactly its bounds, while a slanted one
// is stroked inside a padded box.
LineControl::LineControl(ControlHost& host, const ControlLayout& layout)
    : WindowlessItem(host, layout), layout_(layout) {
  visible_ = layout.visible;
}

QRect LineControl::Bounds() const {
  const QPoint a(TwipsToPixel(layout_.x1), TwipsToPixel(layout_.y1));
  const QPoint b(TwipsToPixel(layout_.x2), TwipsToPixel(layout_.y2));
  const QRect ends = QRect(a, b).normalized();  // both end pixels included
  const int width = std::max(1, layout_.borderWidth), half = (width - 1) / 2;
  // An even width puts its extra pixel below: width 4 gives half 1, so the band runs from y - 1 to
  // y + 2.
  if (a.y() == b.y()) return ends.adjusted(0, -half, 0, width - 1 - half);
  if (a.x() == b.x()) return ends.adjusted(-half, 0, width - 1 - half, 0);
  return ends.adjusted(-width, -width, width, width);
}

void LineControl::Paint(QPainter& painter) const {
  const QColor color = ToQColor(BorderColor());
  const QPoint a(TwipsToPixel(layout_.x1), TwipsToPixel(layout_.y1));
  const QPoint b(TwipsToPixel(layout_.x2), TwipsToPixel(layout_.y2));
  if (a.y() == b.y() || a.x() == b.x()) {
    // A level or upright line is a band BorderWidth pixels wide, centred on the segment.
    painter.fillRect(Bounds(), color);
    return;
  }
  QPen pen(color, layout_.borderWidth);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  // The half-pixel shift moves both ends from pixel corners to pixel centres.
  painter.drawLine(QPointF(a) + QPointF(0.5, 0.5), QPointF(b) + QPointF(0.5, 0.5));
}

}  // namespace forms
