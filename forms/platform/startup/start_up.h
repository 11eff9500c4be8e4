// SPDX-License-Identifier: MIT
// The program's start, one step after the other: the process made safe to start, Qt's
// messages taken in, the limits it runs under, the window system asked once (the window
// session), a runtime folder for Qt, the application made there and what it connected to
// checked. It hands back the application; where the program cannot start, the process
// has left with one line and status 1.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace forms {

class StartUp {
 public:
  // How long Qt may take to connect to a window system that answered the program's own
  // question a moment before: the probes have their own, shorter limits; this one is for
  // a server that stops between the two.
  static constexpr int kQtConnectsWithinMs = 10000;

  // Makes the process safe to start: its standard descriptors open, every line it prints
  // named `name`. The first thing the process does.
  explicit StartUp(const std::string& name);
  StartUp(const StartUp&) = delete;
  StartUp& operator=(const StartUp&) = delete;

  // The checks in their order, each within its limit, then the application on the window
  // system they found; never returns null.
  std::unique_ptr<QApplication> Application();

 private:
  std::string name_;
};

// A QApplication given only `name` for its arguments, so that Qt reads no options from
// the user's command line. The program ends itself: the last window closing does not end
// it.
std::unique_ptr<QApplication> MakeQtApplication(const std::string& name);

}  // namespace forms
