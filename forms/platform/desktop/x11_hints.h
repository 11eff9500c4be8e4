// SPDX-License-Identifier: MIT
// What Qt's window flags cannot promise on X11.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace forms {

// Keeps a window out of the taskbar and the pager: sets _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER before the window is mapped. Does nothing off X11.
void MarkSkipTaskbar(QWidget* window);

// Says which of the window manager's actions the window takes (_MOTIF_WM_HINTS, which
// icewm and others read past WM_NORMAL_HINTS): moving and closing always; resizing and
// maximizing only when it is `resizable`, minimizing when `minimizable`; the decorations
// to match. Before the window is mapped; does nothing off X11.
void OfferActions(QWidget* window, bool resizable, bool minimizable);

// The frame the window manager put around a window, as it states it in _NET_FRAME_EXTENTS
// once it has framed the window; nothing before that, or off X11.
std::optional<QMargins> FrameExtents(const QWidget* window);

}  // namespace forms
