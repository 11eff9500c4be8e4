// SPDX-License-Identifier: MIT
#include "surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "twips.h"

namespace forms {

bool Surface::Resize(const QSize& logical, double ratio) {
  const QSize device = (QSizeF(logical) * ratio).toSize();
  if (image_.size() == device && image_.devicePixelRatio() == ratio) return false;
  column_ = {};  // the new image gets its layers, the old one's lines go with it
  image_ = QImage(device, QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  return true;
}

const QImage& Surface::Image() const {
  WriteColumn();
  return image_;
}

QImage& Surface::Canvas() {
  WriteColumn();
  return image_;
}

void Surface::WriteColumn() const {
  if (column_.x < 0) return;
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = column_.top; y <= column_.bottom; ++y)
    reinterpret_cast<QRgb*>(bits + y * stride)[column_.x] = column_.rgb;
  column_ = {};
}

QRect Surface::Line(double x1, double y1, double x2, double y2, QRgb rgb) {
  const double ratio = Ratio();
  int ax = TwipsToDevicePixel(x1, ratio), ay = TwipsToDevicePixel(y1, ratio);
  const int bx = TwipsToDevicePixel(x2, ratio), by = TwipsToDevicePixel(y2, ratio);
  const int w = image_.width(), h = image_.height();
  const QRect touched(QPoint(TwipsToPixel(std::min(x1, x2)), TwipsToPixel(std::min(y1, y2))),
                      QPoint(TwipsToPixel(std::max(x1, x2)), TwipsToPixel(std::max(y1, y2))));
  if (ax == bx) {
    // Upright lines, the common case, go down one column; see PendingColumn.
    const int top = std::max(0, std::min(ay, by)), bottom = std::min(h - 1, std::max(ay, by));
    if (ax < 0 || ax >= w || top > bottom) {
      WriteColumn();
    } else if (column_.x == ax && column_.top == top && column_.bottom == bottom) {
      column_.rgb = rgb;
      return {};  // the same pixels as the line before, which asked for them to be shown
    } else {
      WriteColumn();
      column_ = {ax, top, bottom, rgb};
    }
    return touched;
  }
  WriteColumn();
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  // Bresenham, both end points included.
  const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
  const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (ax >= 0 && ay >= 0 && ax < w && ay < h) reinterpret_cast<QRgb*>(bits + ay * stride)[ax] = rgb;
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, ax += sx;
    if (e2 <= dx) err += dx, ay += sy;
  }
  return touched;
}

namespace {

// Arcs are drawn as polylines through points on a fixed grid of angles, so that an arc
// drawn over part of an earlier circle lands on exactly the same pixels.
constexpr int kArcSteps = 720;
constexpr double kArcStep = 2 * std::numbers::pi / kArcSteps;

std::vector<QPointF> ArcPoints(const QPointF& centre, double r, double start, double sweep) {
  auto at = [&](double angle) {
    return QPointF(centre.x() + r * std::cos(angle), centre.y() - r * std::sin(angle));
  };
  auto onGrid = [&](long k) { return at(static_cast<double>(k % kArcSteps) * kArcStep); };
  std::vector<QPointF> points;
  const double end = start + sweep;
  const long first = static_cast<long>(std::floor(start / kArcStep + 1e-9));
  points.push_back(std::fabs(first * kArcStep - start) < 1e-9 ? onGrid(first) : at(start));
  for (long k = first + 1; k * kArcStep < end - 1e-9; ++k) points.push_back(onGrid(k));
  const long last = std::lround(end / kArcStep);
  points.push_back(std::fabs(last * kArcStep - end) < 1e-9 ? onGrid(last) : at(end));
  return points;
}

}  // namespace

QRect Surface::Circle(double x, double y, double radius, const CircleFigure& figure, const QColor& outline,
                      const QBrush& fill) {
  const QPointF centre(TwipsToPixelF(x), TwipsToPixelF(y));
  const double r = TwipsToPixelF(radius);
  const std::vector<QPointF> arc = ArcPoints(centre, r, figure.startAngle, figure.sweep);

  QPainter p(&Canvas());
  p.setRenderHint(QPainter::Antialiasing, false);
  if (figure.Filled()) {
    std::vector<QPointF> area;
    if (!figure.fullCircle) area.push_back(centre);  // a pie runs out along both radius lines
    area.insert(area.end(), arc.begin(), arc.end());
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(area.data(), static_cast<int>(area.size()));
  }
  // The outline is drawn the same way for open and closed figures, so that an arc drawn
  // over an earlier figure's outline lands on the same pixels.
  p.setPen(QPen(outline, 0));  // cosmetic: one device pixel
  p.drawPolyline(arc.data(), static_cast<int>(arc.size()));
  if (figure.startRadius) p.drawLine(centre, arc.front());
  if (figure.endRadius) p.drawLine(centre, arc.back());
  return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r).toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace forms
