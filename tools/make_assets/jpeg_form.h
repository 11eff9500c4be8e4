// SPDX-License-Identifier: MIT
// Writing the backdrop as the plain JPEG the program ships: baseline (not progressive),
// 8-bit YCbCr with 3 components, and a JFIF header that stores no resolution
// (density units 0, aspect 1:1).
#pragma once

#include <QByteArray>
#include <QImage>

namespace make_assets {

// Sets the JFIF APP0 segment of `jpeg` to units 0, density 1:1 (Qt's writer always
// stores dots per inch there). Throws std::runtime_error if there is no JFIF APP0
// right after the start-of-image marker.
void ClearJfifDensity(QByteArray& jpeg);

// Encodes `image` (made opaque RGB first) as a baseline JPEG at `quality` and clears
// its density. Throws std::runtime_error when Qt's JPEG plugin fails or produces
// anything but a baseline 3-component 8-bit frame.
QByteArray EncodeBaselineJpeg(const QImage& image, int quality);

}  // namespace make_assets
