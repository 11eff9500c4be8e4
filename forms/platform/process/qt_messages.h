// SPDX-License-Identifier: MIT
// What Qt says, and what the program makes of it.
//
// Until the application stands, Qt's messages are held back: if it cannot start, one line
// names the cause. Once it stands they go to standard error as they come, each after the
// program's name like every line the program prints. A fatal message
// ends the program at once with status 1 and one line; so does a lost display, after the
// end in its usual order. QT_FATAL_WARNINGS and QT_FATAL_CRITICALS are honoured here, as
// Qt counts them, so that the message that ends the program is printed before the end.
#pragma once

#include <QString>

namespace forms {

// Before the application is made.
void InstallMessageHandler();
// The application stands: the held-back messages are printed, and later ones as they come.
void ApplicationStands();
// The run is over by the program's own end; nothing is left for an exit to tear down.
void ApplicationEnds();
// During start-up, from any thread: "cannot start: " and the cause, in one line, then the
// end with status 1 at once. When Qt is ending the program already, its line is the one.
[[noreturn]] void CannotStart(const QString& cause);

}  // namespace forms
