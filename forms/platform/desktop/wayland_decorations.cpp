// SPDX-License-Identifier: MIT
#include "wayland_decorations.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>

#include "window_session.h"

namespace forms {

namespace {

// Qt puts a title bar of its own around a window exactly where the compositor answers
// that the window decorates itself; that title bar is in the window's frame margins. A
// window of one pixel asks: shown until the compositor has configured it, it never
// appears, as it never gives the compositor a picture.
bool CompositorLeavesTitleBars() {
  QWindow probe;
  probe.setFlags(Qt::Window);
  probe.resize(1, 1);
  probe.show();
  const QDeadlineTimer deadline(2000);
  while (!probe.isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
  const bool leaves = probe.isExposed() && !probe.frameMargins().isNull();
  probe.destroy();
  return leaves;
}

}  // namespace

bool WindowDrawsItsTitleBar() {
  if (!Session::Current().OnWayland()) return false;
  static const bool drawsItsOwn = CompositorLeavesTitleBars();
  return drawsItsOwn;
}

}  // namespace forms
