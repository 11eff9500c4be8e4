// SPDX-License-Identifier: MIT
// How long a window system may send nothing before the start calls it one that does not
// answer.
#pragma once

#include <chrono>

namespace forms {

// A live X server or compositor answers the start's first question (the connection's
// setup, a roundtrip) from its main loop, drawing nothing for it: in milliseconds, on a
// loaded machine too. Two seconds without a byte is one stopped (SIGSTOP, a debugger) or
// stuck; a start that meets two such in turn (Wayland, then X) still says so within 5 s.
inline constexpr std::chrono::milliseconds kSilenceLimit{2000};

}  // namespace forms
