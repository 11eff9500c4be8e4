// SPDX-License-Identifier: MIT
// The lunar landing site: black sky with a few stars and the half-lit Earth, grey
// cratered ground under a low sun from the left, the landing craft with the flag in
// front of it at the left, the surface vehicle at the right and an astronaut saluting
// in front of it. The launch pad (bottom centre) is kept open ground: the window draws
// the pad line, the spacecraft and its clouds there. Only x < 471, y < 458 is ever seen.
#include "lunar_scene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace make_assets {
namespace {

constexpr int W = kBackdropWidth;
constexpr int H = kBackdropHeight;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- randomness ----------

// xorshift32: small, fixed, and the same on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return double(Next() >> 8) / 16777216.0; }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint32_t state_;
};

std::uint32_t Hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

double Lattice(int x, int y, std::uint32_t seed) { return double(Hash2(x, y, seed) >> 8) / 16777216.0; }

// Smooth value noise in [0, 1).
double ValueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fbm(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + std::uint32_t(i) * 101u);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

// ---------------------------------------------------------------- helpers -------------

QColor Grey(int v, int alpha = 255) {
  v = std::clamp(v, 0, 255);
  return QColor(v, v, v, alpha);
}

QPolygonF Poly(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

QPainterPath PathOf(const QPolygonF& polygon) {
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

QLinearGradient Ramp(QPointF from, QPointF to, std::initializer_list<std::pair<double, QColor>> stops) {
  QLinearGradient g(from, to);
  for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
  return g;
}

void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush) { p.fillPath(path, brush); }

void Fill(QPainter& p, const QPolygonF& polygon, const QBrush& brush) { p.fillPath(PathOf(polygon), brush); }

void Outline(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
  p.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width,
          Qt::PenCapStyle cap = Qt::RoundCap) {
  p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
  p.drawLine(a, b);
  p.setPen(Qt::NoPen);
}

// A tube seen from the side, lit from the left/top: a dark core line under a lighter,
// thinner highlight.
void Strut(QPainter& p, QPointF a, QPointF b, double width, const QColor& lit, const QColor& shade) {
  Line(p, a, b, shade, width);
  const QPointF n = QPointF(-(b - a).y(), (b - a).x()) / std::hypot((b - a).x(), (b - a).y());
  const QPointF off = n * (n.x() < 0 ? width * 0.22 : -width * 0.22);
  Line(p, a + off, b + off, lit, width * 0.45);
}

QPainterPath EllipsePath(QPointF centre, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(centre, rx, ry);
  return path;
}

// ---------------------------------------------------------------- terrain -------------

double Bump(double x, double centre, double halfWidth) {
  const double u = (x - centre) / halfWidth;
  return std::exp(-u * u);
}

// Where the far hills meet the sky.
double Skyline(double x) {
  double y = 214 + 2.2 * std::sin(x * 0.021 + 0.4) + 1.4 * std::sin(x * 0.063 + 2.0);
  y -= 24 * Bump(x, 560, 120) + 10 * Bump(x, 455, 45);
  y -= 11 * Bump(x, 40, 75) + 5 * Bump(x, 250, 40);
  return y;
}

// The near edge of the hills: the plain the scene stands on starts below it.
double PlainEdge(double x) { return 221 + 2.0 * std::sin(x * 0.017 + 1.1) + 1.2 * std::sin(x * 0.051); }

// The row the plain's perspective converges on.
constexpr double kVanishing = 204;

// Brightness of the plain at a pixel: brighter far away, mottled, grainy.
double PlainValue(int x, int y) {
  const double t = std::max(1.0, y - kVanishing);
  const double z = 960.0 / t;             // metres to the camera
  const double gx = (x - 320) * 1.6 / t;  // metres across
  const double near = std::clamp((y - 222.0) / 258.0, 0.0, 1.0);
  double v = 172 - 40 * near;
  v += (Fbm(gx * 0.35, z * 0.35, 11, 4) - 0.5) * 34;              // broad patches
  v += (Fbm(gx * 2.2, z * 2.2, 23, 3) - 0.5) * (10 + 16 * near);  // regolith clumps
  v += (Lattice(x, y, 7) - 0.5) * (6 + 10 * near);                // grain
  return v;
}

// Sky and ground, one pixel at a time.
void PaintTerrain(QImage& image) {
  for (int y = 0; y < H; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < W; ++x) {
      const double top = Skyline(x + 0.5);
      const double edge = PlainEdge(x + 0.5);
      const double cover = std::clamp(y + 1 - top, 0.0, 1.0);  // ground share of the pixel
      if (cover <= 0) {
        row[x] = qRgb(0, 0, 0);
        continue;
      }
      double v;
      if (y < edge) {
        // Hills: slopes turned to the sun (rising to the right) are bright, and
        // the light fades down toward their feet.
        const double slope = (Skyline(x + 8.0) - Skyline(x - 8.0)) / 16.0;
        const double depth = std::clamp((y - top) / std::max(1.0, edge - top), 0.0, 1.0);
        v = 170 - 120 * slope * (1 - 0.6 * depth) - 16 * depth + (Fbm(x * 0.045, y * 0.11, 5, 4) - 0.5) * 30 +
            (Lattice(x, y, 9) - 0.5) * 5;
        if (y + 1 > edge)  // blend into the plain across the edge
          v += (PlainValue(x, y) - v) * (y + 1 - edge);
      } else {
        v = PlainValue(x, y);
      }
      v *= cover;
      const int g = std::clamp(int(std::lround(v)), 0, 255);
      row[x] = qRgb(std::clamp(g + 3, 0, 255), g, std::clamp(g - 4, 0, 255));
    }
  }
}

