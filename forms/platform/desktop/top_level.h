// SPDX-License-Identifier: MIT
// The top-level a window's client area sits in, of one of two kinds: the client itself in
// the window system's frame, or a window of ours that draws the title bar (where a Wayland
// compositor leaves that to the window), made at the first show, with the client under it.
#pragma once

#include <QSize>
#include <memory>

class QObject;
class QWidget;

namespace forms {

class TopLevelKind {
 public:
  virtual ~TopLevelKind() = default;
  // The top-level the window system sees.
  virtual QWidget& Widget() const = 0;
  // The first show, once the client is placed and marked; `watcher` hears the top-level's
  // events.
  virtual void FirstShow(QObject& watcher) = 0;
  // The outer size of a client of that size.
  virtual QSize OuterFor(const QSize& client) const = 0;
  // The top-level takes the client's size and its bar (of one size where `fixed`).
  virtual void Fit(bool fixed) = 0;
  // The window system gave the top-level a size the window takes: the client follows.
  virtual void Resized() = 0;
  // Whether the program places the top-level (and may centre it), or the compositor does.
  virtual bool PlacedByTheProgram() const = 0;
  // The window goes: a top-level of ours goes first and gives the client back. The kind
  // stays until then, as the top-level's last events still ask it.
  virtual void GiveClientBack() = 0;
};

std::unique_ptr<TopLevelKind> MakeTopLevel(QWidget& client, bool ownTitleBar);

}  // namespace forms
