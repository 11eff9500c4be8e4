// SPDX-License-Identifier: MIT
// What a window tells a screen reader by itself, away from the focus: what it shows as it
// opens, a live label's new caption, a control that comes into view. Said through the
// announcements of the window's one frame (accessible_tree.h).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "accessible_tree.h"

class QWidget;

namespace forms {

// Tells assistive technology that what it reads for the widget changed.
void AnnounceNameChange(QWidget* widget);

// What a screen reader is told of a top-level window that becomes active, beside its
// name and the focus: the text it shows, as the eye reads it (ShownText).
QString OpeningReading(QWidget* window);
// What a screen reader is told of a control by itself: a label's caption; a button's
// caption, kind and access key.
QString ReadOut(QWidget* control);

// What is waiting to be told to a screen reader: the window whose activation came before
// Qt's bridge was up, and what the event under way will have told once it is done. The
// program's state owns it; what is waiting goes with it.
class ScreenReaderQueue {
 public:
  ScreenReaderQueue();
  ~ScreenReaderQueue();
  ScreenReaderQueue(const ScreenReaderQueue&) = delete;
  ScreenReaderQueue& operator=(const ScreenReaderQueue&) = delete;

  // The top-level window has become active: its opening reading is told. When Qt's
  // accessibility bridge is not up yet, its activation, this and the focus are told once
  // it is.
  void TellOpened(QWidget* window);
  // Tells what the control reads (ReadOut) once the event under way is done, if it is on
  // the screen then: a live label's new caption, a button that has come into view.
  void TellLater(QWidget* control);

 private:
  class BridgeWatch;
  void RetellUntold();
  void TellPending();

  QPointer<QWidget> untold_;
  std::vector<QPointer<QWidget>> pending_;
  QObject posted_;  // what is posted to tell later is dropped with it
  std::unique_ptr<BridgeWatch> watch_;
};

}  // namespace forms
