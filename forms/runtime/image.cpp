// SPDX-License-Identifier: MIT
#include "image.h"

#include <QImage>
#include <QPainter>

#include "control_access.h"
#include "twips.h"

namespace forms {

// Keeps the place in twips and loads the picture once, at construction. The setters hand their
// assignment to Change as a lambda, and Paint works from Bounds, which converts to pixels afresh
// on each call.
Image::Image(ControlHost& host, const ControlLayout& layout)
    : WindowlessItem(host, layout),
      left_(layout.left),
      top_(layout.top),
      width_(layout.width),
      height_(layout.height),
      stretch_(layout.stretch),
      picture_(std::make_unique<const QImage>(ControlAccess::LoadPicture(host, layout.picture))) {
  visible_ = layout.visible;
}

Image::~Image() = default;

void Image::Left(double v) {
  Change([&] { left_ = v; });
}
void Image::Top(double v) {
  Change([&] { top_ = v; });
}
void Image::Width(double v) {
  Change([&] { width_ = v; });
}
void Image::Height(double v) {
  Change([&] { height_ = v; });
}

QRect Image::Bounds() const { return TwipsRectToPixels(left_, top_, width_, height_); }

void Image::Paint(QPainter& painter) const {
  const QRect r = Bounds();
  if (picture_->isNull() || r.isEmpty()) return;
  // Stretching scales width and height independently, so proportions can change: a 10 by 10
  // picture in a 40 by 20 rectangle comes out twice as wide as high.
  if (stretch_) {
    painter.drawImage(r, *picture_);
  } else {
    // Unstretched, the picture keeps its size and the control clips it.
    painter.drawImage(r.topLeft(), *picture_, QRect(QPoint(0, 0), r.size()));
  }
}

}  // namespace forms
