// SPDX-License-Identifier: MIT
#include "accessibility_gate.h"

#include <QWidget>

#include "control_access.h"

namespace forms {

void MapBeforeTheBridge(QWidget& window, const std::vector<WindowedControl*>& controls,
                        const std::function<void()>& map) {
  // Only direct children not explicitly hidden are held back: a control inside a frame comes and
  // goes with its frame, and one the program hid must stay hidden.
  std::vector<QWidget*> held;
  for (WindowedControl* c : controls)
    if (QWidget* w = WidgetOf(*c); w->parentWidget() == &window && !w->isHidden()) {
      w->hide();
      held.push_back(w);
    }
  map();
  for (QWidget* w : held) w->show();
  for (WindowedControl* c : controls) ControlAccess::TellAccessibility(*c);
}

}  // namespace forms
