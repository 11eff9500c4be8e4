// SPDX-License-Identifier: MIT
// One run of the real program on the offscreen platform with the manual clock: the splash
// for a moment, "Launch!" pressed as a user presses it, then the countdown and the ascent
// until a little after the Exit button appears. Every frame and every key moment is taken
// at a fixed time on the recording's own timeline, so the same build records the same run.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "basic.h"
#include "clock.h"

namespace recorder {

using forms::Micros;

inline constexpr Micros kSecond = 1'000'000;

// Anything that keeps the run from being recorded as it should be.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A moment that gets a cell of its own on the contact sheet.
struct Moment {
  std::string name;   // the picture's file name, without extension
  std::string title;  // what the cell shows, as its label says it
  // When, after the press on "Launch!"; nullopt: on the splash, before the press.
  std::optional<Micros> afterLaunch;
  // Why the windows do not show what the title says, or "" when they do.
  std::function<std::string()> check;
};

// The moments of a run, in time order.
const std::vector<Moment>& KeyMoments();

struct Shot {
  const Moment* moment;
  Micros at;  // on the recording's timeline
  QImage picture;
};

struct RunSummary {
  int frames = 0;
  Micros pressedAt = 0;    // "Launch!" pressed, and the launch window's Load
  Micros liftOffAt = 0;    // the first time the flame was seen
  Micros exitShownAt = 0;  // the first time the Exit button was seen
  Micros lastFrameAt = 0;
  std::vector<Shot> shots;  // one for each key moment, in order
};

struct SessionOptions {
  int fps = 25;
  Micros splashLead = kSecond;    // the splash alone, before the press
  Micros tail = kSecond;          // kept after the Exit button appears
  Micros limit = 120 * kSecond;   // a run that has not shown Exit by then has failed
  QColor background{18, 21, 28};  // around a window smaller than the canvas
};

// The size every frame has: large enough for each of the program's windows.
QSize CanvasSize();

// Starts the program (a QApplication must stand, on the offscreen platform), records the
// run and hands each frame over as it is taken. Throws RecordingError when the program
// reports an error, ends early or never shows the Exit button.
RunSummary RecordRun(const SessionOptions& options,
                     const std::function<void(int index, const QImage& frame)>& onFrame);

// The time of frame `index` at `fps` frames a second, on the recording's timeline.
Micros FrameTime(int index, int fps);

}  // namespace recorder
