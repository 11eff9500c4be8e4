// SPDX-License-Identifier: MIT
// A window's client area as an image in device pixels, and the rasteriser that draws
// lines and circles onto it with a 1-pixel solid pen and no antialiasing.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRect>

#include "circle_geometry.h"

namespace forms {

class Surface {
 public:
  bool IsNull() const { return image_.isNull(); }
  double Ratio() const { return image_.devicePixelRatio(); }
  // Makes a fresh image for a client area of `logical` pixels at `ratio` device pixels
  // each; true when it was remade (and so holds nothing yet).
  bool Resize(const QSize& logical, double ratio);
  // The image with every line drawn so far written into it.
  const QImage& Image() const;
  // The image to paint on with a QPainter.
  QImage& Canvas();

  // Both return the logical pixels to show again (none when a line only recolours the
  // pending column). Coordinates are twips.
  QRect Line(double x1, double y1, double x2, double y2, QRgb rgb);
  QRect Circle(double x, double y, double radius, const CircleFigure& figure, const QColor& outline,
               const QBrush& fill);

 private:
  void WriteColumn() const;

  mutable QImage image_;
  // The last upright line drawn, not yet written: a line drawn over exactly the same
  // pixels replaces it, so a run of lines on one pixel column costs one column's writes.
  struct PendingColumn {
    int x = -1, top = 0, bottom = -1;
    QRgb rgb = 0;
  };
  mutable PendingColumn column_;
};

}  // namespace forms
