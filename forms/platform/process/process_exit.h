// SPDX-License-Identifier: MIT
// The one way out of the process. Every end, whatever its way (the run's end, a start
// that cannot be, a fatal message at any moment, a lost display, a caught signal), leaves
// through here: the line, if there is one, is printed, and the process leaves with the
// status, or dies of the signal that ended the program.
//
// It leaves at once (_Exit): from any thread, whatever is half done, nothing more runs.
// Only the run's own end, on the main thread once the program's state is gone, leaves as
// a process normally ends: what is left (the application) is torn down, and exit() runs
// the static destructors (and a sanitizer build's leak check).
#pragma once

#include <QString>
#include <functional>

namespace forms {

// From any thread, at any moment. The first caller leaves; another one, meanwhile, waits
// for that (one line only). `teardown`, where given (the run's end, on the main thread),
// runs before the process exits normally; a fatal message meanwhile leaves at once.
[[noreturn]] void LeaveProcess(int status, const QString& line = {},
                               const std::function<void()>& teardown = {});

// The signal that ended the program: LeaveProcess dies of it (128 + its number in a
// shell) rather than leaving with a status. The first one counts.
void DieOfOnLeaving(int signal);

}  // namespace forms
