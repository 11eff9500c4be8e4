// SPDX-License-Identifier: MIT
#include "placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace forms {

// Gives the full screen, panels included, as an area PlaceFrame can take.
std::optional<QRect> StartUpArea() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return {};
  return primary->geometry();
}

QPoint PlaceFrame(const QRect& area, const QSize& frame) {
  const auto along = [](int start, int room, int extent) {
    // With start 100 and room 800, an extent of 300 lands at 350; one of 900 stays at 100.
    return extent > room ? start : start + (room - extent) / 2;
  };
  return {along(area.x(), area.width(), frame.width()), along(area.y(), area.height(), frame.height())};
}

}  // namespace forms
