// SPDX-License-Identifier: MIT
#include "windowless_item.h"

#include <QRect>

namespace forms {

// Runs a change to an item between two readings of its bounds, so that its host learns the area
// left and the area now covered.
void WindowlessItem::Visible(bool visible) {
  Change([&] { visible_ = visible; });
}

void WindowlessItem::Change(const std::function<void()>& apply) {
  const bool wasVisible = visible_;
  const QRect before = Bounds();
  apply();
  const QRect after = Bounds();
  if (wasVisible == visible_ && (!visible_ || before == after)) return;  // nothing shows differently
  // A hidden side goes as an empty rectangle.
  host_.ItemChanged(wasVisible ? before : QRect(), visible_ ? after : QRect());
}

}  // namespace forms
