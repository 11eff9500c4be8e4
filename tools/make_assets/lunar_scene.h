// SPDX-License-Identifier: MIT
// The lunar landing site behind the launch window, drawn with QPainter.
#pragma once

#include <QImage>

namespace make_assets {

inline constexpr int kBackdropWidth = 640;
inline constexpr int kBackdropHeight = 480;

// Draws the whole scene into a new 640 x 480 RGB image. The same build always draws
// the same pixels: all "randomness" comes from a fixed-seed generator.
QImage DrawLunarScene();

}  // namespace make_assets
