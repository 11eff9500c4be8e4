// SPDX-License-Identifier: MIT
// A fresh program for each test: no windows yet, the manual clock, and runtime errors
// recorded instead of shown in a message box.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "clock.h"
#include "dispatcher.h"
#include "form.h"
#include "form_runtime.h"
#include "qt_color.h"
#include "registry.h"

// "(20, 140, 240)": a colour as a failure message should show it.
inline std::string RgbText(forms::ColorValue c) {
  return "(" + std::to_string(forms::RedOf(c)) + ", " + std::to_string(forms::GreenOf(c)) + ", " +
         std::to_string(forms::BlueOf(c)) + ")";
}

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::ResetProgram();
    errors_.clear();
    clock_ = &forms::UseManualClock();
    forms::SetErrorReporter([this](const forms::RuntimeError& e) { errors_.push_back(e); });
  }
  void TearDown() override {
    forms::ResetProgram();
    forms::SetErrorReporter(nullptr);
  }

  forms::ManualClock& Clock() { return *clock_; }
  // Lets the window system's events through (exposes, activation) without moving the clock.
  static void Settle(const forms::Form& form) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(forms::RuntimeOf(form).Widget()));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void AdvanceMs(double ms) { clock_->AdvanceMs(ms); }
  double NowMs() const { return clock_->Now() / 1000.0; }

  // What the window shows: its surface with the windowed controls over it.
  static QImage Rendered(const forms::Form& form) {
    return forms::RuntimeOf(form).Widget()->grab().toImage();
  }
  // A logical pixel of a rendered window (at a device pixel ratio, its top-left device pixel).
  static forms::ColorValue PixelAt(const QImage& image, int x, int y) {
    const double ratio = image.devicePixelRatio();
    return forms::FromQColor(image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
  }

  std::vector<forms::RuntimeError> errors_;

 private:
  forms::ManualClock* clock_ = nullptr;
};
