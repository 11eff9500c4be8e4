// SPDX-License-Identifier: MIT
// The classic look's colours and its two-pixel 3D edge, shared by frames and buttons.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace forms {

inline constexpr QColor kHighlight(255, 255, 255);
inline constexpr QColor kLight(227, 227, 227);
inline constexpr QColor kShadow(128, 128, 128);
inline constexpr QColor kDarkShadow(0, 0, 0);

// A two-pixel 3D edge, raised (light top-left) or sunken (dark top-left).
void DrawEdge(QPainter& p, QRect r, bool raised);

}  // namespace forms