void PaintStars(QPainter& p) {
  Random rnd(4242);
  int placed = 0;
  while (placed < 26) {
    const double x = rnd.Range(4, W - 4), y = rnd.Range(4, 180);
    const double b = rnd.Unit();
    if (y > Skyline(x) - 8 || std::hypot(x - 236, y - 78) < 30) continue;
    ++placed;
    const double r = b > 0.85 ? 1.1 : 0.7;
    p.setBrush(Grey(int(120 + 135 * b)));
    p.drawEllipse(QPointF(x, y), r, r);
  }
}

// The Earth, lit from the left like everything else.
void PaintEarth(QPainter& p) {
  const QPointF c(236, 78);
  const double r = 17;
  const QPainterPath disc = EllipsePath(c, r, r);
  Fill(p, disc, QColor(8, 14, 34));
  // Lit half: the disc minus a terminator ellipse pushed to the right.
  const QPainterPath lit = disc.subtracted(EllipsePath(c + QPointF(r * 0.35, 0), r * 0.72, r * 1.02));
  QRadialGradient ocean(c + QPointF(-r * 0.45, -r * 0.3), r * 1.5);
  ocean.setColorAt(0, QColor(110, 160, 230));
  ocean.setColorAt(0.55, QColor(40, 90, 190));
  ocean.setColorAt(1, QColor(16, 40, 100));
  Fill(p, lit, ocean);
  p.save();
  p.setClipPath(lit);
  // Land and cloud bands.
  Fill(p,
       Poly({{c.x() - 10, c.y() - 6},
             {c.x() - 3, c.y() - 9},
             {c.x() + 1, c.y() - 2},
             {c.x() - 4, c.y() + 6},
             {c.x() - 9, c.y() + 3}}),
       QColor(120, 130, 80, 220));
  Random rnd(77);
  for (int i = 0; i < 9; ++i) {
    const double yy = c.y() - r + rnd.Range(0, 2 * r);
    const double xx = c.x() - r + rnd.Range(0, r * 1.2);
    p.setBrush(QColor(245, 248, 255, 150 + int(rnd.Range(0, 90))));
    p.drawEllipse(QPointF(xx, yy), rnd.Range(3, 8), rnd.Range(1.0, 2.2));
  }
  p.restore();
  // A soft rim on the sunlit edge.
  p.setPen(QPen(QColor(160, 200, 255, 120), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 100 * 16, 160 * 16);
  p.setPen(Qt::NoPen);
}

// How much a crater of the plain is squashed by perspective at row y.
double SquashAt(double y) {
  return std::clamp(0.16 + 0.36 * (y - kVanishing) / (H - kVanishing), 0.12, 0.55);
}

// A crater under a low sun from the left: a lit outer rim on the left, the bowl's left
// wall in shadow, its right wall bright.
void PaintCrater(QPainter& p, double cx, double cy, double w, double ground) {
  const double h = w * SquashAt(cy);
  const QPointF c(cx, cy);
  // Raised rim and the ejecta around it: soft discs, a bright one toward the sun and a
  // dim one away from it, fading out at their edges.
  auto softDisc = [&](QPointF at, double radius, const QColor& colour) {
    p.save();
    p.translate(at);
    p.scale(1, h / w);
    QRadialGradient g(QPointF(0, 0), radius);
    QColor clear = colour;
    clear.setAlpha(0);
    g.setColorAt(0, colour);
    g.setColorAt(0.78, colour);
    g.setColorAt(1, clear);
    p.fillRect(QRectF(-radius, -radius, 2 * radius, 2 * radius), g);
    p.restore();
  };
  softDisc(c + QPointF(-w * 0.05, 0), w * 0.68, Grey(int(ground + 20), 110));
  softDisc(c + QPointF(w * 0.07, 0), w * 0.6, Grey(int(ground - 22), 90));
  // Bowl.
  const QPainterPath bowl = EllipsePath(c, w * 0.5, h * 0.5);
  Fill(p, bowl,
       Ramp({cx - w * 0.5, cy}, {cx + w * 0.5, cy},
            {{0, Grey(int(ground - 24))}, {0.6, Grey(int(ground - 8))}, {1, Grey(int(ground + 22))}}));
  // Shadow cast by the left rim into the bowl, soft at its edge.
  const QPainterPath penumbra =
      bowl.subtracted(EllipsePath(c + QPointF(w * 0.17, h * 0.05), w * 0.47, h * 0.5));
  Fill(p, penumbra, Grey(int(ground * 0.45), 120));
  const QPainterPath shadow =
      bowl.subtracted(EllipsePath(c + QPointF(w * 0.22, h * 0.06), w * 0.47, h * 0.5));
  Fill(p, shadow, Grey(int(ground * 0.36), 190));
  // Sunlit inner wall on the right.
  const QPainterPath wall =
      bowl.subtracted(EllipsePath(c + QPointF(-w * 0.07, -h * 0.02), w * 0.47, h * 0.5));
  Fill(p, wall, Grey(int(ground + 46), 150));
}

struct Crater {
  double x, y, w;
};

// Places where nothing but small pits may go: the launch pad and the feet of things.
bool KeepClear(double x, double y, double w) {
  auto inside = [&](double x0, double y0, double x1, double y1) {
    return x + w * 0.7 > x0 && x - w * 0.7 < x1 && y + w * 0.3 > y0 && y - w * 0.3 < y1;
  };
  if (w > 8 && inside(40, 380, 345, 470)) return true;
  return inside(268, 388, 326, 414)     // astronaut's boots
         || inside(330, 350, 470, 376)  // rover's wheels
         || inside(36, 386, 62, 404)    // foot of the flag pole
         || inside(46, 330, 214, 360);  // landing craft's feet
}

// Whether a new crater would sit on one of about its own size (small pits inside big
// bowls are fine, two big bowls on top of each other look like bubbles).
bool Crowds(const std::vector<Crater>& placed, const Crater& c) {
  for (const Crater& o : placed) {
    if (c.w < o.w * 0.22 || o.w < c.w * 0.22) continue;
    const double dx = c.x - o.x, dy = (c.y - o.y) / SquashAt(o.y);
    if (std::hypot(dx, dy) < 0.62 * (c.w + o.w)) return true;
  }
  return false;
}

void PaintCraters(QPainter& p) {
  std::vector<Crater> craters = {
      // Large ones that frame the scene.
      {84, 450, 110}, {400, 446, 84}, {590, 300, 120}, {246, 252, 50}, {436, 234, 38},
      {20, 312, 60},  {610, 430, 80}, {300, 236, 24},  {160, 240, 28}, {520, 380, 44},
  };
  Random rnd(1969);
  for (int tries = 0; craters.size() < 135 && tries < 20000; ++tries) {
    const double y = kVanishing + 22 + std::pow(rnd.Unit(), 1.35) * (H - kVanishing - 10);
    const double x = rnd.Range(-20, W + 20);
    const double t = y - kVanishing;
    const double size = std::pow(rnd.Unit(), 3.0);  // many small, a few large
    const Crater c{x, y, (2.5 + size * 17) * t / 70.0};
    if (c.w < 2.5 || KeepClear(c.x, c.y, c.w) || Crowds(craters, c)) continue;
    craters.push_back(c);
  }
  // Far ones first, so nearer rims overlap them.
  std::stable_sort(craters.begin(), craters.end(),
                   [](const Crater& a, const Crater& b) { return a.y < b.y; });
  for (const Crater& c : craters) {
    if (c.y - c.w * SquashAt(c.y) < PlainEdge(c.x) + 2) continue;
    PaintCrater(p, c.x, c.y, c.w, PlainValue(int(c.x), int(c.y)));
  }
}

// Stones: irregular lumps with a lit top-left, a dark side and a short shadow to the right.
void PaintStones(QPainter& p) {
  Random rnd(31337);
  for (int i = 0; i < 120; ++i) {
    const double y = kVanishing + 24 + std::pow(rnd.Unit(), 1.2) * (H - kVanishing - 20);
    const double x = rnd.Range(0, W);
    const double t = y - kVanishing;
    const double s = (0.5 + std::pow(rnd.Unit(), 4) * 2.6) * t / 90.0;
    if (s < 0.7 || KeepClear(x, y, s * 3)) continue;
    const double g = PlainValue(int(x), int(y));
    Fill(p, EllipsePath({x + s * 1.5, y + s * 0.2}, s * 1.8, s * 0.42), Grey(int(g * 0.4), 170));
    QPolygonF lump;
    const int corners = 6 + int(rnd.Unit() * 3);
    for (int k = 0; k < corners; ++k) {
      const double a = 2 * kPi * k / corners;
      const double rr = s * rnd.Range(0.75, 1.15);
      lump << QPointF(x + std::cos(a) * rr,
                      y - s * 0.35 + std::sin(a) * rr * 0.72 - (std::sin(a) < 0 ? s * 0.15 : 0));
    }
    QLinearGradient body(QPointF(x - s, y - s), QPointF(x + s, y + s * 0.4));
    body.setColorAt(0, Grey(int(g + 40)));
    body.setColorAt(0.45, Grey(int(g - 5)));
    body.setColorAt(1, Grey(int(g - 60)));
    Fill(p, lump, body);
  }
}

// ---------------------------------------------------------------- shadows ------------

// The long shadows of the standing things, thrown to the right by the low sun.
void PaintCastShadows(QPainter& p) {
  const QColor dark(20, 20, 20, 170);
  // Landing craft: the pads and the bulk of the stages.
  Fill(p,
       Poly({{60, 338},
             {108, 334},
             {176, 330},
             {300, 318},
             {332, 322},
             {318, 330},
             {214, 344},
             {140, 354},
             {68, 344}}),
       dark);
  // Flag pole and flag.
  Fill(p, Poly({{46, 396}, {150, 382}, {160, 383}, {152, 386}, {50, 399}}), dark);
  Fill(p, Poly({{150, 382}, {190, 376}, {196, 379}, {158, 385}}), dark);
  // Astronaut.
  Fill(p, Poly({{288, 404}, {318, 400}, {410, 392}, {424, 396}, {414, 401}, {320, 408}}), dark);
  // Rover.
  Fill(p, Poly({{336, 370}, {466, 364}, {560, 354}, {580, 358}, {560, 366}, {470, 374}, {340, 376}}), dark);
}

// ---------------------------------------------------------------- landing craft ------

// Crinkled gold foil inside `face`: a base ramp, then many small facets of light and shade.
void Foil(QPainter& p, const QPainterPath& face, const QColor& base, std::uint32_t seed) {
  const QRectF box = face.boundingRect();
  Fill(p, face,
       Ramp(box.topLeft(), box.bottomRight(), {{0, base.lighter(125)}, {0.5, base}, {1, base.darker(135)}}));
  p.save();
  p.setClipPath(face);
  Random rnd(seed);
  for (int i = 0; i < int(box.width() * box.height() / 14); ++i) {
    const double x = rnd.Range(box.left() - 2, box.right());
    const double y = rnd.Range(box.top() - 2, box.bottom());
    const double s = rnd.Range(2, 6);
    const double shade = rnd.Unit();
    QColor c =
        shade < 0.5 ? base.lighter(110 + int(shade * 90)) : base.darker(110 + int((shade - 0.5) * 110));
    c.setAlpha(150);
    Fill(p,
         Poly({{x, y},
               {x + s, y + rnd.Range(-1.5, 1.5)},
               {x + s * rnd.Range(0.3, 1.0), y + s * rnd.Range(0.6, 1.2)},
               {x + rnd.Range(-1, 1), y + s * rnd.Range(0.5, 1.0)}}),
         c);
  }
  for (int i = 0; i < int(box.width() / 3); ++i) {
    const double x = rnd.Range(box.left(), box.right());
    const double y = rnd.Range(box.top(), box.bottom());
    Line(p, {x, y}, {x + rnd.Range(-4, 4), y + rnd.Range(3, 9)}, QColor(90, 60, 10, 110), 0.7);
  }
  p.restore();
}

void Footpad(QPainter& p, QPointF c, double rx) {
  const double ry = rx * 0.34;
  Fill(p, EllipsePath(c + QPointF(rx * 0.5, ry * 0.5), rx * 1.3, ry * 0.8), QColor(20, 20, 20, 150));
  QLinearGradient g(c.x() - rx, c.y() - ry, c.x() + rx, c.y() + ry);
  g.setColorAt(0, Grey(225));
  g.setColorAt(1, Grey(110));
  Fill(p, EllipsePath(c, rx, ry), g);
  Fill(p, EllipsePath(c - QPointF(0, ry * 0.35), rx * 0.72, ry * 0.45), Grey(200));
}

void PaintLander(QPainter& p) {
  const QColor gold(205, 160, 55);
  const QColor strutLit(235, 225, 190), strutShade(120, 100, 60);

  // Far leg, behind everything.
  Strut(p, {128, 296}, {128, 326}, 3.0, strutLit, strutShade);
  Footpad(p, {128, 328}, 8);

  // Descent engine bell under the stage.
  Fill(p, Poly({{116, 300}, {140, 300}, {146, 318}, {110, 318}}),
       Ramp({110, 0}, {146, 0}, {{0, Grey(150)}, {0.35, Grey(90)}, {1, Grey(40)}}));
  Fill(p, EllipsePath({128, 318}, 18, 3), Grey(60));
  Fill(p, EllipsePath({128, 318}, 15, 2), Grey(25));

  // Side legs: main strut, the lower strut that braces it, the pad.
  const struct {
    QPointF top, foot, braceFrom, braceTo;
  } legs[] = {
      {{90, 268}, {56, 338}, {100, 300}, {68, 318}},
      {{166, 268}, {200, 338}, {156, 300}, {188, 318}},
  };
  for (const auto& leg : legs) {
    Strut(p, leg.top, leg.foot, 4.0, strutLit, strutShade);
    Strut(p, leg.braceFrom, leg.braceTo, 2.2, strutLit, strutShade);
    Footpad(p, leg.foot + QPointF(0, 1), 10);
  }

  // Descent stage: an octagonal box in gold foil, lit side on the left.
  const QPainterPath leftFace = PathOf(Poly({{84, 264}, {100, 259}, {100, 302}, {84, 297}}));
  const QPainterPath front = PathOf(Poly({{100, 259}, {156, 259}, {156, 302}, {100, 302}}));
  const QPainterPath rightFace = PathOf(Poly({{156, 259}, {172, 264}, {172, 297}, {156, 302}}));
  Foil(p, leftFace, gold.lighter(118), 1);
  Foil(p, front, gold, 2);
  Foil(p, rightFace, gold.darker(150), 3);
  for (const QPainterPath* face : {&leftFace, &front, &rightFace})
    Outline(p, *face, QColor(70, 45, 10, 170), 0.8);
  // Black thermal blanket at the bottom edge of the stage.
  Fill(p,
       Poly({{84, 294}, {100, 299}, {156, 299}, {172, 294}, {172, 297}, {156, 303}, {100, 303}, {84, 297}}),
       QColor(40, 34, 24));
  // Deck edge on top.
  Fill(p, Poly({{84, 264}, {98, 256}, {158, 256}, {172, 264}, {156, 259}, {100, 259}}),
       Ramp({84, 0}, {172, 0}, {{0, Grey(225)}, {1, Grey(120)}}));

  // Front leg with its ladder and porch, standing out toward the viewer.
  Strut(p, {112, 300}, {124, 330}, 2.2, strutLit, strutShade);
  Strut(p, {144, 300}, {132, 330}, 2.2, strutLit, strutShade);
  Fill(p, Poly({{116, 294}, {140, 294}, {142, 298}, {114, 298}}), Grey(200));
  Strut(p, {124, 298}, {124, 346}, 2.6, strutLit, strutShade);
  Strut(p, {132, 298}, {132, 346}, 2.6, strutLit, strutShade);
  for (double y = 304; y < 344; y += 6) Line(p, {124.5, y}, {131.5, y}, Grey(200), 1.3);
  Footpad(p, {128, 350}, 12);

  // Ascent stage. Dark panels at the sides, silver crew cabin in the middle.
  const QPainterPath leftBox = PathOf(Poly({{84, 230}, {102, 222}, {104, 256}, {86, 256}}));
  Fill(p, leftBox, Ramp({84, 0}, {104, 0}, {{0, Grey(112)}, {1, Grey(70)}}));
  const QPainterPath rightBox = PathOf(Poly({{152, 222}, {174, 230}, {172, 256}, {152, 256}}));
  Fill(p, rightBox, Ramp({152, 0}, {174, 0}, {{0, Grey(70)}, {1, Grey(38)}}));
  const QPainterPath cabin =
      PathOf(Poly({{104, 226}, {112, 212}, {144, 212}, {152, 226}, {152, 256}, {104, 256}}));
  Fill(p, cabin,
       Ramp({104, 212}, {152, 256},
            {{0, QColor(228, 226, 216)}, {0.6, QColor(176, 174, 166)}, {1, QColor(128, 126, 120)}}));
  const QPainterPath roof = PathOf(Poly({{112, 212}, {120, 203}, {138, 203}, {144, 212}}));
  Fill(p, roof, Ramp({112, 0}, {144, 0}, {{0, Grey(220)}, {1, Grey(150)}}));
  const QColor edge(40, 40, 40, 190);
  for (const QPainterPath* part : {&leftBox, &rightBox, &cabin, &roof}) Outline(p, *part, edge, 0.8);
  // Docking tunnel on the roof.
  Fill(p, Poly({{121, 196}, {137, 196}, {137, 205}, {121, 205}}),
       Ramp({121, 0}, {137, 0}, {{0, Grey(230)}, {1, Grey(120)}}));
  Fill(p, EllipsePath({129, 196}, 8, 2), Grey(90));
  // Triangular windows.
  for (const QPolygonF& window :
       {Poly({{108, 226}, {124, 215}, {122, 229}}), Poly({{148, 226}, {132, 215}, {134, 229}})}) {
    Fill(p, window,
         Ramp(window.boundingRect().topLeft(), window.boundingRect().bottomRight(),
              {{0, QColor(120, 150, 200)}, {0.4, QColor(20, 30, 60)}, {1, QColor(8, 10, 20)}}));
    Outline(p, PathOf(window), Grey(70), 1.0);
  }
  // Hatch.
  const QPainterPath hatch = PathOf(Poly({{119, 235}, {137, 235}, {137, 252}, {119, 252}}));
  Fill(p, hatch, Ramp({119, 235}, {137, 252}, {{0, Grey(200)}, {1, Grey(120)}}));
  Outline(p, hatch, Grey(85), 1.0);
  Fill(p, EllipsePath({133, 244}, 1.4, 1.4), Grey(60));
  // Seams between panels.
  for (const auto& [a, b] : {std::pair<QPointF, QPointF>{{104, 226}, {104, 256}},
                             {{152, 226}, {152, 256}},
                             {{104, 232}, {152, 232}}}) {
    Line(p, a, b, Grey(95), 0.8);
  }
  Fill(p, Poly({{84, 255}, {172, 255}, {172, 258}, {84, 258}}), Grey(30));
  // Thruster quads on the corners: a block and its bells.
  for (const auto& [c, dir] : {std::pair<QPointF, double>{{86, 234}, -1}, {{172, 234}, 1}}) {
    Fill(
        p,
        Poly(
            {{c.x() - 4, c.y() - 4}, {c.x() + 4, c.y() - 4}, {c.x() + 4, c.y() + 4}, {c.x() - 4, c.y() + 4}}),
        Grey(dir < 0 ? 190 : 110));
    Fill(p,
         Poly({{c.x() + dir * 4, c.y() - 2},
               {c.x() + dir * 9, c.y() - 3.5},
               {c.x() + dir * 9, c.y() + 3.5},
               {c.x() + dir * 4, c.y() + 2}}),
         Grey(dir < 0 ? 160 : 90));
    Fill(p,
         Poly({{c.x() - 2, c.y() - 4},
               {c.x() - 3.5, c.y() - 9},
               {c.x() + 3.5, c.y() - 9},
               {c.x() + 2, c.y() - 4}}),
         Grey(dir < 0 ? 175 : 100));
    Fill(p,
         Poly({{c.x() - 2, c.y() + 4},
               {c.x() - 3.5, c.y() + 9},
               {c.x() + 3.5, c.y() + 9},
               {c.x() + 2, c.y() + 4}}),
         Grey(dir < 0 ? 150 : 80));
  }
  // Dish antenna on its boom, and a whip antenna.
  Line(p, {150, 212}, {166, 196}, Grey(170), 1.6);
  Line(p, {166, 196}, {170, 190}, Grey(150), 1.2);
  Fill(p, EllipsePath({173, 186}, 8, 4.5), Ramp({165, 182}, {181, 190}, {{0, Grey(240)}, {1, Grey(140)}}));
  Fill(p, EllipsePath({174, 185}, 5.5, 2.8), Grey(110));
  Line(p, {174, 185}, {178, 181}, Grey(200), 0.9);
  Line(p, {114, 212}, {104, 188}, Grey(200), 1.0);
}

// ---------------------------------------------------------------- flag ---------------

void PaintFlag(QPainter& p) {
  const double poleX = 44;
  const double top = 266, foot = 398;
  const double x0 = poleX + 1.5, x1 = poleX + 62, y0 = top + 3, y1 = top + 40;
  // Cloth with ripples: shade varies across in waves, the lower edge undulates.
  auto clothY = [&](double x, double y) {
    const double u = (x - x0) / (x1 - x0);
    return y + 2.2 * std::sin(u * 9.5) * u;
  };
  QPainterPath cloth;
  cloth.moveTo(x0, y0);
  for (double x = x0; x <= x1; x += 1) cloth.lineTo(x, clothY(x, y0));
  for (double x = x1; x >= x0; x -= 1) cloth.lineTo(x, clothY(x, y1));
  cloth.closeSubpath();

  p.save();
  p.setClipPath(cloth);
  const double stripe = (y1 - y0) / 13.0;
  for (int i = 0; i < 13; ++i) {
    QPainterPath band;
    const double a = y0 + i * stripe - 3, b = y0 + (i + 1) * stripe - 3;
    band.moveTo(x0 - 1, clothY(x0 - 1, a));
    for (double x = x0; x <= x1 + 1; x += 1) band.lineTo(x, clothY(x, a));
    for (double x = x1 + 1; x >= x0 - 1; x -= 1) band.lineTo(x, clothY(x, b));
    band.closeSubpath();
    Fill(p, band, i % 2 == 0 ? QColor(190, 30, 40) : QColor(245, 245, 240));
  }
  Fill(p,
       PathOf(Poly({{x0 - 1, y0 - 4},
                    {x0 + 26, y0 - 4},
                    {x0 + 26, y0 + stripe * 7 + 1},
                    {x0 - 1, y0 + stripe * 7 + 1}})),
       QColor(30, 45, 120));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      const double sx = x0 + 3 + c * 4 + (r % 2) * 2, sy = y0 + 2.5 + r * 3.5;
      p.setBrush(QColor(240, 240, 240));
      p.drawEllipse(QPointF(sx, clothY(sx, sy)), 0.75, 0.75);
    }
  // Light and shade of the ripples.
  for (double x = x0; x < x1; x += 1) {
    const double u = (x - x0) / (x1 - x0);
    const double s = std::cos(u * 9.5) * u;
    Fill(p, PathOf(Poly({{x, y0 - 5}, {x + 1, y0 - 5}, {x + 1, y1 + 5}, {x, y1 + 5}})),
         s > 0 ? QColor(255, 255, 255, int(70 * s)) : QColor(0, 0, 20, int(-110 * s)));
  }
  p.restore();

  // Pole and the cross bar that holds the cloth out.
  Line(p, {poleX, top}, {poleX, foot}, Grey(120), 2.6, Qt::FlatCap);
  Line(p, {poleX - 0.5, top}, {poleX - 0.5, foot}, Grey(235), 1.0, Qt::FlatCap);
  Line(p, {poleX, top + 2}, {x1 + 1, top + 2}, Grey(200), 1.6);
  Fill(p, EllipsePath({poleX, top - 1}, 2, 2), Grey(220));
  Fill(p, EllipsePath({poleX + 3, foot}, 5, 1.4), QColor(40, 40, 40, 180));
}

