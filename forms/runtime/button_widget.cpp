// SPDX-License-Identifier: MIT
#include "button_widget.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

#include "classic_edges.h"
#include "fonts.h"
#include "qt_color.h"

namespace forms {

ButtonWidget::ButtonWidget(const ControlLook& look, std::function<void()> clicked) : look_(look) {
  setFocusPolicy(Qt::StrongFocus);
  setFont(ToQFont(look.font));
  setAutoDefault(false);
  setShortcut(QKeySequence::mnemonic(QString::fromStdString(look.caption)));
  connect(this, &QPushButton::clicked, std::move(clicked));
}

void ButtonWidget::PublishCaption() { setText(QString::fromStdString(look_.caption)); }

void ButtonWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool down = isDown();
  const QColor face = look_.style == 1 ? ToQColor(look_.backColor) : kButtonFace;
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
