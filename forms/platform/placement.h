// SPDX-License-Identifier: MIT
// Where a window goes when it first shows: the screen it belongs on, and its frame's
// place there.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace forms {

// The area of the primary screen (on X11 the primary RandR monitor), or nothing when there
// is no screen. Not the screen a window reports before it is shown: that is the one at 0,0.
std::optional<QRect> StartUpArea();

// Where the top-left of a frame of that size goes on that area: centred in each direction
// it fits in, and at the area's edge in each direction it does not, so that the title bar
// and the top-left corner stay on the area, in reach of the mouse.
QPoint PlaceFrame(const QRect& area, const QSize& frame);

}  // namespace forms