// ---------------------------------------------------------------- rover ---------------

void Wheel(QPainter& p, QPointF c, double r, bool far) {
  const int dim = far ? -45 : 0;
  // Tyre: a mesh drum with chevron treads.
  QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
  g.setColorAt(0, Grey(200 + dim));
  g.setColorAt(1, Grey(95 + dim));
  Fill(p, EllipsePath(c, r, r), g);
  p.save();
  p.setClipPath(EllipsePath(c, r, r));
  for (int i = 0; i < 18; ++i) {
    const double a = i * 2 * kPi / 18;
    const QPointF o = c + QPointF(std::cos(a), std::sin(a)) * r;
    const QPointF in = c + QPointF(std::cos(a + 0.12), std::sin(a + 0.12)) * (r * 0.78);
    Line(p, o, in, Grey(60 + dim, 200), 1.4);
  }
  p.restore();
  Fill(p, EllipsePath(c, r * 0.62, r * 0.62), Grey(150 + dim));
  Fill(p, EllipsePath(c, r * 0.5, r * 0.5),
       Ramp(c - QPointF(r * 0.5, r * 0.5), c + QPointF(r * 0.5, r * 0.5),
            {{0, Grey(215 + dim)}, {1, Grey(85 + dim)}}));
  Fill(p, EllipsePath(c, r * 0.16, r * 0.16), Grey(60 + dim));
  Outline(p, EllipsePath(c, r, r), Grey(45 + dim), 1.0);
}

