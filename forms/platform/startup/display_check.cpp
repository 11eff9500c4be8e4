// SPDX-License-Identifier: MIT
#include "display_check.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWindow>

#include "user_line.h"

namespace forms {

bool CheckDisplayPaints() {
  // A native window of one pixel, never shown, with the store a window's painting goes
  // into: where Qt has no image format for the display's visual, the store has no engine.
  QWindow probe;
  probe.setSurfaceType(QSurface::RasterSurface);
  probe.resize(1, 1);
  probe.create();
  QBackingStore store(&probe);
  store.resize(QSize(1, 1));
  store.beginPaint(QRegion(0, 0, 1, 1));
  const QPaintDevice* device = store.paintDevice();
  const bool paints = device && device->paintEngine();
  store.endPaint();
  if (paints) return true;
  const QScreen* screen = QGuiApplication::primaryScreen();
  TellUser(QStringLiteral("cannot start: Qt cannot paint on this display's %1-bit visual; "
                          "it needs a display of more colours")
               .arg(screen ? screen->depth() : 0));
  return false;
}

}  // namespace forms
