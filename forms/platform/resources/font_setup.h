// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <thread>

namespace forms {

// Fills Qt's font database on a thread of its own while the first window is made and the
// window system maps it: fontconfig is given the program's own configuration
// (font_configuration.h) and reads it and its caches, and every font it knows is
// registered, so that the first text painted finds that done; then `then` runs there too
// (the check for missing fonts, which the first frame need not wait for). Qt's font
// database may be filled from any thread; whoever needs it meanwhile waits for it. (The
// fonts themselves are opened where they are drawn: Qt keeps them for each thread apart.)
// Where no thread can be started, all of it is done at once on this one. Joins the thread
// when it goes.
class FontSetUp {
 public:
  explicit FontSetUp(std::function<void()> then = {});
  ~FontSetUp();
  FontSetUp(const FontSetUp&) = delete;
  FontSetUp& operator=(const FontSetUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace forms
