// SPDX-License-Identifier: MIT
#include "control.h"

namespace forms {

// Takes a control's identity from its layout, with -1 as the tab index where none is stored.
Control::Control(ControlHost& host, const ControlLayout& layout)
    : host_(host),
      name_(layout.name),
      accessibleName_(layout.accessibleName),
      tabIndex_(layout.tabIndex.value_or(-1)) {}

}  // namespace forms
