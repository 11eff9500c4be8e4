// SPDX-License-Identifier: MIT
// The one gate in front of Qt's accessibility bridge. Qt starts the bridge, and its
// session-bus connection, at the first thing it is told for assistive technology: a widget
// shown, an accessible name set, a caption handed to a Qt widget. A window's first map is
// not to wait for that, so what a window tells Qt of itself passes here, once the window
// system has been asked to map the window. The controls are in the first frame all the
// same: that comes with the window system's first expose. What needs no telling is there
// from the start: the window's name is read through its accessible interface, a button's
// access key is its own.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace forms {

class WindowedControl;

// Shows a window for the first time: `map` asks the window system with the window's own
// controls held back; then they come up and hand Qt their captions and names.
void MapBeforeTheBridge(QWidget& window, const std::vector<WindowedControl*>& controls,
                        const std::function<void()>& map);

}  // namespace forms
