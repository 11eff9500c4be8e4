// SPDX-License-Identifier: MIT
// What Qt's window flags cannot promise on X11.
#pragma once

class QWidget;

namespace forms {

// Keeps a window out of the taskbar and the pager: sets _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER before the window is mapped. Does nothing off X11.
void MarkSkipTaskbar(QWidget* window);

}  // namespace forms
