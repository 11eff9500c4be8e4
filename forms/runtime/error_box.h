// SPDX-License-Identifier: MIT
// The message box that reports a run-time error.
#pragma once

#include <QString>

namespace forms {

// How long the window system has to put the box on screen: long enough for a window
// manager on a loaded machine, which can take seconds to map a window.
constexpr int kErrorBoxShownWithinMs = 30000;

// The box, modal, for as long as the user keeps it. A box the window system has not shown
// within `shownWithinMs` (a geometry it cannot take) is given up, so that the program
// does not wait for ever unseen: the line on standard error is the report then.
void ShowErrorBox(const QString& title, const QString& text, int shownWithinMs = kErrorBoxShownWithinMs);

}  // namespace forms
