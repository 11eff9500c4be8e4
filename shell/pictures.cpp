// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <QImageReader>
#include <QPixmap>
#include <map>
#include <vector>

namespace forms {

namespace {

// Every image in a resource, decoded the first time it is asked for and then kept: an icon
// serves the application, its windows and its controls, and decoding it is not free.
// QImage shares its pixels, so what callers keep costs nothing more.
const std::vector<QImage>& Decoded(const QString& resource) {
  static std::map<QString, std::vector<QImage>> decoded;
  const auto found = decoded.find(resource);
  if (found != decoded.end()) return found->second;
  std::vector<QImage> images;
  QImageReader reader(resource);
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull()) images.push_back(std::move(image));
  }
  return decoded.emplace(resource, std::move(images)).first->second;
}

}  // namespace

QImage LoadPicture(const QString& resource) {
  if (resource.isEmpty()) return {};
  QImage chosen;
  for (const QImage& image : Decoded(resource)) {
    if (chosen.isNull() || image.size() == QSize(32, 32)) chosen = image;
    if (image.size() == QSize(32, 32)) break;
  }
  if (chosen.hasAlphaChannel()) return chosen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return chosen.convertToFormat(QImage::Format_RGB32);
}

QIcon LoadIcon(const QString& resource) {
  QIcon icon;
  if (resource.isEmpty()) return icon;
  for (const QImage& image : Decoded(resource)) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

}  // namespace forms
