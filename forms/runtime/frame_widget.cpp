// SPDX-License-Identifier: MIT
#include "frame_widget.h"

#include <QPainter>

#include "classic_edges.h"
#include "fonts.h"
#include "qt_color.h"

namespace forms {

void FrameWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor back = ToQColor(look_.backColor);
  p.fillRect(rect(), back);
  const QFont font = ToQFont(look_.font);
  const QFontMetrics metrics(font);
  const QString caption = QString::fromStdString(look_.caption);
  // The etched border runs through the middle of the caption's line. (Qt's qDrawShadeRect
  // differs in two corners and, above a pixel ratio of 1, draws one device pixel thin.)
  const int top = caption.isEmpty() ? 0 : metrics.height() / 2;
  const QRect border(0, top, width() - 1, height() - top - 1);
  p.setPen(kShadow);
  p.drawRect(border.adjusted(0, 0, -1, -1));
  p.setPen(kHighlight);
  p.drawRect(border.adjusted(1, 1, 0, 0));
  if (!caption.isEmpty()) {
    p.setFont(font);
    const int textWidth = metrics.horizontalAdvance(caption);
    const QRect textRect(8, 0, textWidth + 4, metrics.height());
    p.fillRect(textRect, back);
    p.setPen(ToQColor(look_.foreColor));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  }
}

}  // namespace forms
