// SPDX-License-Identifier: MIT
// The colours the tests look for on the screen, by what they are, in one table.
#pragma once

#include "color.h"

inline constexpr forms::ColorValue kBlack = forms::RGB(0, 0, 0);
inline constexpr forms::ColorValue kDarkRed = forms::RGB(128, 0, 0);  // the dial's fill, palette colour 4
inline constexpr forms::ColorValue kPureRed =
    forms::RGB(255, 0, 0);  // the count from 2 on, the Launch! button
inline constexpr forms::ColorValue kDarkBlue = forms::RGB(0, 0, 192);        // the splash's back colour
inline constexpr forms::ColorValue kPanelBlue = forms::RGB(128, 128, 255);   // the splash's panel
inline constexpr forms::ColorValue kCountGreen = forms::RGB(192, 255, 192);  // the count's frame
