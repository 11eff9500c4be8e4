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
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double unit() { return double(next() >> 8) / 16777216.0; }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

 private:
  std::uint32_t state_;
};

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

double lattice(int x, int y, std::uint32_t seed) { return double(hash2(x, y, seed) >> 8) / 16777216.0; }

// Smooth value noise in [0, 1).
double valueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(x, y, seed + std::uint32_t(i) * 101u);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

// ---------------------------------------------------------------- helpers -------------

QColor grey(int v, int alpha = 255) {
  v = std::clamp(v, 0, 255);
  return QColor(v, v, v, alpha);
}

QPolygonF poly(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

QPainterPath pathOf(const QPolygonF& polygon) {
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

QLinearGradient ramp(QPointF from, QPointF to, std::initializer_list<std::pair<double, QColor>> stops) {
  QLinearGradient g(from, to);
  for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
  return g;
}

void fill(QPainter& p, const QPainterPath& path, const QBrush& brush) { p.fillPath(path, brush); }

void fill(QPainter& p, const QPolygonF& polygon, const QBrush& brush) { p.fillPath(pathOf(polygon), brush); }

void outline(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
  p.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width,
          Qt::PenCapStyle cap = Qt::RoundCap) {
  p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
  p.drawLine(a, b);
  p.setPen(Qt::NoPen);
}

// A tube seen from the side, lit from the left/top: a dark core line under a lighter,
// thinner highlight.
void strut(QPainter& p, QPointF a, QPointF b, double width, const QColor& lit, const QColor& shade) {
  line(p, a, b, shade, width);
  const QPointF n = QPointF(-(b - a).y(), (b - a).x()) / std::hypot((b - a).x(), (b - a).y());
  const QPointF off = n * (n.x() < 0 ? width * 0.22 : -width * 0.22);
  line(p, a + off, b + off, lit, width * 0.45);
}

QPainterPath ellipsePath(QPointF centre, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(centre, rx, ry);
  return path;
}

// ---------------------------------------------------------------- terrain -------------

double bump(double x, double centre, double halfWidth) {
  const double u = (x - centre) / halfWidth;
  return std::exp(-u * u);
}

// Where the far hills meet the sky.
double skyline(double x) {
  double y = 214 + 2.2 * std::sin(x * 0.021 + 0.4) + 1.4 * std::sin(x * 0.063 + 2.0);
  y -= 24 * bump(x, 560, 120) + 10 * bump(x, 455, 45);
  y -= 11 * bump(x, 40, 75) + 5 * bump(x, 250, 40);
  return y;
}

// The near edge of the hills: the plain the scene stands on starts below it.
double plainEdge(double x) { return 221 + 2.0 * std::sin(x * 0.017 + 1.1) + 1.2 * std::sin(x * 0.051); }

// The row the plain's perspective converges on.
constexpr double kVanishing = 204;

// Brightness of the plain at a pixel: brighter far away, mottled, grainy.
double plainValue(int x, int y) {
  const double t = std::max(1.0, y - kVanishing);
  const double z = 960.0 / t;             // metres to the camera
  const double gx = (x - 320) * 1.6 / t;  // metres across
  const double near = std::clamp((y - 222.0) / 258.0, 0.0, 1.0);
  double v = 172 - 40 * near;
  v += (fbm(gx * 0.35, z * 0.35, 11, 4) - 0.5) * 34;              // broad patches
  v += (fbm(gx * 2.2, z * 2.2, 23, 3) - 0.5) * (10 + 16 * near);  // regolith clumps
  v += (lattice(x, y, 7) - 0.5) * (6 + 10 * near);                // grain
  return v;
}

// Sky and ground, one pixel at a time.
void paintTerrain(QImage& image) {
  for (int y = 0; y < H; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < W; ++x) {
      const double top = skyline(x + 0.5);
      const double edge = plainEdge(x + 0.5);
      const double cover = std::clamp(y + 1 - top, 0.0, 1.0);  // ground share of the pixel
      if (cover <= 0) {
        row[x] = qRgb(0, 0, 0);
        continue;
      }
      double v;
      if (y < edge) {
        // Hills: slopes turned to the sun (rising to the right) are bright, and
        // the light fades down toward their feet.
        const double slope = (skyline(x + 8.0) - skyline(x - 8.0)) / 16.0;
        const double depth = std::clamp((y - top) / std::max(1.0, edge - top), 0.0, 1.0);
        v = 170 - 120 * slope * (1 - 0.6 * depth) - 16 * depth + (fbm(x * 0.045, y * 0.11, 5, 4) - 0.5) * 30 +
            (lattice(x, y, 9) - 0.5) * 5;
        if (y + 1 > edge)  // blend into the plain across the edge
          v += (plainValue(x, y) - v) * (y + 1 - edge);
      } else {
        v = plainValue(x, y);
      }
      v *= cover;
      const int g = std::clamp(int(std::lround(v)), 0, 255);
      row[x] = qRgb(std::clamp(g + 3, 0, 255), g, std::clamp(g - 4, 0, 255));
    }
  }
}

void paintStars(QPainter& p) {
  Random rnd(4242);
  int placed = 0;
  while (placed < 26) {
    const double x = rnd.range(4, W - 4), y = rnd.range(4, 180);
    const double b = rnd.unit();
    if (y > skyline(x) - 8 || std::hypot(x - 236, y - 78) < 30) continue;
    ++placed;
    const double r = b > 0.85 ? 1.1 : 0.7;
    p.setBrush(grey(int(120 + 135 * b)));
    p.drawEllipse(QPointF(x, y), r, r);
  }
}

// The Earth, lit from the left like everything else.
void paintEarth(QPainter& p) {
  const QPointF c(236, 78);
  const double r = 17;
  const QPainterPath disc = ellipsePath(c, r, r);
  fill(p, disc, QColor(8, 14, 34));
  // Lit half: the disc minus a terminator ellipse pushed to the right.
  const QPainterPath lit = disc.subtracted(ellipsePath(c + QPointF(r * 0.35, 0), r * 0.72, r * 1.02));
  QRadialGradient ocean(c + QPointF(-r * 0.45, -r * 0.3), r * 1.5);
  ocean.setColorAt(0, QColor(110, 160, 230));
  ocean.setColorAt(0.55, QColor(40, 90, 190));
  ocean.setColorAt(1, QColor(16, 40, 100));
  fill(p, lit, ocean);
  p.save();
  p.setClipPath(lit);
  // Land and cloud bands.
  fill(p,
       poly({{c.x() - 10, c.y() - 6},
             {c.x() - 3, c.y() - 9},
             {c.x() + 1, c.y() - 2},
             {c.x() - 4, c.y() + 6},
             {c.x() - 9, c.y() + 3}}),
       QColor(120, 130, 80, 220));
  Random rnd(77);
  for (int i = 0; i < 9; ++i) {
    const double yy = c.y() - r + rnd.range(0, 2 * r);
    const double xx = c.x() - r + rnd.range(0, r * 1.2);
    p.setBrush(QColor(245, 248, 255, 150 + int(rnd.range(0, 90))));
    p.drawEllipse(QPointF(xx, yy), rnd.range(3, 8), rnd.range(1.0, 2.2));
  }
  p.restore();
  // A soft rim on the sunlit edge.
  p.setPen(QPen(QColor(160, 200, 255, 120), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 100 * 16, 160 * 16);
  p.setPen(Qt::NoPen);
}

// How much a crater of the plain is squashed by perspective at row y.
double squashAt(double y) {
  return std::clamp(0.16 + 0.36 * (y - kVanishing) / (H - kVanishing), 0.12, 0.55);
}

// A crater under a low sun from the left: a lit outer rim on the left, the bowl's left
// wall in shadow, its right wall bright.
void crater(QPainter& p, double cx, double cy, double w, double ground) {
  const double h = w * squashAt(cy);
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
  softDisc(c + QPointF(-w * 0.05, 0), w * 0.68, grey(int(ground + 20), 110));
  softDisc(c + QPointF(w * 0.07, 0), w * 0.6, grey(int(ground - 22), 90));
  // Bowl.
  const QPainterPath bowl = ellipsePath(c, w * 0.5, h * 0.5);
  fill(p, bowl,
       ramp({cx - w * 0.5, cy}, {cx + w * 0.5, cy},
            {{0, grey(int(ground - 24))}, {0.6, grey(int(ground - 8))}, {1, grey(int(ground + 22))}}));
  // Shadow cast by the left rim into the bowl, soft at its edge.
  const QPainterPath penumbra =
      bowl.subtracted(ellipsePath(c + QPointF(w * 0.17, h * 0.05), w * 0.47, h * 0.5));
  fill(p, penumbra, grey(int(ground * 0.45), 120));
  const QPainterPath shadow =
      bowl.subtracted(ellipsePath(c + QPointF(w * 0.22, h * 0.06), w * 0.47, h * 0.5));
  fill(p, shadow, grey(int(ground * 0.36), 190));
  // Sunlit inner wall on the right.
  const QPainterPath wall =
      bowl.subtracted(ellipsePath(c + QPointF(-w * 0.07, -h * 0.02), w * 0.47, h * 0.5));
  fill(p, wall, grey(int(ground + 46), 150));
}

struct Crater {
  double x, y, w;
};

// Places where nothing but small pits may go: the launch pad and the feet of things.
bool keepClear(double x, double y, double w) {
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
bool crowds(const std::vector<Crater>& placed, const Crater& c) {
  for (const Crater& o : placed) {
    if (c.w < o.w * 0.22 || o.w < c.w * 0.22) continue;
    const double dx = c.x - o.x, dy = (c.y - o.y) / squashAt(o.y);
    if (std::hypot(dx, dy) < 0.62 * (c.w + o.w)) return true;
  }
  return false;
}

void paintCraters(QPainter& p) {
  std::vector<Crater> craters = {
      // Large ones that frame the scene.
      {84, 450, 110}, {400, 446, 84}, {590, 300, 120}, {246, 252, 50}, {436, 234, 38},
      {20, 312, 60},  {610, 430, 80}, {300, 236, 24},  {160, 240, 28}, {520, 380, 44},
  };
  Random rnd(1969);
  for (int tries = 0; craters.size() < 135 && tries < 20000; ++tries) {
    const double y = kVanishing + 22 + std::pow(rnd.unit(), 1.35) * (H - kVanishing - 10);
    const double x = rnd.range(-20, W + 20);
    const double t = y - kVanishing;
    const double size = std::pow(rnd.unit(), 3.0);  // many small, a few large
    const Crater c{x, y, (2.5 + size * 17) * t / 70.0};
    if (c.w < 2.5 || keepClear(c.x, c.y, c.w) || crowds(craters, c)) continue;
    craters.push_back(c);
  }
  // Far ones first, so nearer rims overlap them.
  std::stable_sort(craters.begin(), craters.end(),
                   [](const Crater& a, const Crater& b) { return a.y < b.y; });
  for (const Crater& c : craters) {
    if (c.y - c.w * squashAt(c.y) < plainEdge(c.x) + 2) continue;
    crater(p, c.x, c.y, c.w, plainValue(int(c.x), int(c.y)));
  }
}

// Stones: irregular lumps with a lit top-left, a dark side and a short shadow to the right.
void paintStones(QPainter& p) {
  Random rnd(31337);
  for (int i = 0; i < 120; ++i) {
    const double y = kVanishing + 24 + std::pow(rnd.unit(), 1.2) * (H - kVanishing - 20);
    const double x = rnd.range(0, W);
    const double t = y - kVanishing;
    const double s = (0.5 + std::pow(rnd.unit(), 4) * 2.6) * t / 90.0;
    if (s < 0.7 || keepClear(x, y, s * 3)) continue;
    const double g = plainValue(int(x), int(y));
    fill(p, ellipsePath({x + s * 1.5, y + s * 0.2}, s * 1.8, s * 0.42), grey(int(g * 0.4), 170));
    QPolygonF lump;
    const int corners = 6 + int(rnd.unit() * 3);
    for (int k = 0; k < corners; ++k) {
      const double a = 2 * kPi * k / corners;
      const double rr = s * rnd.range(0.75, 1.15);
      lump << QPointF(x + std::cos(a) * rr,
                      y - s * 0.35 + std::sin(a) * rr * 0.72 - (std::sin(a) < 0 ? s * 0.15 : 0));
    }
    QLinearGradient body(QPointF(x - s, y - s), QPointF(x + s, y + s * 0.4));
    body.setColorAt(0, grey(int(g + 40)));
    body.setColorAt(0.45, grey(int(g - 5)));
    body.setColorAt(1, grey(int(g - 60)));
    fill(p, lump, body);
  }
}

// ---------------------------------------------------------------- shadows ------------

// The long shadows of the standing things, thrown to the right by the low sun.
void paintCastShadows(QPainter& p) {
  const QColor dark(20, 20, 20, 170);
  // Landing craft: the pads and the bulk of the stages.
  fill(p,
       poly({{60, 338},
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
  fill(p, poly({{46, 396}, {150, 382}, {160, 383}, {152, 386}, {50, 399}}), dark);
  fill(p, poly({{150, 382}, {190, 376}, {196, 379}, {158, 385}}), dark);
  // Astronaut.
  fill(p, poly({{288, 404}, {318, 400}, {410, 392}, {424, 396}, {414, 401}, {320, 408}}), dark);
  // Rover.
  fill(p, poly({{336, 370}, {466, 364}, {560, 354}, {580, 358}, {560, 366}, {470, 374}, {340, 376}}), dark);
}

// ---------------------------------------------------------------- landing craft ------

// Crinkled gold foil inside `face`: a base ramp, then many small facets of light and shade.
void foil(QPainter& p, const QPainterPath& face, const QColor& base, std::uint32_t seed) {
  const QRectF box = face.boundingRect();
  fill(p, face,
       ramp(box.topLeft(), box.bottomRight(), {{0, base.lighter(125)}, {0.5, base}, {1, base.darker(135)}}));
  p.save();
  p.setClipPath(face);
  Random rnd(seed);
  for (int i = 0; i < int(box.width() * box.height() / 14); ++i) {
    const double x = rnd.range(box.left() - 2, box.right());
    const double y = rnd.range(box.top() - 2, box.bottom());
    const double s = rnd.range(2, 6);
    const double shade = rnd.unit();
    QColor c =
        shade < 0.5 ? base.lighter(110 + int(shade * 90)) : base.darker(110 + int((shade - 0.5) * 110));
    c.setAlpha(150);
    fill(p,
         poly({{x, y},
               {x + s, y + rnd.range(-1.5, 1.5)},
               {x + s * rnd.range(0.3, 1.0), y + s * rnd.range(0.6, 1.2)},
               {x + rnd.range(-1, 1), y + s * rnd.range(0.5, 1.0)}}),
         c);
  }
  for (int i = 0; i < int(box.width() / 3); ++i) {
    const double x = rnd.range(box.left(), box.right());
    const double y = rnd.range(box.top(), box.bottom());
    line(p, {x, y}, {x + rnd.range(-4, 4), y + rnd.range(3, 9)}, QColor(90, 60, 10, 110), 0.7);
  }
  p.restore();
}

void footpad(QPainter& p, QPointF c, double rx) {
  const double ry = rx * 0.34;
  fill(p, ellipsePath(c + QPointF(rx * 0.5, ry * 0.5), rx * 1.3, ry * 0.8), QColor(20, 20, 20, 150));
  QLinearGradient g(c.x() - rx, c.y() - ry, c.x() + rx, c.y() + ry);
  g.setColorAt(0, grey(225));
  g.setColorAt(1, grey(110));
  fill(p, ellipsePath(c, rx, ry), g);
  fill(p, ellipsePath(c - QPointF(0, ry * 0.35), rx * 0.72, ry * 0.45), grey(200));
}

void paintLander(QPainter& p) {
  const QColor gold(205, 160, 55);
  const QColor strutLit(235, 225, 190), strutShade(120, 100, 60);

  // Far leg, behind everything.
  strut(p, {128, 296}, {128, 326}, 3.0, strutLit, strutShade);
  footpad(p, {128, 328}, 8);

  // Descent engine bell under the stage.
  fill(p, poly({{116, 300}, {140, 300}, {146, 318}, {110, 318}}),
       ramp({110, 0}, {146, 0}, {{0, grey(150)}, {0.35, grey(90)}, {1, grey(40)}}));
  fill(p, ellipsePath({128, 318}, 18, 3), grey(60));
  fill(p, ellipsePath({128, 318}, 15, 2), grey(25));

  // Side legs: main strut, the lower strut that braces it, the pad.
  const struct {
    QPointF top, foot, braceFrom, braceTo;
  } legs[] = {
      {{90, 268}, {56, 338}, {100, 300}, {68, 318}},
      {{166, 268}, {200, 338}, {156, 300}, {188, 318}},
  };
  for (const auto& leg : legs) {
    strut(p, leg.top, leg.foot, 4.0, strutLit, strutShade);
    strut(p, leg.braceFrom, leg.braceTo, 2.2, strutLit, strutShade);
    footpad(p, leg.foot + QPointF(0, 1), 10);
  }

  // Descent stage: an octagonal box in gold foil, lit side on the left.
  const QPainterPath leftFace = pathOf(poly({{84, 264}, {100, 259}, {100, 302}, {84, 297}}));
  const QPainterPath front = pathOf(poly({{100, 259}, {156, 259}, {156, 302}, {100, 302}}));
  const QPainterPath rightFace = pathOf(poly({{156, 259}, {172, 264}, {172, 297}, {156, 302}}));
  foil(p, leftFace, gold.lighter(118), 1);
  foil(p, front, gold, 2);
  foil(p, rightFace, gold.darker(150), 3);
  for (const QPainterPath* face : {&leftFace, &front, &rightFace})
    outline(p, *face, QColor(70, 45, 10, 170), 0.8);
  // Black thermal blanket at the bottom edge of the stage.
  fill(p,
       poly({{84, 294}, {100, 299}, {156, 299}, {172, 294}, {172, 297}, {156, 303}, {100, 303}, {84, 297}}),
       QColor(40, 34, 24));
  // Deck edge on top.
  fill(p, poly({{84, 264}, {98, 256}, {158, 256}, {172, 264}, {156, 259}, {100, 259}}),
       ramp({84, 0}, {172, 0}, {{0, grey(225)}, {1, grey(120)}}));

  // Front leg with its ladder and porch, standing out toward the viewer.
  strut(p, {112, 300}, {124, 330}, 2.2, strutLit, strutShade);
  strut(p, {144, 300}, {132, 330}, 2.2, strutLit, strutShade);
  fill(p, poly({{116, 294}, {140, 294}, {142, 298}, {114, 298}}), grey(200));
  strut(p, {124, 298}, {124, 346}, 2.6, strutLit, strutShade);
  strut(p, {132, 298}, {132, 346}, 2.6, strutLit, strutShade);
  for (double y = 304; y < 344; y += 6) line(p, {124.5, y}, {131.5, y}, grey(200), 1.3);
  footpad(p, {128, 350}, 12);

  // Ascent stage. Dark panels at the sides, silver crew cabin in the middle.
  const QPainterPath leftBox = pathOf(poly({{84, 230}, {102, 222}, {104, 256}, {86, 256}}));
  fill(p, leftBox, ramp({84, 0}, {104, 0}, {{0, grey(112)}, {1, grey(70)}}));
  const QPainterPath rightBox = pathOf(poly({{152, 222}, {174, 230}, {172, 256}, {152, 256}}));
  fill(p, rightBox, ramp({152, 0}, {174, 0}, {{0, grey(70)}, {1, grey(38)}}));
  const QPainterPath cabin =
      pathOf(poly({{104, 226}, {112, 212}, {144, 212}, {152, 226}, {152, 256}, {104, 256}}));
  fill(p, cabin,
       ramp({104, 212}, {152, 256},
            {{0, QColor(228, 226, 216)}, {0.6, QColor(176, 174, 166)}, {1, QColor(128, 126, 120)}}));
  const QPainterPath roof = pathOf(poly({{112, 212}, {120, 203}, {138, 203}, {144, 212}}));
  fill(p, roof, ramp({112, 0}, {144, 0}, {{0, grey(220)}, {1, grey(150)}}));
  const QColor edge(40, 40, 40, 190);
  for (const QPainterPath* part : {&leftBox, &rightBox, &cabin, &roof}) outline(p, *part, edge, 0.8);
  // Docking tunnel on the roof.
  fill(p, poly({{121, 196}, {137, 196}, {137, 205}, {121, 205}}),
       ramp({121, 0}, {137, 0}, {{0, grey(230)}, {1, grey(120)}}));
  fill(p, ellipsePath({129, 196}, 8, 2), grey(90));
  // Triangular windows.
  for (const QPolygonF& window :
       {poly({{108, 226}, {124, 215}, {122, 229}}), poly({{148, 226}, {132, 215}, {134, 229}})}) {
    fill(p, window,
         ramp(window.boundingRect().topLeft(), window.boundingRect().bottomRight(),
              {{0, QColor(120, 150, 200)}, {0.4, QColor(20, 30, 60)}, {1, QColor(8, 10, 20)}}));
    outline(p, pathOf(window), grey(70), 1.0);
  }
  // Hatch.
  const QPainterPath hatch = pathOf(poly({{119, 235}, {137, 235}, {137, 252}, {119, 252}}));
  fill(p, hatch, ramp({119, 235}, {137, 252}, {{0, grey(200)}, {1, grey(120)}}));
  outline(p, hatch, grey(85), 1.0);
  fill(p, ellipsePath({133, 244}, 1.4, 1.4), grey(60));
  // Seams between panels.
  for (const auto& [a, b] : {std::pair<QPointF, QPointF>{{104, 226}, {104, 256}},
                             {{152, 226}, {152, 256}},
                             {{104, 232}, {152, 232}}}) {
    line(p, a, b, grey(95), 0.8);
  }
  fill(p, poly({{84, 255}, {172, 255}, {172, 258}, {84, 258}}), grey(30));
  // Thruster quads on the corners: a block and its bells.
  for (const auto& [c, dir] : {std::pair<QPointF, double>{{86, 234}, -1}, {{172, 234}, 1}}) {
    fill(
        p,
        poly(
            {{c.x() - 4, c.y() - 4}, {c.x() + 4, c.y() - 4}, {c.x() + 4, c.y() + 4}, {c.x() - 4, c.y() + 4}}),
        grey(dir < 0 ? 190 : 110));
    fill(p,
         poly({{c.x() + dir * 4, c.y() - 2},
               {c.x() + dir * 9, c.y() - 3.5},
               {c.x() + dir * 9, c.y() + 3.5},
               {c.x() + dir * 4, c.y() + 2}}),
         grey(dir < 0 ? 160 : 90));
    fill(p,
         poly({{c.x() - 2, c.y() - 4},
               {c.x() - 3.5, c.y() - 9},
               {c.x() + 3.5, c.y() - 9},
               {c.x() + 2, c.y() - 4}}),
         grey(dir < 0 ? 175 : 100));
    fill(p,
         poly({{c.x() - 2, c.y() + 4},
               {c.x() - 3.5, c.y() + 9},
               {c.x() + 3.5, c.y() + 9},
               {c.x() + 2, c.y() + 4}}),
         grey(dir < 0 ? 150 : 80));
  }
  // Dish antenna on its boom, and a whip antenna.
  line(p, {150, 212}, {166, 196}, grey(170), 1.6);
  line(p, {166, 196}, {170, 190}, grey(150), 1.2);
  fill(p, ellipsePath({173, 186}, 8, 4.5), ramp({165, 182}, {181, 190}, {{0, grey(240)}, {1, grey(140)}}));
  fill(p, ellipsePath({174, 185}, 5.5, 2.8), grey(110));
  line(p, {174, 185}, {178, 181}, grey(200), 0.9);
  line(p, {114, 212}, {104, 188}, grey(200), 1.0);
}

// ---------------------------------------------------------------- flag ---------------

void paintFlag(QPainter& p) {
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
    fill(p, band, i % 2 == 0 ? QColor(190, 30, 40) : QColor(245, 245, 240));
  }
  fill(p,
       pathOf(poly({{x0 - 1, y0 - 4},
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
    fill(p, pathOf(poly({{x, y0 - 5}, {x + 1, y0 - 5}, {x + 1, y1 + 5}, {x, y1 + 5}})),
         s > 0 ? QColor(255, 255, 255, int(70 * s)) : QColor(0, 0, 20, int(-110 * s)));
  }
  p.restore();

  // Pole and the cross bar that holds the cloth out.
  line(p, {poleX, top}, {poleX, foot}, grey(120), 2.6, Qt::FlatCap);
  line(p, {poleX - 0.5, top}, {poleX - 0.5, foot}, grey(235), 1.0, Qt::FlatCap);
  line(p, {poleX, top + 2}, {x1 + 1, top + 2}, grey(200), 1.6);
  fill(p, ellipsePath({poleX, top - 1}, 2, 2), grey(220));
  fill(p, ellipsePath({poleX + 3, foot}, 5, 1.4), QColor(40, 40, 40, 180));
}

// ---------------------------------------------------------------- rover ---------------

void wheel(QPainter& p, QPointF c, double r, bool far) {
  const int dim = far ? -45 : 0;
  // Tyre: a mesh drum with chevron treads.
  QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
  g.setColorAt(0, grey(200 + dim));
  g.setColorAt(1, grey(95 + dim));
  fill(p, ellipsePath(c, r, r), g);
  p.save();
  p.setClipPath(ellipsePath(c, r, r));
  for (int i = 0; i < 18; ++i) {
    const double a = i * 2 * kPi / 18;
    const QPointF o = c + QPointF(std::cos(a), std::sin(a)) * r;
    const QPointF in = c + QPointF(std::cos(a + 0.12), std::sin(a + 0.12)) * (r * 0.78);
    line(p, o, in, grey(60 + dim, 200), 1.4);
  }
  p.restore();
  fill(p, ellipsePath(c, r * 0.62, r * 0.62), grey(150 + dim));
  fill(p, ellipsePath(c, r * 0.5, r * 0.5),
       ramp(c - QPointF(r * 0.5, r * 0.5), c + QPointF(r * 0.5, r * 0.5),
            {{0, grey(215 + dim)}, {1, grey(85 + dim)}}));
  fill(p, ellipsePath(c, r * 0.16, r * 0.16), grey(60 + dim));
  outline(p, ellipsePath(c, r, r), grey(45 + dim), 1.0);
}

void paintRover(QPainter& p) {
  const double ground = 370;
  const double r = 15;
  const QPointF front(358, ground - r), back(444, ground - r);

  // Far side wheels peek out behind and a little higher.
  wheel(p, front + QPointF(7, -4), r, true);
  wheel(p, back + QPointF(7, -4), r, true);

  // Chassis frame and its floor pan.
  fill(p, poly({{338, 342}, {466, 342}, {466, 350}, {338, 350}}),
       ramp({0, 342}, {0, 350}, {{0, grey(215)}, {1, grey(100)}}));
  fill(p, poly({{346, 350}, {458, 350}, {452, 355}, {352, 355}}), grey(70));

  // Seats: tube frames with webbing, the far one a little higher.
  for (const auto& [sx, lift] : {std::pair<double, double>{390, 1.5}, {410, 0.0}}) {
    const double base = 341 - lift;
    fill(p, poly({{sx, base}, {sx + 14, base}, {sx + 15, base - 5}, {sx + 1, base - 5}}),
         ramp({sx, base - 5}, {sx, base}, {{0, QColor(170, 178, 192)}, {1, QColor(110, 116, 130)}}));
    fill(p, poly({{sx + 11, base - 4}, {sx + 16, base - 24}, {sx + 20, base - 24}, {sx + 16, base - 4}}),
         ramp({sx + 11, 0}, {sx + 20, 0}, {{0, QColor(185, 192, 206)}, {1, QColor(115, 120, 135)}}));
    line(p, {sx + 16, base - 2}, {sx + 20.5, base - 25}, grey(235), 1.2);
    line(p, {sx, base - 5}, {sx + 15, base - 5}, grey(235), 1.0);
    line(p, {sx + 2, base}, {sx + 2, base + 1}, grey(200), 1.0);
  }
  // Rear pallet with tools.
  fill(p, poly({{440, 326}, {464, 326}, {464, 342}, {440, 342}}),
       ramp({440, 326}, {464, 342}, {{0, grey(200)}, {1, grey(105)}}));
  line(p, {446, 326}, {444, 312}, grey(190), 1.4);
  line(p, {452, 326}, {455, 314}, grey(170), 1.4);
  fill(p, poly({{440, 332}, {464, 332}, {464, 334}, {440, 334}}), grey(80));

  // Console on its post at the front, and the camera.
  line(p, {372, 342}, {376, 326}, grey(200), 2.0);
  fill(p, poly({{368, 318}, {384, 316}, {386, 326}, {370, 328}}),
       ramp({368, 316}, {386, 328}, {{0, grey(230)}, {1, grey(110)}}));
  fill(p, poly({{371, 320}, {380, 319}, {381, 323}, {372, 324}}), grey(55));
  fill(p, poly({{344, 330}, {354, 330}, {354, 338}, {344, 338}}),
       ramp({344, 330}, {354, 338}, {{0, grey(240)}, {1, grey(120)}}));
  fill(p, ellipsePath({343, 334}, 2.2, 2.2), grey(40));
  line(p, {349, 338}, {349, 342}, grey(160), 1.5);

  // High gain dish: an open umbrella of mesh on a mast.
  line(p, {362, 342}, {362, 292}, grey(215), 1.8);
  line(p, {363, 342}, {363, 292}, grey(120), 0.8);
  QPainterPath dish;
  dish.moveTo(342, 282);
  dish.quadTo(356, 300, 384, 292);
  dish.quadTo(366, 284, 342, 282);
  fill(p, dish, ramp({342, 282}, {384, 298}, {{0, grey(245)}, {0.6, grey(190)}, {1, grey(120)}}));
  outline(p, dish, grey(100), 0.8);
  for (double t = 0.2; t < 1.0; t += 0.2)
    line(p, {362, 292}, {342 + 42 * t, 282 + (t < 0.5 ? 14 * t : 10)}, grey(130, 160), 0.6);
  line(p, {362, 292}, {358, 280}, grey(200), 0.9);
  // Low gain antenna: a thin pole with a coil.
  line(p, {382, 342}, {384, 304}, grey(180), 1.0);
  fill(p, poly({{382, 304}, {386, 304}, {388, 296}, {380, 296}}), grey(210));

  // Near side wheels with their fenders.
  wheel(p, front, r, false);
  wheel(p, back, r, false);
  for (const QPointF& c : {front, back}) {
    QPainterPath fender;
    const QRectF outer(c.x() - r - 5, c.y() - r - 5, 2 * r + 10, 2 * r + 10);
    const QRectF inner(c.x() - r - 1, c.y() - r - 1, 2 * r + 2, 2 * r + 2);
    fender.arcMoveTo(outer, 190);
    fender.arcTo(outer, 190, -200);
    fender.arcTo(inner, -10, 200);
    fender.closeSubpath();
    fill(p, fender,
         ramp({c.x() - r, 0}, {c.x() + r, 0}, {{0, QColor(235, 225, 200)}, {1, QColor(150, 135, 105)}}));
  }
  // Tracks behind the vehicle.
  for (double x = 470; x < W; x += 5) {
    const double y = ground + 2 + (x - 470) * 0.05;
    fill(p, ellipsePath({x, y}, 2.2, 0.9), QColor(70, 70, 68, 160));
    fill(p, ellipsePath({x + 2, y - 7}, 1.8, 0.7), QColor(70, 70, 68, 130));
  }
}

// ---------------------------------------------------------------- astronaut ----------

const QColor kSuitLit(248, 247, 242), kSuitMid(218, 217, 212), kSuitShade(148, 149, 156);
const QColor kSuitEdge(78, 78, 84, 210);

// A padded tube of suit from a to b, lit on the side that faces the sun (left).
void limb(QPainter& p, QPointF a, QPointF b, double width) {
  const QPointF d = (b - a) / std::hypot((b - a).x(), (b - a).y());
  QPointF n(-d.y(), d.x());
  if (n.x() > 0) n = -n;
  const QPointF m = (a + b) / 2;
  line(p, a, b, kSuitEdge, width + 1.3);
  QLinearGradient g(m + n * (width / 2), m - n * (width / 2));
  g.setColorAt(0, kSuitLit);
  g.setColorAt(0.5, kSuitMid);
  g.setColorAt(1, kSuitShade);
  p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(a, b);
  p.setPen(Qt::NoPen);
}

// The suit's bellows at a joint: two short folds across the tube.
void folds(QPainter& p, QPointF at, QPointF along, double width) {
  const QPointF d = along / std::hypot(along.x(), along.y());
  const QPointF n(-d.y(), d.x());
  for (double k : {-1.6, 1.6}) {
    const QPointF c = at + d * k;
    line(p, c - n * (width * 0.42), c + n * (width * 0.42), grey(165, 200), 0.8);
  }
}

void glove(QPainter& p, QPointF c, double rx, double ry) {
  outline(p, ellipsePath(c, rx, ry), kSuitEdge, 1.1);
  fill(p, ellipsePath(c, rx, ry),
       ramp(c - QPointF(rx, ry), c + QPointF(rx, ry), {{0, grey(225)}, {1, grey(115)}}));
}

void paintAstronaut(QPainter& p) {
  // Backpack behind the shoulders.
  QPainterPath pack;
  pack.addRoundedRect(QRectF(275, 311, 42, 44), 4, 4);
  fill(p, pack, ramp({275, 0}, {317, 0}, {{0, kSuitLit}, {0.5, kSuitMid}, {1, kSuitShade}}));
  outline(p, pack, grey(125), 0.8);
  fill(p, poly({{279, 313}, {313, 313}, {313, 317}, {279, 317}}), grey(195));

  // Legs, slightly apart, with bellows at the knees, and boots.
  limb(p, {290, 358}, {287, 381}, 12.5);
  limb(p, {287, 381}, {286, 396}, 12);
  limb(p, {305, 358}, {308, 381}, 12.5);
  limb(p, {308, 381}, {309, 396}, 12);
  folds(p, {287, 381}, {0, 1}, 12);
  folds(p, {308, 381}, {0, 1}, 12);
  for (const auto& [x, toe] : {std::pair<double, double>{286, -6}, {309, 6}}) {
    QPainterPath boot;
    boot.moveTo(x - 7, 394);
    boot.lineTo(x + 7, 394);
    boot.quadTo(x + 7 + (toe > 0 ? toe : 0), 399, x + 7 + (toe > 0 ? toe : 1), 404);
    boot.lineTo(x - 7 + (toe < 0 ? toe : -1), 404);
    boot.quadTo(x - 7 + (toe < 0 ? toe : 0), 399, x - 7, 394);
    outline(p, boot, kSuitEdge, 1.2);
    fill(p, boot, ramp({x - 10, 394}, {x + 10, 404}, {{0, grey(232)}, {0.6, grey(190)}, {1, grey(115)}}));
    fill(p,
         poly({{x - 8 + std::min(toe, 0.0), 402},
               {x + 8 + std::max(toe, 0.0), 402},
               {x + 8 + std::max(toe, 0.0), 404.5},
               {x - 8 + std::min(toe, 0.0), 404.5}}),
         grey(58));
  }

  // Torso.
  QPainterPath torso;
  torso.moveTo(283, 321);
  torso.lineTo(313, 321);
  torso.quadTo(316, 342, 312, 364);
  torso.lineTo(284, 364);
  torso.quadTo(280, 342, 283, 321);
  outline(p, torso, kSuitEdge, 1.3);
  fill(p, torso, ramp({280, 322}, {316, 350}, {{0, kSuitLit}, {0.55, kSuitMid}, {1, kSuitShade}}));
  fill(p, poly({{284, 357}, {312, 357}, {312, 361}, {284, 361}}), grey(188));  // belt
  // Chest unit: a flat box of switches and knobs, hoses to the suit's connectors.
  const QPainterPath chest = pathOf(poly({{287, 335}, {306, 335}, {306, 346}, {287, 346}}));
  fill(p, chest, ramp({287, 335}, {306, 346}, {{0, grey(222)}, {1, grey(128)}}));
  outline(p, chest, grey(90), 0.8);
  fill(p, poly({{287, 335}, {306, 335}, {306, 337.5}, {287, 337.5}}), grey(165));
  for (double kx : {290.5, 294.5, 298.5}) fill(p, ellipsePath({kx, 341}, 1.2, 1.2), grey(70));
  fill(p, poly({{301, 339.5}, {304.5, 339.5}, {304.5, 343}, {301, 343}}), QColor(150, 45, 40));
  line(p, {290, 346}, {287, 352}, QColor(60, 90, 160), 1.6);
  line(p, {303, 346}, {307, 352}, QColor(170, 50, 50), 1.6);
  fill(p, ellipsePath({287, 353}, 1.8, 1.6), QColor(60, 90, 160));
  fill(p, ellipsePath({307, 353}, 1.8, 1.6), QColor(170, 50, 50));

  // The arm on the shaded side hangs down.
  limb(p, {312, 326}, {316, 344}, 8.5);
  limb(p, {316, 344}, {315, 357}, 8);
  folds(p, {316, 344}, {0, 1}, 8);
  glove(p, {315, 361}, 3.8, 4.4);

  // Helmet: white shell over a gold visor that mirrors the bright ground below.
  const QPointF hc(298, 309);
  fill(p, ellipsePath(hc + QPointF(0, 12), 11, 3.2), grey(170));  // neck ring
  outline(p, ellipsePath(hc, 13, 14), kSuitEdge, 1.3);
  fill(p, ellipsePath(hc, 13, 14),
       ramp(hc - QPointF(13, 14), hc + QPointF(13, 14), {{0, grey(252)}, {0.55, grey(212)}, {1, grey(140)}}));
  const QPainterPath visor = ellipsePath(hc + QPointF(-1.5, 1.5), 10, 9);
  QLinearGradient gold(hc.x(), hc.y() - 8, hc.x(), hc.y() + 10);
  gold.setColorAt(0, QColor(40, 30, 10));
  gold.setColorAt(0.45, QColor(150, 105, 30));
  gold.setColorAt(0.55, QColor(225, 185, 90));
  gold.setColorAt(1, QColor(110, 80, 30));
  fill(p, visor, gold);
  fill(p, ellipsePath(hc + QPointF(-5, -2.5), 3, 2), QColor(255, 250, 220, 200));
  outline(p, visor, QColor(90, 70, 30), 0.8);

  // The other arm up in a salute: elbow out to the side, hand at the brow.
  limb(p, {284, 326}, {266, 321}, 9);
  limb(p, {266, 321}, {281, 305}, 8);
  folds(p, {267, 320}, {-1, -0.6}, 8.5);
  glove(p, {284, 302.5}, 4.6, 3.2);
  line(p, {281, 301}, {288, 300.5}, grey(130), 0.7);
}

// Bootprints on the way from the landing craft.
void paintFootprints(QPainter& p) {
  Random rnd(12);
  for (int i = 0; i < 22; ++i) {
    const double t = i / 21.0;
    const double x = 150 + t * 130 + rnd.range(-4, 4) + (i % 2) * 5;
    const double y = 362 + t * 38 + rnd.range(-2, 2) + (i % 2) * 3;
    fill(p, ellipsePath({x, y}, 3.0, 1.2), QColor(62, 60, 56, 190));
    fill(p, ellipsePath({x + 0.8, y - 0.6}, 2.3, 0.6), QColor(205, 203, 195, 130));
  }
}

}  // namespace

QImage drawLunarScene() {
  QImage image(W, H, QImage::Format_RGB32);
  paintTerrain(image);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  paintStars(p);
  paintEarth(p);
  paintCraters(p);
  paintStones(p);
  paintCastShadows(p);
  paintLander(p);
  paintFlag(p);
  paintFootprints(p);
  paintRover(p);
  paintAstronaut(p);
  p.end();
  return image;
}

}  // namespace make_assets
