// SPDX-License-Identifier: MIT
// A control on a window: its name, its place in the tab order and what assistive
// technology reads for it. The kinds of control derive from it.
#pragma once

#include <functional>
#include <string>

#include "layout.h"

class QImage;
class QRect;
class QWidget;

namespace forms {

using Handler = std::function<void()>;

class Clock;
class ControlAccess;
class WindowlessItem;

// What a control needs of the window that holds it, and nothing more: its window, the
// clock its timers run on, a picture, and what is told to a screen reader. Only the layer
// calls it.
class ControlHost {
 protected:
  ~ControlHost() = default;

 private:
  friend class ControlAccess;
  friend class WindowlessItem;
  // A windowless item changed: the layers are painted again where it was and where it is.
  virtual void ItemChanged(const QRect& before, const QRect& after) = 0;
  // Runs one of the control's handlers as an event of its window ("cmdGo.Click").
  virtual void RunHandler(const std::string& event, const Handler& handler) const = 0;
  virtual Clock& TimerClock() const = 0;
  virtual QImage Picture(const std::string& resource) const = 0;
  // A control a screen reader is to hear of once what changes now has settled.
  virtual void TellScreenReaderLater(QWidget* control) const = 0;
};

class Control {
 public:
  Control(ControlHost& host, const ControlLayout& layout);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int TabIndex() const { return tabIndex_; }
  // What assistive technology reads for it, when its layout says (see ControlLayout).
  const std::string& AccessibleName() const { return accessibleName_; }

 protected:
  ControlHost& host_;
  std::string name_;
  std::string accessibleName_;
  int tabIndex_;
};

}  // namespace forms
