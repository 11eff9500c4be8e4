// SPDX-License-Identifier: MIT
// A window centred on the screen it starts on, frame included, where the program places
// it: centred when it is shown and again once its frame is known, and put right where a
// window manager's gravity left it off centre.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace forms {

class Centring {
 public:
  // `client` is the window's client area, a top-level; `frame` the border around it.
  Centring(QWidget& client, std::function<QMargins()> frame);

  // Moves the window to the centre.
  void Centre();
  // The window was shown, exposed or resized: the frame may have changed.
  void KeepCentred();
  // The window moved: where the manager put it is looked at.
  void Moved();

 private:
  std::optional<QPoint> CentredCorner() const;
  void MoveClientTo(const QPoint& client);
  void CorrectCentring();

  static constexpr int kMaxCorrections = 3;

  QWidget& client_;
  std::function<QMargins()> frame_;
  QMargins centredWith_{-1, -1, -1, -1};
  int corrections_ = 0;
  bool centredOnce_ = false;
};

// The area of the primary screen (on X11 the primary RandR monitor), or nothing when there
// is no screen. Not the screen a window reports before it is shown: that is the one at 0,0.
std::optional<QRect> StartUpArea();

// Where the top-left of a frame of that size goes on that area: centred in each direction
// it fits in, and at the area's edge in each direction it does not, so that the title bar
// and the top-left corner stay on the area, in reach of the mouse.
QPoint PlaceFrame(const QRect& area, const QSize& frame);

}  // namespace forms
