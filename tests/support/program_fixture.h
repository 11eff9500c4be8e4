// SPDX-License-Identifier: MIT
// A fresh program for each test: a program state of its own with no windows yet and the
// manual clock, and runtime errors recorded instead of shown in a message box.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "control_access.h"
#include "dispatcher.h"
#include "expected_screen.h"
#include "form.h"
#include "form_runtime.h"
#include "manual_clock.h"
#include "program_end.h"
#include "program_state.h"
#include "qt_color.h"
#include "registry.h"
#include "wayland_decorations.h"
#include "window_instance.h"
#include "window_loaded.h"

// "(20, 140, 240)": a colour as a failure message should show it.
inline std::string RgbText(forms::ColorValue c) {
  std::string text = "(";
  text += std::to_string(forms::RedOf(c));
  text += ", ";
  text += std::to_string(forms::GreenOf(c));
  text += ", ";
  text += std::to_string(forms::BlueOf(c));
  return text + ")";
}

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ExpectedPixelRatio() > 0) {
      ASSERT_EQ(qApp->devicePixelRatio(), ExpectedPixelRatio())
          << "this entry runs on a screen of device pixel ratio " << ExpectedPixelRatio()
          << "; QT_SCALE_FACTOR is '" << qEnvironmentVariable("QT_SCALE_FACTOR").toStdString() << "'";
    }
    FreshProgram();
  }
  void TearDown() override { program_.reset(); }

  // Ends the program there is (its windows go) and starts a new one on a new clock.
  void FreshProgram(std::unique_ptr<forms::ManualClock> clock = std::make_unique<forms::ManualClock>()) {
    program_.reset();
    errors_.clear();
    clock_ = clock.get();
    program_ =
        std::make_unique<forms::ProgramState>(std::move(clock), [this] { return WindowsDrawTitleBars(); });
    program_->Events().SetErrorReporter([this](const forms::RuntimeError& e) { errors_.push_back(e); });
  }
  // Whether a window with a title bar draws its own, in the programs this test makes: the
  // window system's answer (on the test platforms, none does) unless a test says.
  virtual bool WindowsDrawTitleBars() const { return forms::WindowDrawsItsTitleBar(); }
  // The program state this test made.
  forms::ProgramState& Program() { return *program_; }
  // Whether a program state stands (SetUp may have stopped before making one).
  bool Started() const { return program_ != nullptr; }
  // The program's end, as the run makes it.
  void EndOfProgram() { program_.reset(); }

  forms::ManualClock& Clock() { return *clock_; }
  // Lets the window system's events through (exposes, activation) without moving the clock.
  static void Settle(const forms::Form& form) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(forms::RuntimeOf(form).Widget()));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void AdvanceMs(double ms) { clock_->AdvanceMs(ms); }
  double NowMs() const { return clock_->Now() / 1000.0; }

  // What the window has put on the screen: its backing store as the last repaint left it,
  // once the repaints it has asked for have run. A control that changed without asking to
  // be repainted still shows as it was; a fresh QWidget::grab() would paint it anew and so
  // hide that. An empty paint hands out the store's image without drawing into it.
  static QImage Rendered(const forms::Form& form) {
    QWidget* widget = forms::RuntimeOf(form).Widget();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    QBackingStore* store = widget->backingStore();
    EXPECT_NE(store, nullptr) << "the window has not been put on the screen";
    if (!store) return {};
    store->beginPaint(QRegion());
    QPaintDevice* device = store->paintDevice();
    QImage shown = device->devType() == QInternal::Image ? static_cast<QImage*>(device)->copy() : QImage();
    store->endPaint();
    EXPECT_FALSE(shown.isNull()) << "the backing store is not an image";
    shown.setDevicePixelRatio(widget->devicePixelRatioF());
    return shown;
  }
  // What the window shows is what it would paint now: every change it made has asked for
  // its repaint. Fails with the first pixel that differs and how many do.
  static void ExpectShownAsPainted(const forms::Form& form) {
    const QImage shown = Rendered(form).convertToFormat(QImage::Format_RGB32);
    const QImage painted =
        forms::RuntimeOf(form).Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), painted.size());
    int differ = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != painted.pixel(x, y) && differ++ == 0) first = QPoint(x, y);
    EXPECT_EQ(differ, 0)
        << "device pixels shown otherwise than the window would paint them now, the first at (" << first.x()
        << ", " << first.y() << "): shown " << RgbText(forms::FromQColor(shown.pixelColor(first)))
        << ", painted " << RgbText(forms::FromQColor(painted.pixelColor(first)));
  }
  // A logical pixel of a rendered window (at a device pixel ratio, its top-left device pixel).
  static forms::ColorValue PixelAt(const QImage& image, int x, int y) {
    const double ratio = image.devicePixelRatio();
    return forms::FromQColor(image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
  }

  std::vector<forms::RuntimeError> errors_;

 private:
  forms::ManualClock* clock_ = nullptr;
  std::unique_ptr<forms::ProgramState> program_;
};
