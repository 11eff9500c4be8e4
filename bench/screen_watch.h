// SPDX-License-Identifier: MIT
// Watches a real X server from outside the program under test, as a user's eyes would:
// when a top-level window is mapped, and what the screen shows, read back pixel by pixel.
#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

class ScreenWatch {
 public:
  // Null when no X server can be reached.
  static std::unique_ptr<ScreenWatch> Connect();
  ~ScreenWatch();

  QSize ScreenSize() const;

  // Forgets the maps seen so far.
  void ForgetMaps();
  // Waits until the X server says something or `timeoutNs` passes, and takes note of maps.
  void Wait(int64_t timeoutNs);
  // The monotonic time the first top-level window was seen mapped since ForgetMaps, and
  // where that window is now (the window manager's frame of it).
  std::optional<int64_t> MappedAtNs() const { return mappedAtNs_; }
  std::optional<QRect> MappedGeometry() const;

  // The screen's pixels in these rectangles (screen coordinates), read in one round trip.
  std::vector<QImage> Read(const std::vector<QRect>& rects);

  // Where a window of `size` shows on a compositor's output (at `output` on the screen),
  // all `background` but for its windows, where the compositor places new windows where
  // it likes: its place, once any part of it shows. One column in every 32 is read until
  // something does.
  std::optional<QRect> FindOnBackground(const QRect& output, QColor background, const QSize& size);
  // Whether the output shows nothing but its background, read as FindOnBackground reads it.
  bool OnlyBackground(const QRect& output, QColor background);

 private:
  explicit ScreenWatch(xcb_connection_t* connection);
  void TakeEvents();

  xcb_connection_t* connection_;
  xcb_screen_t* screen_ = nullptr;
  std::optional<int64_t> mappedAtNs_;
  xcb_window_t mapped_ = 0;
  std::map<xcb_window_t, QRect> topLevels_;  // from their creation and every configure
};

}  // namespace bench
