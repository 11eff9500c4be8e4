// SPDX-License-Identifier: MIT
// The real program on the offscreen platform with the manual clock: started as the entry
// starts it, driven with Qt Test as a user drives it.
#pragma once

#include <QTest>

#include "application.h"
#include "frm_splash.h"
#include "frm_talvor.h"
#include "program.h"
#include "program_fixture.h"

class ScenarioFixture : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure()) return;  // not on the screen it means to run on
    forms::StartProgram(Program(), TheProgram());
    Settle(frmSplash());  // the first display and its Resize
  }

  // A click where the window system would deliver it: to the control under the point.
  static void ClickAt(const forms::Form& form, QPoint pixel) {
    QWidget* target = forms::RuntimeOf(form).Widget()->childAt(pixel);
    if (!target) target = forms::RuntimeOf(form).Widget();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(forms::RuntimeOf(form).Widget(), pixel));
  }
  static void Click(const forms::WindowedControl& control) {
    QTest::mouseClick(forms::WidgetOf(control), Qt::LeftButton, {},
                      forms::WidgetOf(control)->rect().center());
  }
  // "Launch!" as the user presses it; the clock then stands at the launch window's Load.
  static void PressLaunch() {
    Click(frmSplash().cmdLaunch);
    Settle(frmTalvor());
  }
  // An expose from the window system, delivered as Qt delivers it to the window.
  static void Expose(const forms::Form& form, const QRegion& area) {
    QPaintEvent event(area);
    QCoreApplication::sendEvent(forms::RuntimeOf(form).Widget()->windowHandle(), &event);
  }
  static void PressAltX(const forms::Form& form) {
    forms::RuntimeOf(form).Widget()->activateWindow();
    QTest::keyClick(forms::RuntimeOf(form).Widget(), Qt::Key_X, Qt::AltModifier);
  }
};
