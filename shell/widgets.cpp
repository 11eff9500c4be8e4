// SPDX-License-Identifier: MIT
#include "widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "fonts.h"
#include "qt_color.h"

namespace forms {

namespace {

constexpr QColor kHighlight(255, 255, 255);
constexpr QColor kLight(227, 227, 227);
constexpr QColor kShadow(128, 128, 128);
constexpr QColor kDarkShadow(0, 0, 0);

// A two-pixel 3D edge, raised (light top-left) or sunken (dark top-left).
void DrawEdge(QPainter& p, QRect r, bool raised) {
  const QColor outerTopLeft = raised ? kHighlight : kDarkShadow;
  const QColor outerBottomRight = raised ? kDarkShadow : kHighlight;
  const QColor innerTopLeft = raised ? kLight : kShadow;
  const QColor innerBottomRight = raised ? kShadow : kLight;
  for (int ring = 0; ring < 2; ++ring) {
    const QColor tl = ring == 0 ? outerTopLeft : innerTopLeft;
    const QColor br = ring == 0 ? outerBottomRight : innerBottomRight;
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace

LabelWidget::LabelWidget(const ControlLook& look, std::function<void()> clicked)
    : look_(look), clicked_(std::move(clicked)) {}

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

void LabelWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (rect().contains(event->position().toPoint())) clicked_();
}

FrameWidget::FrameWidget(const ControlLook& look, std::function<void()> clicked)
    : look_(look), clicked_(std::move(clicked)) {}

void FrameWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor back = ToQColor(look_.backColor);
  p.fillRect(rect(), back);
  const QFont font = ToQFont(look_.font);
  const QFontMetrics metrics(font);
  const QString caption = QString::fromStdString(look_.caption);
  // The etched border runs through the middle of the caption's line.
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

void FrameWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

void FrameWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (rect().contains(event->position().toPoint())) clicked_();
}

ButtonWidget::ButtonWidget(const ControlLook& look, std::function<void()> clicked) : look_(look) {
  setFocusPolicy(Qt::StrongFocus);
  setFont(ToQFont(look.font));
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, std::move(clicked));
}

void ButtonWidget::PublishCaption() { setText(QString::fromStdString(look_.caption)); }

void ButtonWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool down = isDown();
  const QColor face = look_.style == 1 ? ToQColor(look_.backColor) : QColor(212, 208, 200);
  p.fillRect(rect(), face);
  QRect edge = rect();
  if (hasFocus()) {
    // The focused button wears a black outer ring, as the default button does.
    p.setPen(kDarkShadow);
    p.drawRect(edge.adjusted(0, 0, -1, -1));
    edge.adjust(1, 1, -1, -1);
  }
  if (down) {
    p.setPen(kShadow);
    p.drawRect(edge.adjusted(0, 0, -1, -1));
  } else {
    DrawEdge(p, edge, true);
  }
  QRect textRect = rect();
  if (down) textRect.translate(1, 1);
  p.setFont(font());
  p.setPen(isEnabled() ? QColor(0, 0, 0) : kShadow);
  p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, QString::fromStdString(look_.caption));
  if (hasFocus()) {
    QPen dotted(QColor(0, 0, 0), 1, Qt::DotLine);
    p.setPen(dotted);
    p.drawRect(rect().adjusted(4, 4, -5, -5).translated(down ? 1 : 0, down ? 1 : 0));
  }
}

bool ButtonWidget::event(QEvent* event) {
  // Its access key presses the button at once (Qt's own buttons animate the press first
  // and click a tenth of a second later).
  if (event->type() == QEvent::Shortcut) {
    setFocus(Qt::ShortcutFocusReason);
    click();
    return true;
  }
  return QPushButton::event(event);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
  // A focused button is pressed by Space or Enter alone; with Alt, Ctrl or Meta held the
  // key means something else.
  const bool modified = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  const int key = event->key();
  const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  if (press && modified) {
    event->ignore();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace forms
