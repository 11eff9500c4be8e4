// SPDX-License-Identifier: MIT
// Icon pixel maps: the readable text form every icon in assets/ is drawn in.
//
// A map file holds colour lines and images:
//
//   # a comment runs to the end of its line
//   transparent .               the character of see-through pixels
//   colour K 0 0 0 black        a character, its red, green and blue, and a name
//   image 32 32 4               width, height, bits per pixel (4 or 8),
//   ..KK..                      followed by `height` rows of `width` characters
//
// Colours take palette indices in the order they are declared, starting at 0. The
// shared 16-colour legend (palette16.txt) is read first, so every map starts with the
// standard Windows colours at 0..15; a map may declare more colours after them, which
// only its 8-bit images may use.
#pragma once

#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace make_assets {

// A problem in a source file, with the file name and line it was found at.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The colours a map may draw with: characters to palette indices, and the palette.
struct Legend {
  char transparent = '\0';
  std::map<char, int> indexOf;  // character -> palette index
  std::vector<QRgb> colours;    // palette, in index order
  std::vector<std::string> names;
};

// One image of an icon: a palette index per pixel, rows top-down, and a see-through flag.
struct PixelImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::vector<std::uint8_t> indices;  // width * height, 0 where transparent
  std::vector<bool> transparent;      // width * height

  std::uint8_t Index(int x, int y) const { return indices[std::size_t(y) * width + x]; }
  bool IsTransparent(int x, int y) const { return transparent[std::size_t(y) * width + x]; }
};

struct PixelMap {
  Legend legend;                   // the shared legend plus the map's own colours
  std::vector<PixelImage> images;  // in file order

  // The palette an image of the given depth stores: 16 entries for 4 bits, 256 for 8
  // (the legend's colours first, the rest black).
  std::vector<QRgb> PaletteFor(int bitsPerPixel) const;
};

// Reads legend lines (colour / transparent) from `text`; `fileName` is for messages.
Legend ParseLegend(const std::string& text, const std::string& fileName, Legend start = {});

// Reads a whole map file on top of the shared legend.
PixelMap ParsePixelMap(const std::string& text, const std::string& fileName, const Legend& shared);

// Reads a file into a string; throws SourceError when it cannot.
std::string ReadTextFile(const QString& path);

}  // namespace make_assets
