// SPDX-License-Identifier: MIT
// Twips are 1/15 pixel at 96 dpi; window code speaks only twips, and this is the one
// place they become pixels. Qt's device pixel ratio takes care of high-DPI screens.
#pragma once

#include <QRect>
#include <cmath>

namespace forms {

inline constexpr double kTwipsPerPixel = 15.0;

// The pixel that contains a twip coordinate (rounded down, also for negative values).
inline int TwipsToPixel(double twips) { return static_cast<int>(std::floor(twips / kTwipsPerPixel)); }

// The same at a finer resolution: device pixels at a device pixel ratio.
inline int TwipsToDevicePixel(double twips, double ratio) {
  return static_cast<int>(std::floor(twips * ratio / kTwipsPerPixel));
}

// Logical pixels of a twip coordinate, unrounded (for figures drawn at sub-pixel precision).
inline double TwipsToPixelF(double twips) { return twips / kTwipsPerPixel; }

inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// A rectangle in twips covers the pixels from the one holding its top-left corner up to,
// not including, the one holding its bottom-right corner.
inline QRect TwipsRectToPixels(double left, double top, double width, double height) {
  const int x0 = TwipsToPixel(left), y0 = TwipsToPixel(top);
  return QRect(x0, y0, TwipsToPixel(left + width) - x0, TwipsToPixel(top + height) - y0);
}

// The number of whole pixels needed to show an extent in twips.
inline int TwipsExtentToPixels(double twips) {
  return static_cast<int>(std::ceil(twips / kTwipsPerPixel - 1e-9));
}

}  // namespace forms