void PaintRover(QPainter& p) {
  const double ground = 370;
  const double r = 15;
  const QPointF front(358, ground - r), back(444, ground - r);

  // Far side wheels peek out behind and a little higher.
  Wheel(p, front + QPointF(7, -4), r, true);
  Wheel(p, back + QPointF(7, -4), r, true);

  // Chassis frame and its floor pan.
  Fill(p, Poly({{338, 342}, {466, 342}, {466, 350}, {338, 350}}),
       Ramp({0, 342}, {0, 350}, {{0, Grey(215)}, {1, Grey(100)}}));
  Fill(p, Poly({{346, 350}, {458, 350}, {452, 355}, {352, 355}}), Grey(70));

  // Seats: tube frames with webbing, the far one a little higher.
  for (const auto& [sx, lift] : {std::pair<double, double>{390, 1.5}, {410, 0.0}}) {
    const double base = 341 - lift;
    Fill(p, Poly({{sx, base}, {sx + 14, base}, {sx + 15, base - 5}, {sx + 1, base - 5}}),
         Ramp({sx, base - 5}, {sx, base}, {{0, QColor(170, 178, 192)}, {1, QColor(110, 116, 130)}}));
    Fill(p, Poly({{sx + 11, base - 4}, {sx + 16, base - 24}, {sx + 20, base - 24}, {sx + 16, base - 4}}),
         Ramp({sx + 11, 0}, {sx + 20, 0}, {{0, QColor(185, 192, 206)}, {1, QColor(115, 120, 135)}}));
    Line(p, {sx + 16, base - 2}, {sx + 20.5, base - 25}, Grey(235), 1.2);
    Line(p, {sx, base - 5}, {sx + 15, base - 5}, Grey(235), 1.0);
    Line(p, {sx + 2, base}, {sx + 2, base + 1}, Grey(200), 1.0);
  }
  // Rear pallet with tools.
  Fill(p, Poly({{440, 326}, {464, 326}, {464, 342}, {440, 342}}),
       Ramp({440, 326}, {464, 342}, {{0, Grey(200)}, {1, Grey(105)}}));
  Line(p, {446, 326}, {444, 312}, Grey(190), 1.4);
  Line(p, {452, 326}, {455, 314}, Grey(170), 1.4);
  Fill(p, Poly({{440, 332}, {464, 332}, {464, 334}, {440, 334}}), Grey(80));

  // Console on its post at the front, and the camera.
  Line(p, {372, 342}, {376, 326}, Grey(200), 2.0);
  Fill(p, Poly({{368, 318}, {384, 316}, {386, 326}, {370, 328}}),
       Ramp({368, 316}, {386, 328}, {{0, Grey(230)}, {1, Grey(110)}}));
  Fill(p, Poly({{371, 320}, {380, 319}, {381, 323}, {372, 324}}), Grey(55));
  Fill(p, Poly({{344, 330}, {354, 330}, {354, 338}, {344, 338}}),
       Ramp({344, 330}, {354, 338}, {{0, Grey(240)}, {1, Grey(120)}}));
  Fill(p, EllipsePath({343, 334}, 2.2, 2.2), Grey(40));
  Line(p, {349, 338}, {349, 342}, Grey(160), 1.5);

  // High gain dish: an open umbrella of mesh on a mast.
  Line(p, {362, 342}, {362, 292}, Grey(215), 1.8);
  Line(p, {363, 342}, {363, 292}, Grey(120), 0.8);
  QPainterPath dish;
  dish.moveTo(342, 282);
  dish.quadTo(356, 300, 384, 292);
  dish.quadTo(366, 284, 342, 282);
  Fill(p, dish, Ramp({342, 282}, {384, 298}, {{0, Grey(245)}, {0.6, Grey(190)}, {1, Grey(120)}}));
  Outline(p, dish, Grey(100), 0.8);
  for (double t = 0.2; t < 1.0; t += 0.2)
    Line(p, {362, 292}, {342 + 42 * t, 282 + (t < 0.5 ? 14 * t : 10)}, Grey(130, 160), 0.6);
  Line(p, {362, 292}, {358, 280}, Grey(200), 0.9);
  // Low gain antenna: a thin pole with a coil.
  Line(p, {382, 342}, {384, 304}, Grey(180), 1.0);
  Fill(p, Poly({{382, 304}, {386, 304}, {388, 296}, {380, 296}}), Grey(210));

  // Near side wheels with their fenders.
  Wheel(p, front, r, false);
  Wheel(p, back, r, false);
  for (const QPointF& c : {front, back}) {
    QPainterPath fender;
    const QRectF outer(c.x() - r - 5, c.y() - r - 5, 2 * r + 10, 2 * r + 10);
    const QRectF inner(c.x() - r - 1, c.y() - r - 1, 2 * r + 2, 2 * r + 2);
    fender.arcMoveTo(outer, 190);
    fender.arcTo(outer, 190, -200);
    fender.arcTo(inner, -10, 200);
    fender.closeSubpath();
    Fill(p, fender,
         Ramp({c.x() - r, 0}, {c.x() + r, 0}, {{0, QColor(235, 225, 200)}, {1, QColor(150, 135, 105)}}));
  }
  // Tracks behind the vehicle.
  for (double x = 470; x < W; x += 5) {
    const double y = ground + 2 + (x - 470) * 0.05;
    Fill(p, EllipsePath({x, y}, 2.2, 0.9), QColor(70, 70, 68, 160));
    Fill(p, EllipsePath({x + 2, y - 7}, 1.8, 0.7), QColor(70, 70, 68, 130));
  }
}

