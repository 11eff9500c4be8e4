// SPDX-License-Identifier: MIT
// A small Windows .ico encoder for palette images (Qt's own ICO writer only writes
// 32-bit images).
//
// The file is an ICONDIR (reserved 0, type 1, count), one 16-byte ICONDIRENTRY per
// image, then each image as a headerless BMP: a BITMAPINFOHEADER whose height is
// doubled to cover the AND mask, the palette as RGBQUADs, the XOR (colour) rows and the
// 1-bit AND (transparency) rows, both bottom-up and padded to 4 bytes.
#pragma once

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace make_assets {

struct IcoImage {
  int width = 0;                      // 1..256
  int height = 0;                     // 1..256
  int bitsPerPixel = 4;               // 4 or 8
  std::vector<QRgb> palette;          // exactly 1 << bitsPerPixel entries
  std::vector<std::uint8_t> indices;  // width * height, rows top-down
  std::vector<bool> transparent;      // width * height; a set pixel gets mask 1, index 0
};

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to a multiple of 4.
int BmpRowBytes(int width, int bitsPerPixel);

// Encodes the images in the given order. Throws std::invalid_argument on bad input.
QByteArray EncodeIco(const std::vector<IcoImage>& images);

}  // namespace make_assets
