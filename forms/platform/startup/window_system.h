// SPDX-License-Identifier: MIT
// The window system Qt is about to connect to, asked before Qt is: which platforms Qt will
// try, in its order, and whether the first of them takes the program.
#pragma once

namespace forms {

// Before the application is made. False, after one line that names the cause (and what
// to do, where one thing is obvious), when no platform Qt would try takes the program.
// When Qt would fall back from one that refuses to one that takes it, Qt is sent straight
// to the second, and says nothing of the first.
bool CheckWindowSystem();

// Once the application is made: our own X connection goes (it was held so that the server
// could not reset between ours and Qt's); where the Wayland compositor went away between
// our question and Qt's own connection, one line and status 1, before Qt makes a window
// (it would crash there, on a compositor it never bound).
void CheckQtsConnection();

}  // namespace forms
