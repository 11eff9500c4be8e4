// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <QImageReader>
#include <QPixmap>
#include <algorithm>

namespace forms {

// Decodes a resource's images once and keeps them by its name, for pictures and icons alike. One
// that yields no image is kept as an empty list, so it isn't read again.
const std::vector<QImage>& PictureCache::Decoded(const QString& resource) {
  const auto found = decoded_.find(resource);
  if (found != decoded_.end()) return found->second;
  std::vector<QImage> images;
  QImageReader reader(resource);
  // A reader that can't tell its count gives 0; one read is tried even so.
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull()) images.push_back(std::move(image));
  }
  return decoded_.emplace(resource, std::move(images)).first->second;
}

QImage PictureCache::Picture(const QString& resource) {
  if (resource.isEmpty()) return {};
  QImage chosen;
  for (const QImage& image : Decoded(resource)) {
    // The first image stands unless a 32x32 one follows: of 16, 32 and 48, the 32 is taken.
    if (chosen.isNull() || image.size() == QSize(32, 32)) chosen = image;
    if (image.size() == QSize(32, 32)) break;
  }
  if (chosen.hasAlphaChannel()) return chosen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return chosen.convertToFormat(QImage::Format_RGB32);
}

QIcon PictureCache::Icon(const QString& resource) {
  QIcon icon;
  if (resource.isEmpty()) return icon;
  for (const QImage& image : Decoded(resource)) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

}  // namespace forms
