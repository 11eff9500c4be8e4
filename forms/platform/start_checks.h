// SPDX-License-Identifier: MIT
// What the program checks before Qt starts: the settings Qt would take as they are and
// the program cannot honour. Each one found is told in one line.
#pragma once

namespace forms {

// False when the program cannot start at all (the line says why). A scale factor it
// cannot draw at is dropped, and the program runs at the screen's own scale.
bool CheckStartEnvironment();

}  // namespace forms
