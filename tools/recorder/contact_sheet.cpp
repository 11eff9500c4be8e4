// SPDX-License-Identifier: MIT
#include "contact_sheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace recorder {
namespace {

constexpr int kColumns = 4;
constexpr int kMargin = 28;
// Holds the 36-pixel title line and, 40 pixels down, the 22-pixel subtitle; the rest is space
// above the pictures.
constexpr int kHeaderHeight = 84;
constexpr int kGapX = 24, kGapY = 22;
// Two lines of text go in here, the title at 10 and the time at 34, ending at 54; moving either
// means checking this height.
constexpr int kLabelHeight = 58;
// The line runs 48 pixels down and the event names end at 94, so there are 2 pixels to spare.
constexpr int kTimelineHeight = 96;
constexpr int kBadgeRadius = 12;

const QColor kBackground(18, 21, 28);
const QColor kPictureEdge(62, 70, 86);
const QColor kTitle(236, 239, 244);
const QColor kMuted(150, 159, 176);
const QColor kAccent(236, 136, 62);  // the flame's orange
const QColor kSplashBlue(28, 110, 200);
const QColor kCountdownGrey(110, 118, 134);

QFont Font(int pixels, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // A size in pixels, not points, keeps the text independent of the screen's resolution and in
  // step with the fixed layout heights.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Seconds(Micros t) { return QString::number(static_cast<double>(t) / kSecond, 'f', 1) + " s"; }

// A numbered disc, as the labels and the timeline mark each moment.
void Badge(QPainter& p, QPointF centre, int number) {
  // The painter's pen, brush and font are changed and not restored, so whoever calls this sets its
  // own before drawing on.
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawEllipse(centre, kBadgeRadius, kBadgeRadius);
  p.setPen(kBackground);
  p.setFont(Font(14, true));
  p.drawText(QRectF(centre.x() - kBadgeRadius, centre.y() - kBadgeRadius, 2 * kBadgeRadius, 2 * kBadgeRadius),
             Qt::AlignCenter, QString::number(number));
}

void DrawTimeline(QPainter& p, const QRect& area, const RunSummary& run) {
  // At least 1, because x() divides by it and a run whose last frame is at 0 would otherwise
  // divide by zero.
  const Micros end = std::max<Micros>(run.lastFrameAt, 1);
  // Maps 0 to the left edge and the end of the run to left plus width. The cast comes before the
  // multiplication, so the fraction is kept.
  const auto x = [&](Micros t) { return area.left() + static_cast<double>(t) * area.width() / end; };
  const double lineY = area.top() + 48;
  p.setPen(kMuted);
  p.setFont(Font(12));
  p.drawText(
      QRectF(area.left() - 20, area.top(), area.width(), 14), Qt::AlignLeft | Qt::AlignTop,
      QStringLiteral("The whole recording, in seconds from the splash's first display; the discs mark the "
                     "moments above"));

  // The run in three stretches: the splash, the countdown, the ascent.
  struct Stretch {
    Micros from, to;
    QColor color;
  };
  // Each stretch starts where the one before stops, so the bars meet without a gap, as long as the
  // press, the lift-off and the last frame come in that order.
  const Stretch stretches[] = {{0, run.pressedAt, kSplashBlue},
                               {run.pressedAt, run.liftOffAt, kCountdownGrey},
                               {run.liftOffAt, end, kAccent}};
  for (const Stretch& s : stretches)
    p.fillRect(QRectF(x(s.from), lineY - 2, x(s.to) - x(s.from), 4), s.color);

  // A tick every second, a time every five.
  p.setFont(Font(12));
  // Counting in whole Micros keeps the test for every fifth second exact. A run of 12.4 s gets
  // ticks at 0 to 12 and times at 0, 5 and 10.
  for (Micros t = 0; t <= end; t += kSecond) {
    const bool major = t % (5 * kSecond) == 0;
    p.setPen(kMuted);
    p.drawLine(QPointF(x(t), lineY + 3), QPointF(x(t), lineY + (major ? 10 : 6)));
    if (major)
      p.drawText(QRectF(x(t) - 30, lineY + 12, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
                 QString::number(t / kSecond) + " s");
  }

  // What happens, below the line; the moments on the sheet, above it.
  struct Event {
    Micros at;
    QString text;
  };
  const Event events[] = {{run.pressedAt, QStringLiteral("Launch! pressed")},
                          {run.liftOffAt, QStringLiteral("lift-off")},
                          {run.exitShownAt, QStringLiteral("Exit shown")}};
  p.setFont(Font(13, true));
  for (const Event& e : events) {
    p.setPen(kTitle);
    p.drawLine(QPointF(x(e.at), lineY - 6), QPointF(x(e.at), lineY + 6));
    // Measured with the font set just before the loop, so that font has to be in place first; the
    // 4 pixels are slack against clipping.
    const double w = QFontMetricsF(p.font()).horizontalAdvance(e.text) + 4;
    // Centred on its mark, then pushed back inside the area: with the left edge at 48, a box 100
    // wide for a mark at 60 would start at 10 and starts at 48 instead.
    const double left = std::clamp(x(e.at) - w / 2, double(area.left()), area.right() - w);
    p.drawText(QRectF(left, lineY + 28, w, 18), Qt::AlignCenter, e.text);
  }
  for (size_t i = 0; i < run.shots.size(); ++i) {
    const double cx = x(run.shots[i].at);
    p.setPen(QPen(kAccent, 1));
    p.drawLine(QPointF(cx, lineY - 14), QPointF(cx, lineY - 2));
    // The centre is one radius above the stalk's top, so the disc rests on it. The number counts
    // from 1, as it does beside the pictures.
    Badge(p, QPointF(cx, lineY - 14 - kBadgeRadius), static_cast<int>(i) + 1);
  }
}

}  // namespace

QString WhenLabel(const Moment& moment) {
  // An unset time has to be ruled out before it is dereferenced; 0 is a set time and means the
  // press itself.
  if (!moment.afterLaunch) return QStringLiteral("on the splash, before Launch!");
  if (*moment.afterLaunch == 0) return QStringLiteral("as Launch! is pressed");
  return Seconds(*moment.afterLaunch) + " after Launch!";
}

ContactSheet DrawContactSheet(const RunSummary& run, const QString& title, const QString& subtitle) {
  ContactSheet sheet;
  // Without shots the result has a null image and no cells. The return also guards front() below,
  // which needs an element.
  if (run.shots.empty()) return sheet;
  // The first picture sets the size of each cell. Pictures are drawn unscaled, so the layout
  // relies on all of them having this size.
  const QSize cell = run.shots.front().picture.size();
  const int count = static_cast<int>(run.shots.size());
  const int columns = std::min(kColumns, count);
  // Rounds up: 6 shots in 4 columns give (6 + 3) / 4 = 2 rows. Fewer than four shots narrow the
  // sheet instead of leaving empty columns.
  const int rows = (count + columns - 1) / columns;
  const int width = 2 * kMargin + columns * cell.width() + (columns - 1) * kGapX;
  const int gridTop = kMargin + kHeaderHeight;
  const int rowHeight = cell.height() + kLabelHeight;
  const int timelineTop = gridTop + rows * rowHeight + (rows - 1) * kGapY + 8;
  const int height = timelineTop + kTimelineHeight + kMargin;

  sheet.image = QImage(width, height, QImage::Format_RGB32);
  sheet.image.fill(kBackground);
  QPainter p(&sheet.image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  p.setPen(kTitle);
  p.setFont(Font(28, true));
  p.drawText(QRect(kMargin, kMargin, width - 2 * kMargin, 36), Qt::AlignLeft | Qt::AlignVCenter, title);
  p.setPen(kMuted);
  p.setFont(Font(15));
  p.drawText(QRect(kMargin, kMargin + 40, width - 2 * kMargin, 22), Qt::AlignLeft | Qt::AlignVCenter,
             subtitle);

  for (int i = 0; i < count; ++i) {
    const Shot& shot = run.shots[i];
    const int row = i / columns, column = i % columns;
    // A last row that is not full sits in the middle.
    const int inRow = std::min(columns, count - row * columns);
    // Each missing cell moves the row by half a cell and half a gap. With 6 shots the second row
    // holds 2, so it starts one whole cell and gap further right.
    const int rowLeft = kMargin + (columns - inRow) * (cell.width() + kGapX) / 2;
    const QPoint topLeft(rowLeft + column * (cell.width() + kGapX), gridTop + row * (rowHeight + kGapY));
    SheetCell placed{QRect(topLeft, cell),
                     QRect(topLeft.x(), topLeft.y() + cell.height(), cell.width(), kLabelHeight)};

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kPictureEdge);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so with
    // this adjustment it runs just outside the picture and hides none of it. Without antialiasing
    // it stays sharp.
    p.drawRect(placed.picture.adjusted(-1, -1, 0, 0));
    p.drawImage(placed.picture.topLeft(), shot.picture);
    p.setRenderHint(QPainter::Antialiasing, true);

    Badge(p, QPointF(placed.label.left() + kBadgeRadius + 1, placed.label.top() + 12 + kBadgeRadius), i + 1);
    const int textLeft = placed.label.left() + 2 * kBadgeRadius + 12;
    p.setPen(kTitle);
    p.setFont(Font(17, true));
    p.drawText(QRect(textLeft, placed.label.top() + 10, placed.label.right() - textLeft, 24),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(shot.moment->title));
    p.setPen(kMuted);
    p.setFont(Font(14));
    p.drawText(QRect(textLeft, placed.label.top() + 34, placed.label.right() - textLeft, 20),
               Qt::AlignLeft | Qt::AlignVCenter, WhenLabel(*shot.moment));
    // Pushed in shot order, so cells[i] belongs to shots[i]; the summary in main.cpp pairs them by
    // that index.
    sheet.cells.push_back(placed);
  }

  // The inset of 20 and the margin of 28 leave room for the tick times, which reach 30 pixels past
  // the ends of the line.
  DrawTimeline(p, QRect(kMargin + 20, timelineTop, width - 2 * kMargin - 40, kTimelineHeight), run);
  // Painting has to end before the image is handed back, since the painter still points at it.
  p.end();
  return sheet;
}

}  // namespace recorder
