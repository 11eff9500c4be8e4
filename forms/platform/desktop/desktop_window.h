// SPDX-License-Identifier: MIT
// The window on the desktop: everything the window system sees of one window of the
// layer, in one place. It owns the top-level (the window's own widget, or a window of the
// layer's that draws the title bar where a Wayland compositor leaves that to the window),
// the frame around it, its placement and centring, its one size where it has one, its
// place out of the taskbar, what uncovers it, and the activation a screen reader hears.
// The window's widget inside it paints and takes input, nothing else.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>

class QRegion;
class QWidget;
class QWindow;

namespace forms {

class TitledWindow;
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
  bool CentringWaits() const;
  void KeepCentred();
  void Centre();
  void CorrectCentring();
  std::optional<QPoint> CentredCorner() const;
  void MoveClientTo(const QPoint& client);
  QSize FixedOuterSize() const;
  void FitTitledWindow();
  void ReturnToFixedSize();
  QMargins WindowSystemFrame() const;

  static constexpr int kMaxCorrections = 3;

  QWidget& client_;
  DesktopWindowHost& host_;
  const DesktopWindowStyle style_;
  std::unique_ptr<TitledWindow> titled_;  // goes first and gives the client back
  std::unique_ptr<UncoverWatch> uncovers_;
  QWindow* handle_ = nullptr;  // the top-level's native window, whose events are watched
  bool fixed_ = false;
  bool shownOnce_ = false;
  bool firstDisplayPending_ = false;
  bool firstDisplaySettling_ = false;
  QMargins centredWith_{-1, -1, -1, -1};
  int corrections_ = 0;
  bool centredOnce_ = false;
};

// The area of the primary screen (on X11 the primary RandR monitor), or nothing when there
// is no screen. Not the screen a window reports before it is shown: that is the one at 0,0.
std::optional<QRect> StartUpArea();

// Where the top-left of a frame of that size goes on that area: centred in each direction
// it fits in, and at the area's edge in each direction it does not, so that the title bar
// and the top-left corner stay on the area, in reach of the mouse.
QPoint PlaceFrame(const QRect& area, const QSize& frame);

}  // namespace forms
