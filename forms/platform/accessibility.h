// SPDX-License-Identifier: MIT
// What assistive technology learns of the layer's widgets: roles for the widgets Qt does
// not know (a window, a label, a frame), and the pictures painted on a window's surface as
// images of their own. Names come from captions and from the layouts.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace forms {

// A caption as it is read: "&" marks the access key and "&&" stands for "&".
QString AccessibleText(const std::string& caption);

// Tells assistive technology that what it reads for the widget changed.
void AnnounceNameChange(QWidget* widget);

// Has Qt ask the layer for the accessible side of its widgets (once per process).
void InstallAccessibility();

}  // namespace forms
