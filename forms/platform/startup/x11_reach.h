// SPDX-License-Identifier: MIT
// Whether the X server takes the program, asked on a connection of our own before Qt
// makes its own: when the server refuses, libxcb writes the server's reason straight to
// standard error and Qt only says it could not connect.
#pragma once

#include <QString>
#include <optional>

namespace forms {

// Nothing when the X server named by DISPLAY accepts a connection; otherwise why the
// program cannot start there, in words for the user.
// The connection it was let in on stays open until this is called, once Qt has its own.
std::optional<QString> X11Refusal();
void ReleaseX11Check();

}  // namespace forms
