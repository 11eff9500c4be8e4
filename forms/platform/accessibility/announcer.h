// SPDX-License-Identifier: MIT
// What a window tells a screen reader by itself, away from the keyboard focus: a status bar
// out of sight whose one notification reads the window's latest announcement. Orca 43
// speaks a notification each time it is shown, and one inside a status bar without calling
// it a notification; it drops every name change of a label, and Qt 6.4 has no
// announcement event of its own.
#pragma once

#include <QAccessible>
#include <QString>

class QAccessibleInterface;

namespace forms {

class Announcer {
 public:
  // For the window whose accessible interface is `window`, which lists Bar() last.
  explicit Announcer(QAccessibleInterface* window);
  ~Announcer();
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  QAccessibleInterface* Window() const { return window_; }
  QAccessibleInterface* Bar() const;
  // The notification; a child of the bar once something has been said.
  QAccessibleInterface* Announcement() const;
  const QString& Said() const { return said_; }
  // Has the text read out now, whatever holds the focus.
  void Say(const QString& text);

 private:
  QAccessibleInterface* window_;
  QAccessible::Id bar_;
  QAccessible::Id announcement_;
  QString said_;
};

}  // namespace forms
