// SPDX-License-Identifier: MIT
// The QWidget of a window: shows the window's surface, turns clicks on the bare background
// into Click, hears the window system's exposes, resizes and closes, and keeps a centred
// window centred once its frame is known. It talks to its window through FormWidgetHost.
#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "accessible_sources.h"
#include "x11_uncovers.h"

class QRegion;
class QWindow;

namespace forms {

class FormWidgetHost {
 public:
  // The surface to show at a device pixel ratio (made or remade as needed).
  virtual const QImage& SurfaceFor(double ratio) = 0;
  virtual void BackgroundClicked() = 0;
  // The window is shown for the first time; it is not on screen yet.
  virtual void FirstShown() = 0;
  // The window system shows the window for the first time: what is painted now is in the
  // first frame the user sees.
  virtual void FirstDisplayed() = 0;
  virtual void WindowSystemResized(const QSize& logical) = 0;
  // An area the window system uncovered: what comes back there is the layers alone.
  virtual void Uncovered(const QRegion& area) = 0;
  virtual void CloseRequested() = 0;
  // What the window shows where it has no surface.
  virtual QColor BackColour() const = 0;
  // The pictures it paints that have a description, in painting order.
  virtual std::vector<DescribedPicture> Pictures() const = 0;

 protected:
  ~FormWidgetHost() = default;
};

class FormWidget : public QWidget, public ReadableWindow {
 public:
  FormWidget(FormWidgetHost& host, bool keepCentred);

  // The border the window system adds around the client area (none while hidden).
  QMargins FrameMargins() const;
  // Centres the window, frame included, on the primary screen; where it is larger, its
  // top-left stays on the screen.
  void Centre();
  // Whether the window keeps one size (its minimum and maximum are the same).
  bool FixedSize() const;
  std::vector<DescribedPicture> Pictures() const override { return host_.Pictures(); }
  // The name a screen reader reads for the window.
  void SetReadName(const QString& name) { readName_ = name; }
  QString ReadName() const override { return readName_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent*) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void KeepCentred();
  std::optional<QPoint> CentredCorner() const;
  void MoveClientTo(const QPoint& client);
  void CorrectCentring();
  void ReturnToFixedSize();

  static constexpr int kMaxCorrections = 3;

  QString readName_;
  FormWidgetHost& host_;
  const bool keepCentred_;
  bool pressed_ = false;
  bool watching_ = false;
  bool shownOnce_ = false;
  bool firstDisplayPending_ = false;
  bool firstDisplaySettling_ = false;
  QMargins centredWith_{-1, -1, -1, -1};
  std::unique_ptr<UncoverWatch> uncovers_;
  QWindow* handle_ = nullptr;  // whose events it watches
  int corrections_ = 0;
  bool centredOnce_ = false;
};

}  // namespace forms
