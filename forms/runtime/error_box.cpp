// SPDX-License-Identifier: MIT
#include "error_box.h"

#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace forms {

namespace {

// How long the window system has to put the report's box on screen: long enough for a
// window manager on a loaded machine, which can take seconds to map a window.
constexpr int kReportShownWithinMs = 30000;

// Notes whether a window was ever on screen.
class ExposureWatch : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) seen = true;
    return false;
  }
};

}  // namespace

void ShowErrorBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
  ExposureWatch watch;
  box.winId();  // the window the filter watches
  box.windowHandle()->installEventFilter(&watch);
  box.show();
  // A screen of no positive scale maps no window at all: the line is the report.
  if (box.windowHandle()->devicePixelRatio() <= 0) return;
  QTimer::singleShot(kReportShownWithinMs, &loop, [&] {
    if (!watch.seen && !box.windowHandle()->isExposed()) loop.quit();
  });
  loop.exec();
}

}  // namespace forms
