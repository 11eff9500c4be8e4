// SPDX-License-Identifier: MIT
// The window on the desktop: everything the window system sees of one window of the
// layer, in one place. It owns the top-level, of one of two kinds (top_level.h: the
// window system's frame, or a title bar of our own where a Wayland compositor leaves that
// to the window), its centring (centring.h), its one size where it has one, its place out
// of the taskbar, what uncovers it, and the activation a screen reader hears. The
// window's widget inside it paints and takes input, nothing else.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>

#include "centring.h"

class QRegion;
class QWidget;
class QWindow;

namespace forms {

class Centring;
class TopLevelKind;
class UncoverWatch;

// What the window hears of the window system, about its client area.
class DesktopWindowHost {
 public:
  // The window is shown for the first time; it is not on screen yet.
  virtual void FirstShown() = 0;
  // The window system shows the window for the first time: what is painted now is in the
  // first frame the user sees.
  virtual void FirstDisplayed() = 0;
  // The window system gave the client area another size (never one a fixed window refuses).
  virtual void ClientResized(const QSize& logical) = 0;
  // An area of the client that the window system uncovered and lost.
  virtual void Uncovered(const QRegion& area) = 0;
  virtual void CloseRequested() = 0;
  // The window system made the window active: a screen reader hears it open.
  virtual void Activated(QWidget& topLevel) = 0;

 protected:
  ~DesktopWindowHost() = default;
};

struct DesktopWindowStyle {
  bool centred = false;   // centred on the primary screen, frame included
  bool inTaskbar = true;  // a taskbar entry, or none (a tool window)
  bool titleBar = true;   // a title bar (with a close button), or no frame at all
  // With a title bar: the window draws it itself (where a Wayland compositor leaves that to
  // the window), rather than the window system.
  bool ownTitleBar = false;
  bool minimizable = false;
  bool maximizable = false;  // where its size is not fixed
};

class DesktopWindow : public QObject {
 public:
  // `client` is the window's widget: a top-level until the window draws its own bar.
  DesktopWindow(QWidget& client, DesktopWindowHost& host, const DesktopWindowStyle& style);
  ~DesktopWindow() override;

  // The client area's size; a window of fixed size keeps it against the window system.
  void SetClientSize(const QSize& logical, bool fixed);
  // Shows the window (the first time placed, marked and framed as its style says), raised
  // and active.
  void Show();
  void Hide();
  bool Visible() const;
  // The top-level the window system sees.
  QWidget& TopLevel() const;
  // The border around the client area: the window system's frame and a title bar of our
  // own (none while hidden).
  QMargins FrameMargins() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TopLevelShown();
  void Exposed();
  bool TopLevelResized();  // true when the window system's size is refused
  void StateChanged();
  // The centring, where the window is centred and the program places it.
  Centring* Placing() const;
  bool CentringWaits() const;
  QSize FixedOuterSize() const;
  void ReturnToFixedSize();
  QMargins WindowSystemFrame() const;

  QWidget& client_;
  DesktopWindowHost& host_;
  const DesktopWindowStyle style_;
  std::unique_ptr<TopLevelKind> top_;
  std::unique_ptr<Centring> centring_;
  std::unique_ptr<UncoverWatch> uncovers_;
  QWindow* handle_ = nullptr;  // the top-level's native window, whose events are watched
  bool fixed_ = false;
  bool shownOnce_ = false;
  bool firstDisplayPending_ = false;
  bool firstDisplaySettling_ = false;
};

}  // namespace forms
