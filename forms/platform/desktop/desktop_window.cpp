// SPDX-License-Identifier: MIT
#include "desktop_window.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "top_level.h"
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

DesktopWindow::DesktopWindow(QWidget& client, DesktopWindowHost& host, const DesktopWindowStyle& style)
    : client_(client),
      host_(host),
      style_(style),
      top_(MakeTopLevel(client, style.titleBar && style.ownTitleBar)),
      centring_(style.centred ? std::make_unique<Centring>(client, [this] { return FrameMargins(); })
                              : nullptr) {
  client_.setWindowFlags(FlagsFor(style_));
  client_.installEventFilter(this);
}

DesktopWindow::~DesktopWindow() {
  client_.removeEventFilter(this);
  top_->GiveClientBack();
}

QWidget& DesktopWindow::TopLevel() const { return top_->Widget(); }

bool DesktopWindow::Visible() const { return client_.isVisible(); }

void DesktopWindow::Hide() { TopLevel().hide(); }

void DesktopWindow::SetClientSize(const QSize& logical, bool fixed) {
  fixed_ = fixed;
  if (fixed)
    client_.setFixedSize(logical);
  else
    client_.resize(logical);
  top_->Fit(fixed);
}

QSize DesktopWindow::FixedOuterSize() const { return top_->OuterFor(client_.minimumSize()); }

void DesktopWindow::Show() {
  if (!shownOnce_) {
    if (Centring* centring = Placing()) centring->Centre();
    if (!style_.inTaskbar) MarkSkipTaskbar(&client_);
    if (style_.titleBar) OfferActions(&client_, !fixed_, style_.minimizable);
    top_->FirstShow(*this);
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
      if (Centring* centring = Placing()) centring->Moved();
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
  if (Centring* centring = Placing(); centring && !CentringWaits()) centring->KeepCentred();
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
    if (Centring* centring = Placing()) centring->Moved();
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
  top_->Resized();
  host_.ClientResized(client_.size());
  if (Centring* centring = Placing()) centring->KeepCentred();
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

// Only a window the program places is centred; a compositor places the rest.
Centring* DesktopWindow::Placing() const { return top_->PlacedByTheProgram() ? centring_.get() : nullptr; }

}  // namespace forms
