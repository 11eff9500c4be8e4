// SPDX-License-Identifier: MIT
#include "ico_writer.h"

#include <stdexcept>
#include <string>

namespace make_assets {
namespace {

// Turns palette images into the bytes of a Windows icon, built in memory. EncodeIco checks and
// encodes the images before it writes the directory, because a directory entry needs the byte size
// of its bitmap and an offset that depends on the sizes before it. Multi-byte numbers go through
// Put16 and Put32, which append the low byte first. Bad input ends in an exception, so a caller
// gets a complete icon or nothing.
void Put16(QByteArray& out, std::uint16_t v) {
  out.append(char(v & 0xff));
  out.append(char(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((v >> shift) & 0xff));
}

// EncodeBitmap indexes pixels without checks of its own, so this has to run first. Testing the
// sides before multiplying them keeps negative sizes out of the casts and the product at 65536 or
// less.
void Check(const IcoImage& image) {
  if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256)
    throw std::invalid_argument("icon images are 1 to 256 pixels on a side");
  if (image.bitsPerPixel != 4 && image.bitsPerPixel != 8)
    throw std::invalid_argument("only 4- and 8-bit icon images are written");
  const std::size_t pixels = std::size_t(image.width) * image.height;
  if (image.indices.size() != pixels || image.transparent.size() != pixels)
    throw std::invalid_argument("pixel count does not match the image size");
  if (image.palette.size() != (std::size_t(1) << image.bitsPerPixel))
    throw std::invalid_argument("palette must have " + std::to_string(1 << image.bitsPerPixel) + " entries");
  // An index of 16 or more in a 4-bit image would spill into the neighbouring pixel's half of the
  // byte.
  for (std::uint8_t index : image.indices)
    if (index >= image.palette.size()) throw std::invalid_argument("pixel index beyond the palette");
}

// The image as stored after its directory entry: header, palette, XOR rows, AND rows.
QByteArray EncodeBitmap(const IcoImage& image) {
  const int xorRow = BmpRowBytes(image.width, image.bitsPerPixel);
  const int andRow = BmpRowBytes(image.width, 1);
  // Counts both sets of rows but not header or palette: 32 x 32 at 4 bits gives (16 + 4) * 32 =
  // 640.
  const std::uint32_t imageBytes = std::uint32_t((xorRow + andRow) * image.height);

  QByteArray out;
  Put32(out, 40);                                 // biSize
  Put32(out, std::uint32_t(image.width));         // biWidth
  Put32(out, std::uint32_t(image.height * 2));    // biHeight: XOR rows plus AND rows
  Put16(out, 1);                                  // biPlanes
  Put16(out, std::uint16_t(image.bitsPerPixel));  // biBitCount
  Put32(out, 0);                                  // biCompression: BI_RGB
  Put32(out, imageBytes);                         // biSizeImage
  Put32(out, 0);                                  // biXPelsPerMeter
  Put32(out, 0);                                  // biYPelsPerMeter
  Put32(out, 0);                                  // biClrUsed: the full palette
  Put32(out, 0);                                  // biClrImportant

  for (QRgb c : image.palette) {  // RGBQUAD: blue, green, red, reserved
    out.append(char(qBlue(c)));
    out.append(char(qGreen(c)));
    out.append(char(qRed(c)));
    out.append(char(0));
  }

  for (int y = image.height - 1; y >= 0; --y) {  // XOR rows, bottom-up
    // Zero filling also supplies the padding bytes at the end of the row.
    QByteArray row(xorRow, '\0');
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = std::size_t(y) * image.width + x;
      // The XOR colour is combined with the screen where the mask is 1, so see-through pixels
      // share one fixed index, whatever the input held there.
      const std::uint8_t index = image.transparent[at] ? 0 : image.indices[at];
      if (image.bitsPerPixel == 8)
        row[x] = char(index);
      else if (x % 2 == 0)
        row[x / 2] = char(index << 4);
      else
        row[x / 2] = char(row[x / 2] | index);
    }
    out.append(row);
  }

  for (int y = image.height - 1; y >= 0; --y) {  // AND rows, bottom-up, 1 = see-through
    QByteArray row(andRow, '\0');
    for (int x = 0; x < image.width; ++x)
      if (image.transparent[std::size_t(y) * image.width + x])
        row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}

}  // namespace

// Rounds up to whole 32-bit words: 10 pixels at 4 bits are 40 bits, which take 2 words or 8 bytes.
int BmpRowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

QByteArray EncodeIco(const std::vector<IcoImage>& images) {
  if (images.empty() || images.size() > 0xffff)
    throw std::invalid_argument("an icon holds 1 to 65535 images");
  std::vector<QByteArray> bitmaps;
  for (const IcoImage& image : images) {
    Check(image);
    bitmaps.push_back(EncodeBitmap(image));
  }

  QByteArray out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // type: icon
  Put16(out, std::uint16_t(images.size()));
  // The first bitmap follows the 6-byte header and the 16-byte entries, so with two images it
  // starts at 38.
  std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IcoImage& image = images[i];
    // The field is one byte wide, so 256 is stored as 0.
    out.append(char(image.width == 256 ? 0 : image.width));
    out.append(char(image.height == 256 ? 0 : image.height));
    out.append(char(image.bitsPerPixel == 4 ? 16 : 0));  // colour count; 0 means 256 or more
    out.append(char(0));                                 // reserved
    Put16(out, 1);                                       // planes
    Put16(out, std::uint16_t(image.bitsPerPixel));
    Put32(out, std::uint32_t(bitmaps[i].size()));
    Put32(out, offset);
    // Offsets assume the bitmaps are appended in this same order with no gaps.
    offset += std::uint32_t(bitmaps[i].size());
  }
  for (const QByteArray& bitmap : bitmaps) out.append(bitmap);
  return out;
}

}  // namespace make_assets
