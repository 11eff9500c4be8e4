// SPDX-License-Identifier: MIT
// What a window tells a screen reader by itself, away from the focus: what it shows as it
// opens, a live label's new caption, a control that comes into view. Said through the
// announcements of the window's one frame (accessible_tree.h).
#pragma once

#include <QString>
#include <string>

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

// The top-level window has become active: its opening reading is told. When Qt's
// accessibility bridge is not up yet, its activation, this and the focus are told once it is.
void TellOpened(QWidget* window);
// Tells what the control reads (ReadOut) once the event under way is done, if it is on
// the screen then: a live label's new caption, a button that has come into view.
void TellLater(QWidget* control);

// Has Qt ask the layer for the accessible side of its widgets, and hear when its bridge
// comes up (once per process).
void InstallAccessibility();

}  // namespace forms
