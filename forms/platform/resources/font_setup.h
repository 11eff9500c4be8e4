// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

namespace forms {

// Fills Qt's font database on a thread of its own while the first window is made and the
// window system maps it: fontconfig reads its configuration and caches and every installed
// font is registered, so the first text painted finds that done. Qt's font database may be
// filled from any thread; whoever needs it meanwhile waits for it. (The fonts themselves
// are opened where they are drawn: Qt keeps them for each thread apart.) Where no thread
// can be started, the database is filled at once on this one. Joins the thread when it
// goes.
class FontSetUp {
 public:
  FontSetUp();
  ~FontSetUp();
  FontSetUp(const FontSetUp&) = delete;
  FontSetUp& operator=(const FontSetUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace forms
