// SPDX-License-Identifier: MIT
// Tells, on X11, an expose that uncovered what a window showed from the exposes its first
// display brings, whatever their order and however many turns of the event loop they take.
// The server numbers what it sends by the last request of ours it had done: an event sent
// before it had our answer to its first expose of the window came with the map. After
// that, an expose uncovers something only when another window has covered the window in
// between, which the server tells with its visibility events.
#pragma once

#include <memory>

class QWidget;

namespace forms {

class UncoverWatch {
 public:
  // Watches a window from before its first map; nothing off X11.
  static std::unique_ptr<UncoverWatch> For(QWidget* window);
  virtual ~UncoverWatch() = default;
  // Whether the server has exposed, since the last call, an area that another window had
  // covered after the first frame.
  virtual bool TakeUncover() = 0;
};

}  // namespace forms
