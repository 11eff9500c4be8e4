// SPDX-License-Identifier: MIT
// What assistive technology reads of the layer's own widgets, as the widgets tell it: a
// window's name and the pictures on its surface, a caption's look and role, a title bar
// of our own and the window around it.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <vector>

#include "control_look.h"

class QWidget;

namespace forms {

// A picture on a window's surface as assistive technology learns of it.
struct DescribedPicture {
  QString description;
  QRect bounds;  // logical pixels of the client area
  bool visible = false;
};

// A window's widget.
class ReadableWindow {
 public:
  // The name a screen reader reads for the window.
  virtual QString ReadName() const = 0;
  // The pictures it paints that have a description, in painting order.
  virtual std::vector<DescribedPicture> Pictures() const = 0;

 protected:
  ~ReadableWindow() = default;
};

// The top-level of a window that draws its own title bar, around the window's widget: read
// as that window, its client's pictures included.
class ReadableFrame {
 public:
  virtual QWidget* ReadClient() const = 0;

 protected:
  ~ReadableFrame() = default;
};

// A title bar of the layer's own: read by its window's title; its close button is Qt's.
class ReadableTitleBar {
 protected:
  ~ReadableTitleBar() = default;
};

// A label's or a frame's widget, read by its caption unless its layout names it.
class ReadableCaption {
 public:
  virtual const ControlLook& Look() const = 0;
  virtual QAccessible::Role ReadRole() const = 0;

 protected:
  ~ReadableCaption() = default;
};

}  // namespace forms
