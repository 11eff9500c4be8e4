// SPDX-License-Identifier: MIT
// Whether the X server takes the program, asked on a connection of our own before Qt
// makes its own: when the server refuses, libxcb writes the server's reason straight to
// standard error and Qt only says it could not connect.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace forms {

// Nothing when the X server named by DISPLAY accepts a connection; otherwise why the
// program cannot start there, in words for the user.
// A server that sends nothing for kSilenceLimit is told to NO_ANSWER instead ("the X
// server at :1 does not answer"), from another thread, while the connection still waits:
// it is meant to leave the process.
// The connection it was let in on stays open until this is called, once Qt has its own.
std::optional<QString> X11Refusal(const std::function<void(const QString& cause)>& noAnswer);
void ReleaseX11Check();

}  // namespace forms
