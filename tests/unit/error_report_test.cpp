// SPDX-License-Identifier: MIT
// The report of a run-time error as the program makes it when nobody replaces it: a line
// on standard error, then a modal box that stays until the user closes it. Where the
// window system never puts the box on screen, the line alone is the report, and the
// program still ends with status 1 instead of waiting unseen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string>

#include "basic.h"
#include "dispatcher.h"
#include "manual_clock.h"
#include "program_state.h"
#include "user_line.h"

namespace {

// Whether a box like the report's, shown here, is put on the screen within 2 s. A scale factor below zero
// gives every window a geometry no window system maps; each case below belongs to one of
// the two and fails, not skips, when run in the other (ctest runs each where it belongs).
bool WindowsGetMapped() {
  QMessageBox probe(QMessageBox::Information, "probe", "a box like the report's");
  probe.show();
  return QTest::qWaitForWindowExposed(&probe, 2000);
}
std::string Environment() {
  return "QT_SCALE_FACTOR is '" + qEnvironmentVariable("QT_SCALE_FACTOR").toStdString() + "'";
}

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = std::make_unique<forms::ProgramState>(std::make_unique<forms::ManualClock>());
    forms::SetProgramName("talvor-tests");
  }
  void TearDown() override { program_.reset(); }
  std::unique_ptr<forms::ProgramState> program_;

  // Raises Overflow in a handler, with `whileReporting` run every 20 ms until the report
  // is over; returns the first line that went to standard error.
  std::string RaiseOverflow(const std::function<void()>& whileReporting) {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, whileReporting);
    watch.start(20);
    testing::internal::CaptureStderr();
    program_->Events().Dispatch("cmdGo.Click", [] { forms::errors::Raise(forms::errors::kOverflow); });
    const std::string err = testing::internal::GetCapturedStderr();
    return err.substr(0, err.find('\n') + 1);  // Qt may add its own lines after the report
  }

  static QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
  }
};

TEST_F(ErrorReportTest, TheBoxShowsTheErrorUntilTheUserClosesItThenTheProgramEnds) {
  ASSERT_TRUE(WindowsGetMapped()) << "needs a window system that maps the box; " << Environment();
  QString title, text;
  bool modal = false, exposed = false, endedWhileShown = false;
  const std::string err = RaiseOverflow([&] {
    QMessageBox* box = ShownBox();
    if (!box || !box->windowHandle()->isExposed()) return;
    exposed = true;
    title = box->windowTitle();
    text = box->text();
    modal = box->isModal() || box->windowModality() == Qt::ApplicationModal;
    endedWhileShown = program_->Ended();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_TRUE(exposed);
  EXPECT_EQ(title, "talvor-tests");
  EXPECT_EQ(text, "Run-time error '6':\n\nOverflow");
  EXPECT_TRUE(modal);
  EXPECT_TRUE(endedWhileShown) << "no handler runs while the report shows";
  EXPECT_EQ(err, "talvor-tests: run-time error 6: Overflow\n");
  EXPECT_TRUE(program_->Ended());
  EXPECT_EQ(program_->Status(), 1);
}

// The report as the program makes it, with 2 s instead of 30 for the window system to show
// the box.
TEST_F(ErrorReportTest, ABoxThatCannotBeShownLeavesTheLineAsTheReportAndTheProgramEnds) {
  ASSERT_FALSE(WindowsGetMapped()) << "needs a box that cannot be mapped (QT_SCALE_FACTOR below 0); "
                                   << Environment();
  program_->Events().SetErrorReporter(
      [](const forms::RuntimeError& error) { forms::ReportError(error, 2000); });
  bool everExposed = false;
  const std::string err = RaiseOverflow([&] {
    if (QMessageBox* box = ShownBox()) everExposed = everExposed || box->windowHandle()->isExposed();
  });
  EXPECT_FALSE(everExposed);
  EXPECT_EQ(err, "talvor-tests: run-time error 6: Overflow\n");
  EXPECT_TRUE(program_->Ended());
  EXPECT_EQ(program_->Status(), 1);
  EXPECT_EQ(ShownBox(), nullptr) << "the box does not stay behind";
}

}  // namespace
