// SPDX-License-Identifier: MIT
// What the layer (and its tests) reach of a control that a window's code does not: its
// widget, where a windowless item paints, and an image's picture.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>

#include "controls.h"
#include "timer_client.h"

class QPainter;
class QWidget;

namespace forms {

class ControlAccess {
 public:
  static QWidget* Widget(const WindowedControl& c) { return c.widget_; }
  static void Attach(WindowedControl& c, QWidget* parent) { c.Attach(parent); }
  static void TellAccessibility(WindowedControl& c) { c.TellAccessibility(); }
  static QRect Bounds(const WindowlessItem& item) { return item.Bounds(); }
  static void Paint(const WindowlessItem& item, QPainter& painter) { item.Paint(painter); }
  static const QImage& Picture(const Image& image) { return *image.picture_; }
  // What the clock knows the timer by.
  static const TimerClient* ClientOf(const Timer& timer);
  // The clock's time of its next tick in microseconds, if one is pending.
  static std::optional<int64_t> NextTickAt(const Timer& timer);
  // What a control asks of its window.
  static void RunHandler(const ControlHost& host, const std::string& event, const Handler& handler) {
    host.RunHandler(event, handler);
  }
  static Clock& TimerClock(const ControlHost& host) { return host.TimerClock(); }
  static QImage LoadPicture(const ControlHost& host, const std::string& resource) {
    return host.Picture(resource);
  }
  static void TellScreenReaderLater(const ControlHost& host, QWidget* control) {
    host.TellScreenReaderLater(control);
  }
};

inline QWidget* WidgetOf(const WindowedControl& c) { return ControlAccess::Widget(c); }
inline QRect BoundsOf(const WindowlessItem& item) { return ControlAccess::Bounds(item); }
inline const QImage& PictureOf(const Image& image) { return ControlAccess::Picture(image); }

}  // namespace forms
