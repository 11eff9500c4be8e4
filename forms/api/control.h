// SPDX-License-Identifier: MIT
// A control on a window: its name, its place in the tab order and what assistive
// technology reads for it. The kinds of control derive from it.
#pragma once

#include <functional>
#include <string>

#include "layout.h"

class QRect;

namespace forms {

using Handler = std::function<void()>;

class ControlAccess;
class ProgramState;
class WindowlessItem;

// What a control needs of the window that holds it. Only the layer calls it.
class ControlHost {
 protected:
  ~ControlHost() = default;

 private:
  friend class ControlAccess;
  friend class WindowlessItem;
  // A windowless item changed: the layers are painted again where it was and where it is.
  virtual void ItemChanged(const QRect& before, const QRect& after) = 0;
  // The program the window belongs to: its clock, its pictures, its dispatcher.
  virtual ProgramState& Program() const = 0;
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