// ---------------------------------------------------------------- astronaut ----------

const QColor kSuitLit(248, 247, 242), kSuitMid(218, 217, 212), kSuitShade(148, 149, 156);
const QColor kSuitEdge(78, 78, 84, 210);

// A padded tube of suit from a to b, lit on the side that faces the sun (left).
void Limb(QPainter& p, QPointF a, QPointF b, double width) {
  const QPointF d = (b - a) / std::hypot((b - a).x(), (b - a).y());
  QPointF n(-d.y(), d.x());
  if (n.x() > 0) n = -n;
  const QPointF m = (a + b) / 2;
  Line(p, a, b, kSuitEdge, width + 1.3);
  QLinearGradient g(m + n * (width / 2), m - n * (width / 2));
  g.setColorAt(0, kSuitLit);
  g.setColorAt(0.5, kSuitMid);
  g.setColorAt(1, kSuitShade);
  p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(a, b);
  p.setPen(Qt::NoPen);
}

// The suit's bellows at a joint: two short folds across the tube.
void Folds(QPainter& p, QPointF at, QPointF along, double width) {
  const QPointF d = along / std::hypot(along.x(), along.y());
  const QPointF n(-d.y(), d.x());
  for (double k : {-1.6, 1.6}) {
    const QPointF c = at + d * k;
    Line(p, c - n * (width * 0.42), c + n * (width * 0.42), Grey(165, 200), 0.8);
  }
}

