// SPDX-License-Identifier: MIT
// The one way out of the process. Every end, whatever its way (the run's end, a start
// that cannot be, a fatal message at any moment, a lost display, a caught signal), leaves
// through here: the line, if there is one, is printed, and the process leaves with the
// status, or dies of the signal that ended the program.
//
// It leaves at once (_Exit): whatever the run made is gone by then or is Qt's, and Qt's
// own teardown can wait on a window system that no longer answers. Static destructors
// do not run; the sanitizers' leak check does, here.
#pragma once

#include <QString>

namespace forms {

// From any thread, at any moment. The first caller leaves; another one, meanwhile, waits
// for that (one line only).
[[noreturn]] void LeaveProcess(int status, const QString& line = {});

// The signal that ended the program: LeaveProcess dies of it (128 + its number in a
// shell) rather than leaving with a status. The first one counts.
void DieOfOnLeaving(int signal);

}  // namespace forms
