// SPDX-License-Identifier: MIT
// The message box that reports a run-time error.
#pragma once

#include <QString>

namespace forms {

// The box, modal, for as long as the user keeps it. A box the window system never shows
// (a geometry it cannot take) is given up after a while, so that the program does not
// wait for ever unseen: the line on standard error is the report then.
void ShowErrorBox(const QString& title, const QString& text);

}  // namespace forms
