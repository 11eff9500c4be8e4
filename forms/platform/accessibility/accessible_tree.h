// SPDX-License-Identifier: MIT
// The tree assistive technology reads of the layer's widgets: roles for the widgets Qt
// does not know (a window, a label, a frame, a title bar of our own), the pictures painted
// on a window's surface as images of their own, and each window's announcements. One
// frame a window: the top-level the window system sees, whether that is the window's own
// widget or a window of the layer's around it that draws the title bar (the bar and the
// client area its children). Names come from captions and from the layouts.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QWidget;

namespace forms {

class Announcer;

// A caption as it is read: "&" marks the access key and "&&" stands for "&".
QString AccessibleText(const std::string& caption);

// The announcer of a top-level window of the layer; null for any other widget.
Announcer* AnnouncerOf(QWidget* window);

// The text a top-level window of the layer shows, as the eye reads it: frames' captions
// and labels, but neither live labels (which tell each caption as it comes) nor a frame's
// name that only its layout gives, nor what is hidden.
QStringList ShownText(QWidget* window);

// Has Qt ask the layer for the accessible side of its widgets (once per process).
void InstallAccessibleTree();

}  // namespace forms
