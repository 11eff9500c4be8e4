// SPDX-License-Identifier: MIT
#include "label_widget.h"

#include <QPainter>

#include "fonts.h"
#include "qt_color.h"

namespace forms {

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (look_.backStyle != 0) p.fillRect(rect(), ToQColor(look_.backColor));
  const QFont font = ToQFont(look_.font);
  const QString caption = QString::fromStdString(look_.caption);
  p.setFont(font);
  p.setPen(ToQColor(look_.foreColor));
  const int horizontal = look_.alignment == 2   ? Qt::AlignHCenter
                         : look_.alignment == 1 ? Qt::AlignRight
                                                : Qt::AlignLeft;
  // Text wraps at word boundaries when it is wider than the label. The free fonts that
  // stand in for the stored ones can measure a pixel or two wider: a caption that would
  // fit but for that stays on one line.
  const QRect room = rect().adjusted(0, 0, 2, 0);
  const bool fits =
      QFontMetrics(font).boundingRect(room, Qt::TextShowMnemonic, caption).width() <= room.width();
  p.drawText(room, horizontal | Qt::AlignTop | Qt::TextShowMnemonic | (fits ? 0 : Qt::TextWordWrap), caption);
}

}  // namespace forms
