// SPDX-License-Identifier: MIT
#include "error_box.h"

#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace forms {

namespace {

// Notes whether a window was ever on screen.
class ExposureWatch : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends an expose event also when a window goes off screen, so isExposed() tells the two
    // apart. The cast holds because the filter is installed on a QWindow alone.
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) seen = true;
    return false;
  }
};

}  // namespace

void ShowErrorBox(const QString& title, const QString& text, int shownWithinMs) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
  ExposureWatch watch;
  // Asking for the id creates the native window; before that windowHandle() would be null.
  box.winId();  // the window the filter watches
  box.windowHandle()->installEventFilter(&watch);
  box.show();
  QTimer::singleShot(shownWithinMs, &loop, [&] {
    // A box that was seen once stays up even if it is minimized or covered when the time runs out.
    if (!watch.seen && !box.windowHandle()->isExposed()) loop.quit();
  });
  loop.exec();
}

}  // namespace forms
