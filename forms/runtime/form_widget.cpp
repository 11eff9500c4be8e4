// SPDX-License-Identifier: MIT
#include "form_widget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "accessibility.h"
#include "placement.h"
#include "x11_hints.h"
#include "x11_uncovers.h"

namespace forms {

namespace {

// Whether the window system throws away what a covered window showed. An X server without
// a compositor does, and asks for exactly the uncovered part with an expose. A Wayland
// compositor keeps the last picture each window gave it and never asks for one again; Qt
// still turns every configure it sends (activation, focus, a change of state) into a
// repaint of the whole window, which loses nothing. There a new size or scale is the only
// loss, and the surface is made again for those.
bool UncoverLosesContent() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

FormWidget::FormWidget(FormWidgetHost& host, bool keepCentred) : host_(host), keepCentred_(keepCentred) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

// The frame is final once the window manager states it: on X11 it writes
// _NET_FRAME_EXTENTS when it has framed the window, before it maps it. Where it states
// nothing, Qt's reading of the window tree is taken, except while that tree is still
// being built: a frame that does not enclose the window is no frame yet.
QMargins FormWidget::FrameMargins() const {
  if (!isVisible()) return {};
  if (!isWindow()) {
    // Inside a window of the layer's own (its title bar): that window's part around it.
    const QPoint at = mapTo(window(), QPoint(0, 0));
    const QSize outer = window()->size();
    return QMargins(at.x(), at.y(), outer.width() - at.x() - width(), outer.height() - at.y() - height());
  }
  if (const auto stated = FrameExtents(this)) return *stated;
  const QRect outer = frameGeometry(), inner = geometry();
  const QMargins read(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
  const bool encloses = read.left() >= 0 && read.top() >= 0 && read.right() >= 0 && read.bottom() >= 0;
  return encloses ? read : QMargins();
}

// The place of the frame's top-left corner on the screen the window starts on, frame
// included: centred where it fits.
std::optional<QPoint> FormWidget::CentredCorner() const {
  const std::optional<QRect> area = StartUpArea();
  if (!area) return {};
  return PlaceFrame(*area, size().grownBy(FrameMargins()));
}

// The position asked for is the client area's: the frame's corner plus the frame's own
// border. Managers differ in the gravity they apply to it, so where the frame lands is
// looked at again when the window moves (see CorrectCentring).
void FormWidget::Centre() {
  if (!isWindow()) return;  // the window around it is placed by the compositor
  const auto corner = CentredCorner();
  if (!corner) return;
  const QMargins frame = FrameMargins();
  MoveClientTo(*corner + QPoint(frame.left(), frame.top()));
}

void FormWidget::MoveClientTo(const QPoint& client) {
  if (windowHandle() && windowHandle()->handle())
    windowHandle()->setPosition(client);  // the client area's position, not the frame's
  else
    move(client);
}

// A manager that places the frame, rather than the client, at the position asked for (or
// applies some other gravity) leaves the frame off centre by what it added: the frame is
// read where it landed and the window moved by the difference, a few times at most and
// only until it has been seen centred once, so that a user's own move stays.
void FormWidget::CorrectCentring() {
  if (!keepCentred_ || !isVisible() || centredOnce_ || corrections_ >= kMaxCorrections) return;
  const auto stated = FrameExtents(this);
  const auto corner = CentredCorner();
  if (!stated || !corner) return;
  const QPoint landed = geometry().topLeft() - QPoint(stated->left(), stated->top());
  const QPoint off = *corner - landed;
  if (off.manhattanLength() == 0) {
    centredOnce_ = true;
    return;
  }
  ++corrections_;
  MoveClientTo(geometry().topLeft() + off);
}

// A window of fixed size that the manager resized, maximized or made fullscreen anyway
// goes back to its size and to the normal state.
bool FormWidget::FixedSize() const { return minimumSize() == maximumSize(); }

void FormWidget::ReturnToFixedSize() {
  if (!FixedSize()) return;
  const Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (windowState() & grown) setWindowState(windowState() & ~grown);
  if (size() != minimumSize()) resize(minimumSize());
}

void FormWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && FixedSize() &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    QTimer::singleShot(0, this, [this] { ReturnToFixedSize(); });
  QWidget::changeEvent(event);
}

// Qt tells screen readers of the window system's activations; the window adds what it
// shows, before Qt moves the focus into it.
bool FormWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && event->spontaneous()) TellOpened(this);
  return QWidget::event(event);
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

void FormWidget::showEvent(QShowEvent*) {
  // The window system's events come to the top-level's native window: this widget's own,
  // or that of a window the layer put around it.
  if (QWindow* handle = window()->windowHandle(); handle && !watching_) {
    handle->installEventFilter(this);
    handle_ = handle;
    watching_ = true;
  }
  if (!shownOnce_) {
    shownOnce_ = true;
    uncovers_ = UncoverWatch::For(window());
    host_.FirstShown();
    firstDisplayPending_ = true;
  }
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  if (FixedSize() && event->size() != minimumSize()) {
    // Not a size this window takes: it goes back, and its window hears nothing of it.
    QTimer::singleShot(0, this, [this] { ReturnToFixedSize(); });
    return;
  }
  host_.WindowSystemResized(event->size());
  KeepCentred();
}

void FormWidget::moveEvent(QMoveEvent*) {
  KeepCentred();
  CorrectCentring();
}

void FormWidget::closeEvent(QCloseEvent* event) {
  event->accept();
  host_.CloseRequested();
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == handle_) {
    if (event->type() == QEvent::Expose) {
      KeepCentred();
      if (firstDisplayPending_ && handle_->isExposed()) {
        // The first display: Qt paints the window for this expose once the filter returns,
        // so what the window paints now is in the first frame the user sees.
        firstDisplayPending_ = false;
        // The window system's first exposes arrive together (on X11 Qt's own for the map,
        // then the server's): those that follow this one in the same turn of the event loop
        // show the same first display and uncover nothing.
        firstDisplaySettling_ = true;
        QTimer::singleShot(0, this, [this] { firstDisplaySettling_ = false; });
        host_.FirstDisplayed();
      }
    }
    // Qt's backing store would refill an uncovered area from its own copy without asking.
    // On X11 the server tells what was covered (see UncoverWatch); elsewhere the exposes
    // that come in the turn of the first display are taken as part of it.
    if (event->type() == QEvent::Paint && UncoverLosesContent() &&
        (uncovers_ ? uncovers_->TakeUncover() : !firstDisplaySettling_))
      host_.Uncovered(static_cast<QPaintEvent*>(event)->region());
  }
  return false;
}

// The frame's size is known only once the window is mapped: centre again then.
void FormWidget::KeepCentred() {
  if (keepCentred_ && isVisible() && FrameMargins() != centredWith_) {
    centredWith_ = FrameMargins();
    corrections_ = 0;
    centredOnce_ = false;
    Centre();
  }
}

}  // namespace forms
