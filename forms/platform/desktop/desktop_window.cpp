// SPDX-License-Identifier: MIT
#include "desktop_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "title_bar.h"
#include "titled_window.h"
#include "wayland_decorations.h"
#include "window_session.h"
#include "x11_hints.h"
#include "x11_uncovers.h"

namespace forms {

namespace {

// Whether the window system throws away what a covered window showed. An X server without
// a compositor does, and asks for exactly the uncovered part with an expose. A Wayland
// compositor keeps the last picture each window gave it and never asks for one again; Qt
// still turns every configure it sends (activation, focus, a change of state) into a
// repaint of the whole window, which loses nothing. There a new size or scale is the only
// loss, and the client's surface is made again for those.
bool UncoverLosesContent() { return !Session::Current().OnWayland(); }

constexpr Qt::WindowStates kGrown = Qt::WindowMaximized | Qt::WindowFullScreen;

Qt::WindowFlags FlagsFor(const DesktopWindowStyle& style) {
  Qt::WindowFlags flags = style.inTaskbar ? Qt::Window : Qt::Tool;
  if (!style.titleBar) return flags | Qt::FramelessWindowHint;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (style.minimizable) flags |= Qt::WindowMinimizeButtonHint;
  if (style.maximizable) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

std::optional<QRect> StartUpArea() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return {};
  return primary->geometry();
}

QPoint PlaceFrame(const QRect& area, const QSize& frame) {
  const auto along = [](int start, int room, int extent) {
    return extent > room ? start : start + (room - extent) / 2;
  };
  return {along(area.x(), area.width(), frame.width()), along(area.y(), area.height(), frame.height())};
}

DesktopWindow::DesktopWindow(QWidget& client, DesktopWindowHost& host, const DesktopWindowStyle& style)
    : client_(client), host_(host), style_(style) {
  client_.setWindowFlags(FlagsFor(style_));
  client_.installEventFilter(this);
}

DesktopWindow::~DesktopWindow() {
  client_.removeEventFilter(this);
  titled_.reset();
}

QWidget& DesktopWindow::TopLevel() const { return titled_ ? *titled_ : client_; }

bool DesktopWindow::Visible() const { return client_.isVisible(); }

void DesktopWindow::Hide() { TopLevel().hide(); }

void DesktopWindow::SetClientSize(const QSize& logical, bool fixed) {
  fixed_ = fixed;
  if (fixed)
    client_.setFixedSize(logical);
  else
    client_.resize(logical);
  FitTitledWindow();
}

// A window that draws its own title bar is its client area and the bar, of one size where
// the client has one.
void DesktopWindow::FitTitledWindow() {
  if (!titled_) return;
  const QSize outer = client_.size() + QSize(0, TitleBar::kHeight);
  if (fixed_)
    titled_->setFixedSize(outer);
  else
    titled_->resize(outer);
}

QSize DesktopWindow::FixedOuterSize() const {
  return client_.minimumSize() + QSize(0, titled_ ? TitleBar::kHeight : 0);
}

void DesktopWindow::Show() {
  if (!shownOnce_) {
    if (style_.centred) Centre();
    if (!style_.inTaskbar) MarkSkipTaskbar(&client_);
    if (style_.titleBar) OfferActions(&client_, !fixed_, style_.minimizable);
    if (style_.titleBar && WindowDrawsItsTitleBar()) {
      titled_ = std::make_unique<TitledWindow>(&client_);
      FitTitledWindow();
      titled_->installEventFilter(this);
    }
  }
  client_.show();
  QWidget& window = TopLevel();
  window.show();
  if (Session::Current().System() != WindowSystem::kNone) window.raise();  // offscreen has no stacking
  window.activateWindow();
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == handle_) {
    if (event->type() == QEvent::Expose) Exposed();
    // Qt's backing store would refill an uncovered area from its own copy without asking.
    // On X11 the server tells what was covered (see UncoverWatch); elsewhere the exposes
    // that come in the turn of the first display are taken as part of it.
    if (event->type() == QEvent::Paint && UncoverLosesContent() &&
        (uncovers_ ? uncovers_->TakeUncover() : !firstDisplaySettling_)) {
      const QPoint at = client_.mapTo(&TopLevel(), QPoint(0, 0));
      host_.Uncovered(static_cast<QPaintEvent*>(event)->region().translated(-at) & client_.rect());
    }
    return false;
  }
  if (watched != &TopLevel()) return false;
  switch (event->type()) {
    case QEvent::Show: TopLevelShown(); break;
    case QEvent::Resize: return TopLevelResized();
    case QEvent::Move:
      if (CentringWaits()) break;
      KeepCentred();
      CorrectCentring();
      break;
    case QEvent::WindowStateChange: StateChanged(); break;
    // Qt tells screen readers of the window system's activations; the window adds what it
    // shows, before Qt moves the focus into it.
    case QEvent::WindowActivate:
      if (event->spontaneous()) host_.Activated(TopLevel());
      break;
    case QEvent::Close: host_.CloseRequested(); break;
    default: break;
  }
  return false;
}

void DesktopWindow::TopLevelShown() {
  // The window system's events come to the top-level's native window.
  if (QWindow* handle = TopLevel().windowHandle(); handle && handle != handle_) {
    if (handle_) handle_->removeEventFilter(this);
    handle->installEventFilter(this);
    handle_ = handle;
  }
  if (shownOnce_) return;
  shownOnce_ = true;
  uncovers_ = UncoverWatch::For(&TopLevel());
  host_.FirstShown();
  firstDisplayPending_ = true;
}

void DesktopWindow::Exposed() {
  if (!CentringWaits()) KeepCentred();
  if (!firstDisplayPending_ || !handle_->isExposed()) return;
  // The first display: Qt paints the window for this expose once the filter returns, so
  // what the window paints now is in the first frame the user sees.
  firstDisplayPending_ = false;
  // The window system's first exposes arrive together (on X11 Qt's own for the map, then
  // the server's): those that follow this one in the same turn of the event loop show the
  // same first display and uncover nothing.
  firstDisplaySettling_ = true;
  QTimer::singleShot(0, this, [this] {
    firstDisplaySettling_ = false;
    if (style_.titleBar) return;
    KeepCentred();
    CorrectCentring();
  });
  host_.FirstDisplayed();
}

// A window without a frame stands where Show put it, the window manager adding nothing to
// centre by: its first display is painted before the frame is read back (a round trip to
// the window system each time), and the centring is looked at again once that is on the
// screen.
bool DesktopWindow::CentringWaits() const {
  return !style_.titleBar && (firstDisplayPending_ || firstDisplaySettling_);
}

bool DesktopWindow::TopLevelResized() {
  if (fixed_ && TopLevel().size() != FixedOuterSize()) {
    // Not a size this window takes: it goes back, and the client hears nothing of it.
    QTimer::singleShot(0, this, [this] { ReturnToFixedSize(); });
    return &TopLevel() == &client_;
  }
  if (titled_) client_.resize(titled_->width(), titled_->height() - TitleBar::kHeight);
  host_.ClientResized(client_.size());
  KeepCentred();
  return false;
}

// A window of fixed size that the window system maximized or made fullscreen anyway goes
// back to its size and to the normal state.
void DesktopWindow::StateChanged() {
  if (fixed_ && (TopLevel().windowState() & kGrown))
    QTimer::singleShot(0, this, [this] { ReturnToFixedSize(); });
}

void DesktopWindow::ReturnToFixedSize() {
  if (!fixed_) return;
  QWidget& window = TopLevel();
  if (window.windowState() & kGrown) window.setWindowState(window.windowState() & ~kGrown);
  if (window.size() != FixedOuterSize()) window.resize(FixedOuterSize());
}

// The frame is final once the window manager states it: on X11 it writes
// _NET_FRAME_EXTENTS when it has framed the window, before it maps it. Where it states
// nothing, Qt's reading of the window tree is taken, except while that tree is still
// being built: a frame that does not enclose the window is no frame yet.
QMargins DesktopWindow::WindowSystemFrame() const {
  const QWidget& window = TopLevel();
  if (const auto stated = FrameExtents(&window)) return *stated;
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  const QMargins read(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
  const bool encloses = read.left() >= 0 && read.top() >= 0 && read.right() >= 0 && read.bottom() >= 0;
  return encloses ? read : QMargins();
}

QMargins DesktopWindow::FrameMargins() const {
  const QWidget& window = TopLevel();
  if (!window.isVisible()) return {};
  const QPoint at = client_.mapTo(&window, QPoint(0, 0));
  const QMargins own(at.x(), at.y(), window.width() - at.x() - client_.width(),
                     window.height() - at.y() - client_.height());
  return WindowSystemFrame() + own;
}

// The place of the frame's top-left corner on the screen the window starts on, frame
// included: centred where it fits.
std::optional<QPoint> DesktopWindow::CentredCorner() const {
  const std::optional<QRect> area = StartUpArea();
  if (!area) return {};
  return PlaceFrame(*area, client_.size().grownBy(FrameMargins()));
}

// The position asked for is the client area's: the frame's corner plus the frame's own
// border. Managers differ in the gravity they apply to it, so where the frame lands is
// looked at again when the window moves (see CorrectCentring). A window with a title bar
// of its own is on Wayland, where the compositor places windows.
void DesktopWindow::Centre() {
  if (titled_) return;
  const auto corner = CentredCorner();
  if (!corner) return;
  const QMargins frame = FrameMargins();
  MoveClientTo(*corner + QPoint(frame.left(), frame.top()));
}

void DesktopWindow::MoveClientTo(const QPoint& client) {
  if (client_.windowHandle() && client_.windowHandle()->handle())
    client_.windowHandle()->setPosition(client);  // the client area's position, not the frame's
  else
    client_.move(client);
}

// A manager that places the frame, rather than the client, at the position asked for (or
// applies some other gravity) leaves the frame off centre by what it added: the frame is
// read where it landed and the window moved by the difference, a few times at most and
// only until it has been seen centred once, so that a user's own move stays.
void DesktopWindow::CorrectCentring() {
  if (!style_.centred || titled_ || !client_.isVisible() || centredOnce_ || corrections_ >= kMaxCorrections)
    return;
  const auto stated = FrameExtents(&client_);
  const auto corner = CentredCorner();
  if (!stated || !corner) return;
  const QPoint landed = client_.geometry().topLeft() - QPoint(stated->left(), stated->top());
  const QPoint off = *corner - landed;
  if (off.manhattanLength() == 0) {
    centredOnce_ = true;
    return;
  }
  ++corrections_;
  MoveClientTo(client_.geometry().topLeft() + off);
}

// The frame's size is known only once the window is mapped: centre again then.
void DesktopWindow::KeepCentred() {
  if (style_.centred && client_.isVisible() && FrameMargins() != centredWith_) {
    centredWith_ = FrameMargins();
    corrections_ = 0;
    centredOnce_ = false;
    Centre();
  }
}

}  // namespace forms
