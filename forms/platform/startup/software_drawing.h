// SPDX-License-Identifier: MIT
// The program draws every window in software, into images the window system takes in
// shared memory: nothing of OpenGL is needed on the way to a frame.
#pragma once

namespace forms {

// Before the application is made: keeps Qt from loading what only drawing with OpenGL
// needs, where the user has not said otherwise in Qt's own variables.
void DrawInSoftware();

}  // namespace forms
