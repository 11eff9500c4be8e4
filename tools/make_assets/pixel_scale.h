// SPDX-License-Identifier: MIT
// Larger, smooth versions of a pixel-map image, for icon sizes a map does not hold.
//
// The image is first doubled with Scale2x (EPX) as often as asked: every pixel becomes
// four, and a corner takes a neighbour's colour where two neighbours of one colour meet
// there, so diagonal edges stay diagonal instead of turning into steps. Then each 3x3
// block is averaged into one pixel (with alpha weighting), which anti-aliases the edges.
// 48 pixels doubled twice and divided by three give 64; three and four times, 128 and
// 256. Only palette indices are compared, so the result is the same bytes everywhere.
#pragma once

#include "pixel_map.h"

#include <QImage>

namespace make_assets {

// The image as 32-bit ARGB, its see-through pixels transparent.
QImage ToArgb(const PixelMap& map, const PixelImage& image);

// The image doubled `doublings` times with Scale2x; see-through pixels count as one
// colour of their own. The result keeps the depth and the indices of `image`.
PixelImage Scale2x(const PixelImage& image, int doublings);

// Every `factor` x `factor` block of `image` averaged into one pixel; colours are
// weighted by their alpha, so see-through pixels add no colour at the edges.
QImage AverageBlocks(const QImage& image, int factor);

// `image` (whose width is 48, 96, ...) drawn at `size` pixels: doubled until it is three
// times `size`, then averaged in 3x3 blocks. Throws SourceError when `size` * 3 is not
// the image's width times a power of two.
QImage Enlarged(const PixelMap& map, const PixelImage& image, int size);

}  // namespace make_assets
