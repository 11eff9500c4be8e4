// SPDX-License-Identifier: MIT
// The built-in pictures decoded straight from their resource files, apart from the
// program's own loading: what a window ought to show and the icon it ought to carry.
#pragma once

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <set>
#include <utility>
#include <vector>

// Every image of a file, in file order. Premultiplied, so that images compare equal
// whatever colour a see-through pixel happens to hold.
inline std::vector<QImage> FileImages(const QString& resource) {
  std::vector<QImage> images;
  QImageReader reader(resource);
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  return images;
}

inline int DistinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

// A file's image of one size; where two depths share a size, the one with more colours.
inline QImage FileImage(const QString& resource, QSize size) {
  QImage best;
  for (const QImage& image : FileImages(resource))
    if (image.size() == size && (best.isNull() || DistinctColours(image) > DistinctColours(best)))
      best = image;
  return best;
}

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

// A window icon offers every size its file holds, no other, each as the file has it.
inline void ExpectIconShowsFile(const QIcon& icon, const QString& resource) {
  SCOPED_TRACE(resource.toStdString());
  std::set<std::pair<int, int>> fileSizes, iconSizes;
  for (const QImage& image : FileImages(resource)) fileSizes.insert({image.width(), image.height()});
  for (const QSize& size : icon.availableSizes()) iconSizes.insert({size.width(), size.height()});
  ASSERT_FALSE(fileSizes.empty()) << "the file decodes to nothing";
  EXPECT_EQ(iconSizes, fileSizes);
  for (const auto& [width, height] : fileSizes) {
    const QSize size(width, height);
    EXPECT_TRUE(SameImage(icon.pixmap(size, 1.0).toImage(), FileImage(resource, size)))
        << width << " x " << height;
  }
}
