// SPDX-License-Identifier: MIT
#include "jpeg_form.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>
#include <string>

namespace make_assets {
namespace {

// Encodes an image as a JPEG in memory and holds the result to one fixed form. EncodeBaselineJpeg
// lets Qt write the bytes, ClearJfifDensity overwrites the density fields in place, and
// CheckBaselineFrame then reads the segments and throws on another kind of frame. ClearJfifDensity
// goes first and verifies the start-of-image marker, which CheckBaselineFrame skips unread.
int ByteAt(const QByteArray& b, qsizetype i) { return static_cast<unsigned char>(b.at(i)); }

// High byte first, as JPEG stores its numbers: 0x01, 0x10 is 272.
int Be16(const QByteArray& b, qsizetype i) { return ByteAt(b, i) << 8 | ByteAt(b, i + 1); }

// Walks the marker segments up to the first scan and checks the frame is baseline,
// 8-bit, 3 components.
void CheckBaselineFrame(const QByteArray& jpeg) {
  qsizetype at = 2;
  bool sawBaseline = false;
  while (at + 4 <= jpeg.size()) {
    if (ByteAt(jpeg, at) != 0xff)
      throw std::runtime_error("JPEG: marker expected at byte " + std::to_string(at));
    const int marker = ByteAt(jpeg, at + 1);
    const int length = Be16(jpeg, at + 2);
    // C4, C8 and CC lie inside the range of frame markers but do not start a frame, so they pass.
    if (marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
      throw std::runtime_error("JPEG: frame is not baseline");
    if (marker == 0xc0) {
      // After the length come precision (1 byte), height and width (2 each), then the component
      // count at offset 9.
      if (at + 10 > jpeg.size() || ByteAt(jpeg, at + 4) != 8 || ByteAt(jpeg, at + 9) != 3)
        throw std::runtime_error("JPEG: frame is not 8-bit with 3 components");
      sawBaseline = true;
    }
    // Compressed data follows the scan header and has no segment lengths to step by.
    if (marker == 0xda) break;
    // The length includes its own two bytes but not the marker: a 16-byte APP0 at 2 leads to 20.
    at += 2 + length;
  }
  if (!sawBaseline) throw std::runtime_error("JPEG: no baseline frame");
}

}  // namespace

void ClearJfifDensity(QByteArray& jpeg) {
  // FF D8, then FF E0 <length 16> "JFIF\0" <version 2> <units> <Xdensity 2> <Ydensity 2> ...
  static const char jfif[] = {'J', 'F', 'I', 'F', '\0'};
  // The size test comes first, so the reads here and the writes up to byte 17 stay in bounds.
  if (jpeg.size() < 20 || ByteAt(jpeg, 0) != 0xff || ByteAt(jpeg, 1) != 0xd8 || ByteAt(jpeg, 2) != 0xff ||
      ByteAt(jpeg, 3) != 0xe0 || jpeg.mid(6, 5) != QByteArray(jfif, 5))
    throw std::runtime_error("JPEG: no JFIF APP0 segment after the start-of-image marker");
  jpeg[13] = 0;  // units: none, only the aspect ratio
  jpeg[14] = 0;  // X density 1
  jpeg[15] = 1;
  jpeg[16] = 0;  // Y density 1
  jpeg[17] = 1;
}

QByteArray EncodeBaselineJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  // A progressive frame would be refused by CheckBaselineFrame.
  writer.setProgressiveScanWrite(false);
  writer.setOptimizedWrite(false);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
    throw std::runtime_error("JPEG: " + writer.errorString().toStdString());
  buffer.close();
  ClearJfifDensity(bytes);
  CheckBaselineFrame(bytes);
  return bytes;
}

}  // namespace make_assets
