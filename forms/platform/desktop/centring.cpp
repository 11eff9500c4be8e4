// SPDX-License-Identifier: MIT
#include "centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "x11_hints.h"

namespace forms {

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

Centring::Centring(QWidget& client, std::function<QMargins()> frame)
    : client_(client), frame_(std::move(frame)) {}

// The place of the frame's top-left corner on the screen the window starts on, frame
// included: centred where it fits.
std::optional<QPoint> Centring::CentredCorner() const {
  const std::optional<QRect> area = StartUpArea();
  if (!area) return {};
  return PlaceFrame(*area, client_.size().grownBy(frame_()));
}

// The position asked for is the client area's: the frame's corner plus the frame's own
// border. Managers differ in the gravity they apply to it, so where the frame lands is
// looked at again when the window moves (see CorrectCentring).
void Centring::Centre() {
  const auto corner = CentredCorner();
  if (!corner) return;
  const QMargins frame = frame_();
  MoveClientTo(*corner + QPoint(frame.left(), frame.top()));
}

void Centring::MoveClientTo(const QPoint& client) {
  if (client_.windowHandle() && client_.windowHandle()->handle())
    client_.windowHandle()->setPosition(client);  // the client area's position, not the frame's
  else
    client_.move(client);
}

void Centring::Moved() {
  KeepCentred();
  CorrectCentring();
}

// A manager that places the frame, rather than the client, at the position asked for (or
// applies some other gravity) leaves the frame off centre by what it added: the frame is
// read where it landed and the window moved by the difference, a few times at most and
// only until it has been seen centred once, so that a user's own move stays.
void Centring::CorrectCentring() {
  if (!client_.isVisible() || centredOnce_ || corrections_ >= kMaxCorrections) return;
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
void Centring::KeepCentred() {
  if (client_.isVisible() && frame_() != centredWith_) {
    centredWith_ = frame_();
    corrections_ = 0;
    centredOnce_ = false;
    Centre();
  }
}

}  // namespace forms
