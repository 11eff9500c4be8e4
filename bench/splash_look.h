// SPDX-License-Identifier: MIT
// What the splash shows, in pixels of its 429 x 255 client area: where the floor window
// draws its parts and where the screen watcher looks for them.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace bench::splash {

constexpr QSize kSize(429, 255);
constexpr QColor kBackColor(0, 0, 192);      // the plain back colour, before the gradient
constexpr QColor kGradientLeft(20, 20, 90);  // the first and last pixel columns
constexpr QColor kGradientRight(20, 140, 240);
constexpr QColor kFrameBack(128, 128, 255);  // the frame and its labels
constexpr QColor kLaunchFace(255, 0, 0);

constexpr QRect kFrame(114, 75, 201, 105);
constexpr QRect kButton(320, 208, 89, 33);
// A point of the button's face clear of its edges, focus marks and caption.
constexpr QPoint kLaunchFacePoint(326, 214);

struct Caption {
  QRect rect;  // the label, or the button's face for its caption
  const char* text;
  int pixelSize;
  bool bold;
};
constexpr std::array<Caption, 4> kCaptions{{
    {QRect(130, 91, 169, 25), "Arlen Vostrick", 24, false},
    {QRect(130, 123, 177, 25), "QVAN 2730: Section 601", 16, false},
    {QRect(154, 147, 153, 17), "March 25th, 1999", 16, false},
    {QRect(330, 214, 69, 21), "Launch!", 16, true},
}};

// The colour of pixel column x: the last of its fifteen gradient lines (one a twip), each
// line's colour worked out as the splash does, in single precision, rounded half to even.
QColor GradientColumn(int x);

}  // namespace bench::splash
