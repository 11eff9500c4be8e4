// SPDX-License-Identifier: MIT
// A window's widget in its desktop window, with a host that records what they tell.
#pragma once

#include <QImage>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "accessibility.h"
#include "desktop_window.h"
#include "form_widget.h"

// One object plays both hosts, so `told` keeps the calls from the widget and from the desktop
// window in the one order in which they came.
class RecordingHost : public forms::FormWidgetHost, public forms::DesktopWindowHost {
 public:
  std::vector<std::string> told;
  // Resizes and close requests are kept apart from `told`, so they don't disturb a comparison of
  // that list.
  std::vector<QSize> resizes;
  int closes = 0;
  std::function<void()> onFirstDisplayed;

  const QImage& SurfaceFor(double) override {
    told.push_back("paint");
    return surface_;
  }
  void BackgroundClicked() override {}
  QColor BackColour() const override { return Qt::black; }
  std::vector<forms::DescribedPicture> Pictures() const override { return {}; }
  void FirstShown() override { told.push_back("first shown"); }
  void FirstDisplayed() override {
    told.push_back("first displayed");
    // Runs after the entry is made, so the callback already finds "first displayed" in `told`. It
    // may be left unset.
    if (onFirstDisplayed) onFirstDisplayed();
  }
  void ClientResized(const QSize& logical) override { resizes.push_back(logical); }
  void Uncovered(const QRegion& area) override {
    // Only the bounding box is recorded: two small pieces in opposite corners of a 40 x 30 area
    // read as "uncovered 40x30".
    const QRect r = area.boundingRect();
    told.push_back("uncovered " + std::to_string(r.width()) + "x" + std::to_string(r.height()));
  }
  void CloseRequested() override { ++closes; }
  void Activated(QWidget& topLevel) override { screenReader_.TellOpened(&topLevel); }

 private:
  forms::ScreenReaderQueue screenReader_;
  QImage surface_{QSize(40, 30), QImage::Format_RGB32};
};

// A 40 x 30 window of one size with a title bar.
struct TestWindow {
  explicit TestWindow(forms::DesktopWindowStyle style = {}) : desktop(widget, host, style) {
    widget.setWindowTitle("Form1");
    desktop.SetClientSize(QSize(40, 30), true);
  }
  // The order of these members matters: the widget takes the host, and the desktop window takes
  // both, so each is built after what it refers to and destroyed before it.
  RecordingHost host;
  forms::FormWidget widget{host};
  forms::DesktopWindow desktop;
};
