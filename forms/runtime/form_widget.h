// SPDX-License-Identifier: MIT
// The QWidget of a window: shows the window's surface and turns clicks on the bare
// background into Click. What the window system does to the window is its desktop
// window's (desktop_window.h). It talks to its window through FormWidgetHost.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "accessible_sources.h"

namespace forms {

class FormWidgetHost {
 public:
  // The surface to show at a device pixel ratio (made or remade as needed).
  virtual const QImage& SurfaceFor(double ratio) = 0;
  virtual void BackgroundClicked() = 0;
  // What the window shows where it has no surface.
  virtual QColor BackColour() const = 0;
  // The pictures it paints that have a description, in painting order.
  virtual std::vector<DescribedPicture> Pictures() const = 0;

 protected:
  ~FormWidgetHost() = default;
};

class FormWidget : public QWidget, public ReadableWindow {
 public:
  explicit FormWidget(FormWidgetHost& host);

  std::vector<DescribedPicture> Pictures() const override { return host_.Pictures(); }
  // The name a screen reader reads for the window.
  void SetReadName(const QString& name) { readName_ = name; }
  QString ReadName() const override { return readName_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString readName_;
  FormWidgetHost& host_;
  bool pressed_ = false;
};

}  // namespace forms
