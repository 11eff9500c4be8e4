// SPDX-License-Identifier: MIT
#include "first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace forms {

namespace {

bool& FirstFramePainted() {
  static bool painted = false;
  return painted;
}

// Qt paints a window for its expose when the expose has been delivered: what is queued
// meanwhile runs after that paint.
class FirstFrameWatch : public QObject {
 public:
  explicit FirstFrameWatch(std::function<void()> then)
      : QObject(QCoreApplication::instance()), then_(std::move(then)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        FirstFramePainted() = true;
        then_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AfterFirstFrame(std::function<void()> then) {
  if (!QCoreApplication::instance()) return;
  if (FirstFramePainted())
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(then));
  else
    new FirstFrameWatch(std::move(then));
}

}  // namespace forms
