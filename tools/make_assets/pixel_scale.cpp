// SPDX-License-Identifier: MIT
#include "pixel_scale.h"

#include <algorithm>
#include <string>

namespace make_assets {

namespace {

// A pixel as Scale2x compares it: its palette index, or -1 where it is see-through.
int ValueAt(const PixelImage& image, int x, int y) {
  // Clamping repeats the border pixel past the edge, so x = -1 reads column 0 and a pixel at the
  // rim counts as its own missing neighbour.
  x = std::clamp(x, 0, image.width - 1);
  y = std::clamp(y, 0, image.height - 1);
  return image.IsTransparent(x, y) ? -1 : image.Index(x, y);
}

// Works on indices with -1 for see-through, so a transparent pixel never compares equal to one of
// palette index 0.
PixelImage Doubled(const PixelImage& in) {
  PixelImage out;
  out.width = in.width * 2;
  out.height = in.height * 2;
  out.bitsPerPixel = in.bitsPerPixel;
  out.indices.assign(std::size_t(out.width) * out.height, 0);
  out.transparent.assign(std::size_t(out.width) * out.height, false);
  auto put = [&out](int x, int y, int value) {
    const std::size_t at = std::size_t(y) * out.width + x;
    // Index 0 is also a real colour, so the flag alone tells a see-through pixel from one drawn in
    // it.
    out.transparent[at] = value < 0;
    out.indices[at] = value < 0 ? 0 : std::uint8_t(value);
  };
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      const int p = ValueAt(in, x, y);
      const int up = ValueAt(in, x, y - 1);
      const int right = ValueAt(in, x + 1, y);
      const int left = ValueAt(in, x - 1, y);
      const int down = ValueAt(in, x, y + 1);
      // The two inequalities keep flat areas and straight lines as they are. With up = left = 5
      // and p = right = down = 0, only this corner becomes 5; the other three stay 0.
      put(2 * x, 2 * y, (left == up && left != down && up != right) ? up : p);
      put(2 * x + 1, 2 * y, (up == right && up != left && right != down) ? right : p);
      put(2 * x, 2 * y + 1, (down == left && down != right && left != up) ? left : p);
      put(2 * x + 1, 2 * y + 1, (right == down && right != up && down != left) ? down : p);
    }
  }
  return out;
}

}  // namespace

QImage ToArgb(const PixelMap& map, const PixelImage& image) {
  const std::vector<QRgb> palette = map.PaletteFor(image.bitsPerPixel);
  // A new QImage holds undefined pixels; the loop sets each one, see-through ones included.
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      out.setPixel(x, y, image.IsTransparent(x, y) ? qRgba(0, 0, 0, 0) : palette[image.Index(x, y)]);
  return out;
}

PixelImage Scale2x(const PixelImage& image, int doublings) {
  PixelImage out = image;
  // Each pass compares the pixels of the pass before, and 0 doublings gives a plain copy.
  for (int i = 0; i < doublings; ++i) out = Doubled(out);
  return out;
}

QImage AverageBlocks(const QImage& image, int factor) {
  const QImage in = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(in.width() / factor, in.height() / factor, QImage::Format_ARGB32);
  const int area = factor * factor;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      int alpha = 0, red = 0, green = 0, blue = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const QRgb c = in.pixel(x * factor + dx, y * factor + dy);
          alpha += qAlpha(c);
          red += qRed(c) * qAlpha(c);
          green += qGreen(c) * qAlpha(c);
          blue += qBlue(c) * qAlpha(c);
        }
      }
      // Rounded integer division: the same bytes on every machine.
      auto mean = [alpha](int sum) { return alpha == 0 ? 0 : (sum + alpha / 2) / alpha; };
      // Three opaque pixels of red 200 among nine give alpha 765 and red 153000: the mean stays
      // 200 and the alpha becomes (765 + 4) / 9 = 85.
      out.setPixel(x, y, qRgba(mean(red), mean(green), mean(blue), (alpha + area / 2) / area));
    }
  }
  return out;
}

QImage Enlarged(const PixelMap& map, const PixelImage& image, int size) {
  int doublings = 0;
  int width = image.width;
  while (width < size * 3) {
    width *= 2;
    ++doublings;
  }
  // The loop can overshoot: 48 pixels asked for 100 run 96, 192, 384 and miss 300. An image
  // already wider than three times the size ends here too, with no doubling done.
  if (width != size * 3)
    throw SourceError("a " + std::to_string(image.width) + "-pixel image cannot be enlarged to " +
                      std::to_string(size));
  return AverageBlocks(ToArgb(map, Scale2x(image, doublings)), 3);
}

}  // namespace make_assets
