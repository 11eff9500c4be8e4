// SPDX-License-Identifier: MIT
// What assistive technology learns of the layer's widgets: roles for the widgets Qt does
// not know (a window, a label, a frame), and the pictures painted on a window's surface as
// images of their own. Names come from captions and from the layouts. What a window tells
// a screen reader by itself, away from the focus.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace forms {

// A caption as it is read: "&" marks the access key and "&&" stands for "&".
QString AccessibleText(const std::string& caption);

// Tells assistive technology that what it reads for the widget changed.
void AnnounceNameChange(QWidget* widget);

// What a screen reader is told of a window that becomes active, beside its name and the
// focus: the text it shows, as the eye reads it (frames' captions, labels), but not that
// of live labels, which tell each caption as it comes.
QString OpeningReading(QWidget* window);
// What a screen reader is told of a control by itself: a label's caption; a button's
// caption, kind and access key.
QString ReadOut(QWidget* control);

// The window has become active: its opening reading is told. When Qt's accessibility
// bridge is not up yet, its activation, this and the focus are told once it is.
void TellOpened(QWidget* window);
// Tells what the control reads (ReadOut) once the event under way is done, if it is on
// the screen then: a live label's new caption, a button that has come into view.
void TellLater(QWidget* control);

// Has Qt ask the layer for the accessible side of its widgets (once per process).
void InstallAccessibility();

}  // namespace forms
