// SPDX-License-Identifier: MIT
// What the program checks before Qt starts: the settings Qt would take as they are and
// the program cannot honour. Each one found is told in one line.
#pragma once

namespace forms {

// False when the program cannot start at all: too few file descriptors, too little address
// space (the line says why). Under a limit on address space, every thread allocates from
// one malloc arena. A scale factor it
// cannot draw at is dropped, and the program runs at the screen's own scale.
bool CheckStartEnvironment();

}  // namespace forms
