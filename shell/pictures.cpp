// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <QImageReader>

namespace forms {

QImage LoadPicture(const QString& resource) {
  if (resource.isEmpty()) return {};
  QImageReader reader(resource);
  QImage chosen;
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (image.isNull()) continue;
    if (chosen.isNull() || image.size() == QSize(32, 32)) chosen = image;
    if (image.size() == QSize(32, 32)) break;
  }
  if (chosen.hasAlphaChannel()) return chosen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return chosen.convertToFormat(QImage::Format_RGB32);
}

QIcon LoadIcon(const QString& resource) {
  QIcon icon;
  if (resource.isEmpty()) return icon;
  QImageReader reader(resource);
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace forms
