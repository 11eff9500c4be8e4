// SPDX-License-Identifier: MIT
// Built-in pictures: JPEG photographs and icons from the program's resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace forms {

// The picture a control shows: for an icon its 32 x 32 image, as the desktop's standard
// icon size; for anything else the image itself. An empty path gives a null image.
QImage LoadPicture(const QString& resource);

// Every image of an icon, for window icons (the window system picks the size it needs).
QIcon LoadIcon(const QString& resource);

}  // namespace forms