void Glove(QPainter& p, QPointF c, double rx, double ry) {
  Outline(p, EllipsePath(c, rx, ry), kSuitEdge, 1.1);
  Fill(p, EllipsePath(c, rx, ry),
       Ramp(c - QPointF(rx, ry), c + QPointF(rx, ry), {{0, Grey(225)}, {1, Grey(115)}}));
}

void PaintAstronaut(QPainter& p) {
  // Backpack behind the shoulders.
  QPainterPath pack;
  pack.addRoundedRect(QRectF(275, 311, 42, 44), 4, 4);
  Fill(p, pack, Ramp({275, 0}, {317, 0}, {{0, kSuitLit}, {0.5, kSuitMid}, {1, kSuitShade}}));
  Outline(p, pack, Grey(125), 0.8);
  Fill(p, Poly({{279, 313}, {313, 313}, {313, 317}, {279, 317}}), Grey(195));

  // Legs, slightly apart, with bellows at the knees, and boots.
  Limb(p, {290, 358}, {287, 381}, 12.5);
  Limb(p, {287, 381}, {286, 396}, 12);
  Limb(p, {305, 358}, {308, 381}, 12.5);
  Limb(p, {308, 381}, {309, 396}, 12);
  Folds(p, {287, 381}, {0, 1}, 12);
  Folds(p, {308, 381}, {0, 1}, 12);
  for (const auto& [x, toe] : {std::pair<double, double>{286, -6}, {309, 6}}) {
    QPainterPath boot;
    boot.moveTo(x - 7, 394);
    boot.lineTo(x + 7, 394);
    boot.quadTo(x + 7 + (toe > 0 ? toe : 0), 399, x + 7 + (toe > 0 ? toe : 1), 404);
    boot.lineTo(x - 7 + (toe < 0 ? toe : -1), 404);
    boot.quadTo(x - 7 + (toe < 0 ? toe : 0), 399, x - 7, 394);
    Outline(p, boot, kSuitEdge, 1.2);
    Fill(p, boot, Ramp({x - 10, 394}, {x + 10, 404}, {{0, Grey(232)}, {0.6, Grey(190)}, {1, Grey(115)}}));
    Fill(p,
         Poly({{x - 8 + std::min(toe, 0.0), 402},
               {x + 8 + std::max(toe, 0.0), 402},
               {x + 8 + std::max(toe, 0.0), 404.5},
               {x - 8 + std::min(toe, 0.0), 404.5}}),
         Grey(58));
  }

  // Torso.
  QPainterPath torso;
  torso.moveTo(283, 321);
  torso.lineTo(313, 321);
  torso.quadTo(316, 342, 312, 364);
  torso.lineTo(284, 364);
  torso.quadTo(280, 342, 283, 321);
  Outline(p, torso, kSuitEdge, 1.3);
  Fill(p, torso, Ramp({280, 322}, {316, 350}, {{0, kSuitLit}, {0.55, kSuitMid}, {1, kSuitShade}}));
  Fill(p, Poly({{284, 357}, {312, 357}, {312, 361}, {284, 361}}), Grey(188));  // belt
  // Chest unit: a flat box of switches and knobs, hoses to the suit's connectors.
  const QPainterPath chest = PathOf(Poly({{287, 335}, {306, 335}, {306, 346}, {287, 346}}));
  Fill(p, chest, Ramp({287, 335}, {306, 346}, {{0, Grey(222)}, {1, Grey(128)}}));
  Outline(p, chest, Grey(90), 0.8);
  Fill(p, Poly({{287, 335}, {306, 335}, {306, 337.5}, {287, 337.5}}), Grey(165));
  for (double kx : {290.5, 294.5, 298.5}) Fill(p, EllipsePath({kx, 341}, 1.2, 1.2), Grey(70));
  Fill(p, Poly({{301, 339.5}, {304.5, 339.5}, {304.5, 343}, {301, 343}}), QColor(150, 45, 40));
  Line(p, {290, 346}, {287, 352}, QColor(60, 90, 160), 1.6);
  Line(p, {303, 346}, {307, 352}, QColor(170, 50, 50), 1.6);
  Fill(p, EllipsePath({287, 353}, 1.8, 1.6), QColor(60, 90, 160));
  Fill(p, EllipsePath({307, 353}, 1.8, 1.6), QColor(170, 50, 50));

  // The arm on the shaded side hangs down.
  Limb(p, {312, 326}, {316, 344}, 8.5);
  Limb(p, {316, 344}, {315, 357}, 8);
  Folds(p, {316, 344}, {0, 1}, 8);
  Glove(p, {315, 361}, 3.8, 4.4);

  // Helmet: white shell over a gold visor that mirrors the bright ground below.
  const QPointF hc(298, 309);
  Fill(p, EllipsePath(hc + QPointF(0, 12), 11, 3.2), Grey(170));  // neck ring
  Outline(p, EllipsePath(hc, 13, 14), kSuitEdge, 1.3);
  Fill(p, EllipsePath(hc, 13, 14),
       Ramp(hc - QPointF(13, 14), hc + QPointF(13, 14), {{0, Grey(252)}, {0.55, Grey(212)}, {1, Grey(140)}}));
  const QPainterPath visor = EllipsePath(hc + QPointF(-1.5, 1.5), 10, 9);
  QLinearGradient gold(hc.x(), hc.y() - 8, hc.x(), hc.y() + 10);
  gold.setColorAt(0, QColor(40, 30, 10));
  gold.setColorAt(0.45, QColor(150, 105, 30));
  gold.setColorAt(0.55, QColor(225, 185, 90));
  gold.setColorAt(1, QColor(110, 80, 30));
  Fill(p, visor, gold);
  Fill(p, EllipsePath(hc + QPointF(-5, -2.5), 3, 2), QColor(255, 250, 220, 200));
  Outline(p, visor, QColor(90, 70, 30), 0.8);

  // The other arm up in a salute: elbow out to the side, hand at the brow.
  Limb(p, {284, 326}, {266, 321}, 9);
  Limb(p, {266, 321}, {281, 305}, 8);
  Folds(p, {267, 320}, {-1, -0.6}, 8.5);
  Glove(p, {284, 302.5}, 4.6, 3.2);
  Line(p, {281, 301}, {288, 300.5}, Grey(130), 0.7);
}

// Bootprints on the way from the landing craft.
void PaintFootprints(QPainter& p) {
  Random rnd(12);
  for (int i = 0; i < 22; ++i) {
    const double t = i / 21.0;
    const double x = 150 + t * 130 + rnd.Range(-4, 4) + (i % 2) * 5;
    const double y = 362 + t * 38 + rnd.Range(-2, 2) + (i % 2) * 3;
    Fill(p, EllipsePath({x, y}, 3.0, 1.2), QColor(62, 60, 56, 190));
    Fill(p, EllipsePath({x + 0.8, y - 0.6}, 2.3, 0.6), QColor(205, 203, 195, 130));
  }
}

}  // namespace

QImage DrawLunarScene() {
  QImage image(W, H, QImage::Format_RGB32);
  PaintTerrain(image);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  PaintStars(p);
  PaintEarth(p);
  PaintCraters(p);
  PaintStones(p);
  PaintCastShadows(p);
  PaintLander(p);
  PaintFlag(p);
  PaintFootprints(p);
  PaintRover(p);
  PaintAstronaut(p);
  p.end();
  return image;
}

}  // namespace make_assets
