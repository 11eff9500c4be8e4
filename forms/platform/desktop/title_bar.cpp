// SPDX-License-Identifier: MIT
#include "title_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

namespace forms {

namespace {

constexpr int kButtonSide = 24;
constexpr int kIconSide = 16;     // as X11 managers show a window's icon in its bar
constexpr double kGlyphSide = 8;  // the close cross of GNOME's and weston's bars
constexpr double kGlyphStroke = 1.75;

// GNOME's light bar: a warm grey face, a darker line under it; paler and with faded ink
// while the window is not the active one.
struct Look {
  QColor face, edge, ink;
};
Look LookOf(bool active) {
  if (active) return {QColor(0xde, 0xdb, 0xd7), QColor(0xbf, 0xb8, 0xb1), QColor(0x2e, 0x34, 0x36)};
  return {QColor(0xf6, 0xf5, 0xf4), QColor(0xd5, 0xd0, 0xcc), QColor(0x92, 0x95, 0x95)};
}

// A painter whose units are the device's pixels, so that every edge falls on a whole one
// at any scale, and `widget`'s ratio to them.
struct DevicePainter {
  explicit DevicePainter(QWidget* widget) : p(widget), ratio(widget->devicePixelRatioF()) {
    p.scale(1 / ratio, 1 / ratio);
  }
  int Px(double logical) const { return int(std::lround(logical * ratio)); }
  QRect Px(const QRect& logical) const {
    return QRect(QPoint(Px(logical.left()), Px(logical.top())),
                 QPoint(Px(logical.left() + logical.width()) - 1, Px(logical.top() + logical.height()) - 1));
  }
  QPainter p;
  double ratio;
};

}  // namespace

CloseButton::CloseButton(QWidget* bar) : QAbstractButton(bar) {
  // Read as "Close push button"; the caption is never painted, the glyph is.
  setText(QStringLiteral("Close"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  resize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

QSize CloseButton::sizeHint() const { return {kButtonSide, kButtonSide}; }

// A cross, on a faint disc of its ink while the pointer is over it, a deeper one while it
// is held down.
void CloseButton::paintEvent(QPaintEvent*) {
  DevicePainter d(this);
  QPainter& p = d.p;
  const Look look = LookOf(window()->isActiveWindow());
  const QRect face = d.Px(rect());
  p.setRenderHint(QPainter::Antialiasing);
  if (isDown() || underMouse()) {
    QColor disc = LookOf(true).ink;
    disc.setAlphaF(isDown() ? 0.28 : 0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(face));
  }
  // Whole pixels across, centred: the arms end on pixel edges, alike on both sides.
  const double side = std::round(kGlyphSide * d.ratio);
  const QPointF centre = QRectF(face).center();
  const QRectF cross(centre.x() - side / 2, centre.y() - side / 2, side, side);
  p.setPen(QPen(look.ink, kGlyphStroke * d.ratio, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(cross.topLeft(), cross.bottomRight());
  p.drawLine(cross.topRight(), cross.bottomLeft());
}

TitleBar::TitleBar(QWidget* window) : QWidget(window), close_(new CloseButton(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, window->width(), kHeight);
}

void TitleBar::resizeEvent(QResizeEvent*) {
  const int inset = (height() - kButtonSide) / 2;
  close_->move(width() - kButtonSide - inset, inset);
}

// Qt tells a window's activation to the top-level as ActivationChange, and to the widgets
// in it only as WindowActivate and WindowDeactivate.
bool TitleBar::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
  return QWidget::event(event);
}

void TitleBar::paintEvent(QPaintEvent*) {
  DevicePainter d(this);
  QPainter& p = d.p;
  const bool active = window()->isActiveWindow();
  const Look look = LookOf(active);
  const QRect bar = d.Px(rect());
  p.fillRect(bar, look.face);
  p.fillRect(QRect(bar.left(), bar.bottom() - d.Px(1) + 1, bar.width(), d.Px(1)), look.edge);

  // The icon at the screen's pixel size, unscaled where the icon has that size.
  const int inset = (height() - kIconSide) / 2;
  const QRect iconAt = d.Px(QRect(inset, inset, kIconSide, kIconSide));
  QPixmap icon = window()->windowIcon().pixmap(QSize(kIconSide, kIconSide), d.ratio);
  if (!icon.isNull()) {
    icon.setDevicePixelRatio(1);
    p.setOpacity(active ? 1 : 0.55);
    if (icon.size() == iconAt.size()) {
      p.drawPixmap(iconAt.topLeft(), icon);
    } else {
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawPixmap(iconAt, icon);
    }
    p.setOpacity(1);
  }

  // The caption centred on the whole bar, as GNOME centres it, kept clear of the icon and
  // of the close button alike.
  QFont font = p.font();
  font.setPixelSize(d.Px(13));
  font.setBold(true);
  p.setFont(font);
  p.setPen(look.ink);
  const int room = kButtonSide + 8;
  const QRect text = d.Px(rect().adjusted(room, 0, -room, -1));
  p.drawText(text, Qt::AlignCenter,
             p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

}  // namespace forms
