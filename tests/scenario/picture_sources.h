// SPDX-License-Identifier: MIT
// The built-in pictures as their text sources in assets/src draw them, read here as one
// reads them by eye: a palette of characters (palette16.txt, then the map's own colours)
// and one character a pixel, row by row. What a window ought to show and the icon it ought
// to carry come from these, apart from the icon files and the code that decodes them.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <set>
#include <utility>

#include <string>
#include <vector>

// One image of a map file: its size and bits per pixel, and its pixels, see-through
// ones transparent black (as premultiplied pixels compare).
struct SourceImage {
  int bits = 0;
  QImage image;
};

inline std::string Hex(QRgb argb) { return QString::number(argb, 16).rightJustified(8, '0').toStdString(); }

// Two pictures alike, pixel for pixel; else the first pixel that differs.
inline ::testing::AssertionResult SameImage(const QImage& shown, const QImage& expected) {
  if (shown.size() != expected.size())
    return ::testing::AssertionFailure() << "size " << shown.width() << " x " << shown.height() << ", not "
                                         << expected.width() << " x " << expected.height();
  const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is #" << Hex(a.pixel(x, y))
                                             << ", not #" << Hex(b.pixel(x, y));
  return ::testing::AssertionSuccess();
}

inline QStringList SourceLines(const QString& file) {
  QFile source(QStringLiteral(TALVOR_PICTURE_SOURCES "/") + file);
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(source.readAll()).split('\n');
}

// Every image the map file draws, in its order, on the 16 standard colours and its own.
inline std::vector<SourceImage> SourceImages(const QString& file) {
  std::map<QChar, QRgb> colours;
  std::vector<SourceImage> images;
  const QStringList lines = SourceLines("palette16.txt") + SourceLines(file);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList words = lines[i].section('#', 0, 0).split(' ', Qt::SkipEmptyParts);
    if (words.size() >= 5 && words[0] == "colour")
      colours[words[1][0]] = qRgb(words[2].toInt(), words[3].toInt(), words[4].toInt());
    if (words.size() != 4 || words[0] != "image") continue;
    const int width = words[1].toInt(), height = words[2].toInt();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < height && i + 1 + y < lines.size(); ++y)
      for (int x = 0; x < width && x < lines[i + 1 + y].size(); ++x)
        if (const auto c = colours.find(lines[i + 1 + y][x]); c != colours.end())
          image.setPixel(x, y, c->second);
    images.push_back({words[3].toInt(), image});
    i += height;
  }
  return images;
}

// The map file's image of one size; where it draws that size at two depths, the finer.
inline QImage SourceImageOf(const QString& file, QSize size) {
  SourceImage best;
  for (const SourceImage& image : SourceImages(file))
    if (image.image.size() == size && image.bits > best.bits) best = image;
  return best.image;
}

// A window icon offers every size its source draws, no other, each as the source draws it.
inline void ExpectIconShowsSource(const QIcon& icon, const QString& file) {
  SCOPED_TRACE(file.toStdString());
  std::set<std::pair<int, int>> sourceSizes, iconSizes;
  for (const SourceImage& image : SourceImages(file))
    sourceSizes.insert({image.image.width(), image.image.height()});
  for (const QSize& size : icon.availableSizes()) iconSizes.insert({size.width(), size.height()});
  ASSERT_FALSE(sourceSizes.empty()) << "the source draws nothing";
  EXPECT_EQ(iconSizes, sourceSizes);
  for (const auto& [width, height] : sourceSizes) {
    const QSize size(width, height);
    EXPECT_TRUE(SameImage(icon.pixmap(size, 1.0).toImage(), SourceImageOf(file, size)))
        << width << " x " << height;
  }
}
