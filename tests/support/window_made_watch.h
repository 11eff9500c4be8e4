// SPDX-License-Identifier: MIT
// Tells of each window as it is being made: the first event Qt sends to a window's widget
// once the widget stands, which comes from inside the window's construction, before its
// Load. It watches the application's events for as long as it exists.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <set>

#include "form_widget.h"

class WindowMadeWatch : public QObject {
 public:
  explicit WindowMadeWatch(std::function<void(const forms::FormWidget&)> made) : made_(std::move(made)) {
    qApp->installEventFilter(this);
  }
  ~WindowMadeWatch() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent*) override {
    if (auto* widget = dynamic_cast<const forms::FormWidget*>(watched); widget && seen_.insert(widget).second)
      made_(*widget);
    return false;
  }

 private:
  std::function<void(const forms::FormWidget&)> made_;
  std::set<const forms::FormWidget*> seen_;
};
