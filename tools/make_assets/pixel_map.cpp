// SPDX-License-Identifier: MIT
#include "pixel_map.h"

#include <QFile>

#include <sstream>

namespace make_assets {
namespace {

// Throws SourceError with the file and line in front, as in "fire.txt:12: ...". Being noreturn, it
// lets callers use a value right after the check that guards it.
[[noreturn]] void Fail(const std::string& fileName, int lineNo, const std::string& what) {
  throw SourceError(fileName + ":" + std::to_string(lineNo) + ": " + what);
}

// A '#' starts a comment wherever it stands, so '#' itself can never be declared as a legend
// character. Leading blanks stay; the callers' stream reads skip them.
std::string StripComment(const std::string& line) {
  const auto hash = line.find('#');
  std::string s = hash == std::string::npos ? line : line.substr(0, hash);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// Element i is line i + 1 of the file, blank lines included, which is what keeps the reported line
// numbers right. A '\r' before the newline stays on the line for the callers to remove.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Handles a `colour` or `transparent` line; returns false when the line is neither.
bool TakeLegendLine(Legend& legend, const std::string& line, const std::string& fileName, int lineNo) {
  std::istringstream words(line);
  std::string keyword;
  words >> keyword;
  if (keyword == "transparent") {
    std::string ch;
    words >> ch;
    if (ch.size() != 1) Fail(fileName, lineNo, "transparent takes one character");
    // The colour branch makes the same check the other way round, so a character has one meaning
    // whichever line comes first.
    if (legend.indexOf.count(ch[0])) Fail(fileName, lineNo, "character '" + ch + "' is already a colour");
    legend.transparent = ch[0];
    return true;
  }
  if (keyword != "colour") return false;
  std::string ch;
  int r = -1, g = -1, b = -1;
  words >> ch >> r >> g >> b;
  // Tested before the name is read, so a missing number is an error but a missing name just leaves
  // it empty.
  if (!words || ch.size() != 1) Fail(fileName, lineNo, "expected: colour <char> <red> <green> <blue> [name]");
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
    Fail(fileName, lineNo, "colour components run from 0 to 255");
  if (ch[0] == legend.transparent || legend.indexOf.count(ch[0]))
    Fail(fileName, lineNo, "character '" + ch + "' is declared twice");
  // Keeps the highest index at 255, so it fits the std::uint8_t that pixels are stored in.
  if (legend.colours.size() >= 256) Fail(fileName, lineNo, "more than 256 colours");
  std::string name;
  std::getline(words >> std::ws, name);
  // The index is the size before the push below. After a 16-colour shared legend, a map's first
  // own colour gets index 16.
  legend.indexOf[ch[0]] = int(legend.colours.size());
  legend.colours.push_back(qRgb(r, g, b));
  legend.names.push_back(name);
  return true;
}

}  // namespace

// Always returns 2^bitsPerPixel entries: 16 for 4 bits, 256 for 8. With 20 colours declared, the
// 4-bit palette drops the last four and the 8-bit one ends in 236 black entries.
std::vector<QRgb> PixelMap::PaletteFor(int bitsPerPixel) const {
  const std::size_t entries = std::size_t(1) << bitsPerPixel;
  std::vector<QRgb> palette(entries, qRgb(0, 0, 0));
  for (std::size_t i = 0; i < entries && i < legend.colours.size(); ++i) palette[i] = legend.colours[i];
  return palette;
}

// Works on its own copy of the legend passed in, adding to whatever that already holds.
Legend ParseLegend(const std::string& text, const std::string& fileName, Legend legend) {
  int lineNo = 0;
  for (const std::string& raw : SplitLines(text)) {
    ++lineNo;
    const std::string line = StripComment(raw);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!TakeLegendLine(legend, line, fileName, lineNo))
      Fail(fileName, lineNo, "a legend holds only colour and transparent lines");
  }
  return legend;
}

// Legend lines and images may alternate. A declaration counts from its line down, so an image can
// use only characters declared above it. Later colours are appended, so indices already stored
// stay valid.
PixelMap ParsePixelMap(const std::string& text, const std::string& fileName, const Legend& shared) {
  PixelMap map;
  map.legend = shared;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = int(i) + 1;
    const std::string line = StripComment(lines[i]);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (TakeLegendLine(map.legend, line, fileName, lineNo)) continue;
    std::istringstream words(line);
    std::string keyword;
    PixelImage image;
    words >> keyword >> image.width >> image.height >> image.bitsPerPixel;
    if (keyword != "image" || !words)
      Fail(fileName, lineNo, "expected: image <width> <height> <bits per pixel>");
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256)
      Fail(fileName, lineNo, "icon images are 1 to 256 pixels on a side");
    if (image.bitsPerPixel != 4 && image.bitsPerPixel != 8)
      Fail(fileName, lineNo, "icon images have 4 or 8 bits per pixel");
    if (map.legend.transparent == '\0') Fail(fileName, lineNo, "no transparent character declared");
    const int colourLimit = 1 << image.bitsPerPixel;
    image.indices.reserve(std::size_t(image.width) * image.height);
    for (int row = 0; row < image.height; ++row) {
      // Rows advance the outer loop's own index, so after the last row that loop goes on with the
      // line below the image.
      ++i;
      if (i >= lines.size()) Fail(fileName, lineNo, "image ends after " + std::to_string(row) + " rows");
      // Rows are taken raw, without StripComment: blanks count towards the width, and a blank line
      // inside an image is a row of the wrong length.
      std::string pixels = lines[i];
      while (!pixels.empty() && pixels.back() == '\r') pixels.pop_back();
      if (int(pixels.size()) != image.width)
        Fail(fileName, int(i) + 1,
             "row is " + std::to_string(pixels.size()) + " characters, not " + std::to_string(image.width));
      for (int x = 0; x < image.width; ++x) {
        const char c = pixels[std::size_t(x)];
        if (c == map.legend.transparent) {
          // Index 0 is only a filler here; the flag tells this pixel from one really drawn in
          // colour 0. Both vectors grow by one per pixel and so stay in step.
          image.indices.push_back(0);
          image.transparent.push_back(true);
          continue;
        }
        const auto found = map.legend.indexOf.find(c);
        if (found == map.legend.indexOf.end())
          Fail(fileName, int(i) + 1, std::string("character '") + c + "' is not in the legend");
        // In a 4-bit image the limit is 16, so index 15 passes and 16 fails.
        if (found->second >= colourLimit)
          Fail(fileName, int(i) + 1,
               std::string("colour '") + c + "' does not fit a " + std::to_string(image.bitsPerPixel) +
                   "-bit image");
        image.indices.push_back(std::uint8_t(found->second));
        image.transparent.push_back(false);
      }
    }
    map.images.push_back(std::move(image));
  }
  return map;
}

// Opened without QIODevice::Text, so the bytes arrive unchanged and any '\r' is left to the
// parsers.
std::string ReadTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw SourceError(path.toStdString() + ": cannot read: " + file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace make_assets
