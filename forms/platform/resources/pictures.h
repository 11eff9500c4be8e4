// SPDX-License-Identifier: MIT
// Built-in pictures: JPEG photographs and icons from the program's resources, each decoded
// the first time it is asked for and then kept: an icon serves the application, its
// windows and its controls, and decoding it is not free. QImage shares its pixels, so what
// callers keep costs nothing more.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <map>
#include <vector>

namespace forms {

class PictureCache {
 public:
  // The picture a control shows: for an icon its 32 x 32 image, as the desktop's standard
  // icon size; for anything else the image itself. An empty path gives a null image.
  QImage Picture(const QString& resource);
  // Every image of an icon, for window icons (the window system picks the size it needs).
  QIcon Icon(const QString& resource);

 private:
  const std::vector<QImage>& Decoded(const QString& resource);
  std::map<QString, std::vector<QImage>> decoded_;
};

}  // namespace forms
