// SPDX-License-Identifier: MIT
// Colour values as Qt's colours, for the layer's painting.
#pragma once

#include <QColor>

#include "color.h"

namespace forms {

inline QColor ToQColor(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline ColorValue FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace forms
