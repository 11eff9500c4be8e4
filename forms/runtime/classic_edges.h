// SPDX-License-Identifier: MIT
// The classic look's colours and its two-pixel 3D edge, shared by frames and buttons.
#pragma once

#include <QColor>
#include <QRect>

#include "color.h"

class QPainter;

namespace forms {

inline constexpr QColor kHighlight(255, 255, 255);
inline constexpr QColor kLight(227, 227, 227);
inline constexpr QColor kShadow(128, 128, 128);
inline constexpr QColor kDarkShadow(0, 0, 0);
// A button's face, where its Style does not paint it in its BackColor: the colour a
// control has when its layout stores none.
inline constexpr QColor kButtonFace(RedOf(kDefaultBackColor), GreenOf(kDefaultBackColor),
                                    BlueOf(kDefaultBackColor));

// A two-pixel 3D edge, raised (light top-left) or sunken (dark top-left). Qt's
// qDrawWinPanel draws the raised one alike on a screen of pixel ratio 1 only: above it,
// its lines are one device pixel thin where these are a logical pixel wide, and its
// sunken edge and qDrawWinButton's put other colours in the rings.
void DrawEdge(QPainter& p, QRect r, bool raised);

}  // namespace forms
