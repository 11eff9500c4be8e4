/*
 * Runs a window whose picture lives in an image, surface_, which the widget copies to the screen
 * when it paints. RepaintLayers puts down the back colour, the picture and the windowless items;
 * Line and Circle draw over them, and repainting the layers wipes those drawings in its area.
 * Changed areas gather in pending_ while a handler runs, and FlushPendingUpdate passes them to the
 * widget. The latest upright line may wait in column_, so WriteColumn has to run before anything
 * else reads or paints the surface. Sizes are kept in twips, and the surface is made in device
 * pixels.
 */
#include "form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "basic.h"
#include "circle_geometry.h"
#include "fonts.h"
#include "pictures.h"
#include "program.h"
#include "twips.h"
#include "x11_hints.h"

namespace forms {

// The window itself: shows the surface, turns clicks on the bare background into Click,
// hears the window system's exposes and closes.
class FormWidget : public QWidget {
 public:
  // The surface covers the whole client area, so Qt need not erase the background before each
  // paint.
  explicit FormWidget(Form& form) : form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The surface is first made when needed, and made again when the window comes to a screen with
    // another pixel ratio.
    if (form_.surface_.isNull() || form_.surface_.devicePixelRatio() != devicePixelRatioF())
      form_.EnsureSurface();
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPoint(0, 0), form_.Surface());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click needs the left button pressed and released on this widget; letting go outside its
    // area cancels it.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) form_.RaiseEvent("Click", form_.click_);
  }
  void showEvent(QShowEvent*) override {
    // The native window the filter watches exists only by the time of showing, and a later show
    // must not install the filter twice.
    if (windowHandle() && !watching_) {
      windowHandle()->installEventFilter(this);
      watching_ = true;
    }
    if (!form_.shownOnce_) {
      form_.FirstShown();
      firstResizePending_ = true;
    }
  }
  void resizeEvent(QResizeEvent* event) override {
    form_.WindowSystemResized(event->size());
    KeepCentred();
  }
  void moveEvent(QMoveEvent*) override { KeepCentred(); }
  void closeEvent(QCloseEvent* event) override {
    // Closing a window through the window system ends the program, as Exit does.
    event->accept();
    if (!ProgramEnded()) EndProgram(0);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == windowHandle()) {
      if (event->type() == QEvent::Expose) {
        KeepCentred();
        if (firstResizePending_ && windowHandle()->isExposed()) {
          // The first Resize comes at the first display: once the window system's first
          // exposes (which arrive together and bring back only the layers) are through,
          // so that what it paints is what the user first sees.
          firstResizePending_ = false;
          QTimer::singleShot(0, this, [this] { form_.RaiseEvent("Resize", form_.resize_); });
        }
      }
      // An area the window system uncovered: Qt's backing store would refill it from its
      // own copy without asking us, but what comes back there is the layers alone.
      if (event->type() == QEvent::Paint) form_.Exposed(static_cast<QPaintEvent*>(event)->region());
    }
    return false;
  }

 private:
  // The frame's size is known only once the window is mapped: centre again then.
  void KeepCentred() {
    // Centres again only when the frame differs from the one last centred with, so a window the
    // user has moved stays put. The margins are recorded before Centre because its move comes back
    // here through moveEvent.
    if (form_.layout_.startUpPosition == 2 && isVisible() && form_.FrameMargins() != centredWith_) {
      centredWith_ = form_.FrameMargins();
      form_.Centre();
    }
  }

  Form& form_;
  bool pressed_ = false;
  bool watching_ = false;
  bool firstResizePending_ = false;
  // No real frame has margins of -1, so the first check on a visible window centres it, even
  // without a frame.
  QMargins centredWith_{-1, -1, -1, -1};
};

namespace {

std::unique_ptr<Control> MakeControl(Form& form, const ControlLayout& layout) {
  switch (layout.kind) {
    case ControlKind::Label: return std::make_unique<Label>(form, layout);
    case ControlKind::Frame: return std::make_unique<Frame>(form, layout);
    case ControlKind::CommandButton: return std::make_unique<CommandButton>(form, layout);
    case ControlKind::Image: return std::make_unique<Image>(form, layout);
    case ControlKind::Line: return std::make_unique<LineControl>(form, layout);
    case ControlKind::Timer: return std::make_unique<Timer>(form, layout);
  }
  throw std::logic_error("unknown control kind");
}

Qt::WindowFlags FlagsFor(const FormLayout& layout) {
  Qt::WindowFlags flags = layout.showInTaskbar ? Qt::Window : Qt::Tool;
  // Without a border the title bar and button settings have no effect.
  if (layout.borderStyle == 0) return flags | Qt::FramelessWindowHint;
  // CustomizeWindowHint turns off Qt's default decorations, so only the parts named here are asked
  // for.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (layout.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (layout.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

bool FixedSize(const FormLayout& layout) { return layout.borderStyle != 2 && layout.borderStyle != 5; }

// Style 1 has no case of its own and gets NoBrush, so the figure stays unfilled.
Qt::BrushStyle BrushFor(int fillStyle) {
  switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}

}  // namespace

Form::Form(const FormLayout& layout)
    : layout_(layout),
      clientWidth_(layout.clientWidth),
      clientHeight_(layout.clientHeight),
      foreColor_(layout.foreColor.value_or(kDefaultForeColor)),
      font_(layout.font.value_or(DefaultFont())),
      picture_(LoadPicture(QString::fromStdString(layout.picture))),
      widget_(std::make_unique<FormWidget>(*this)) {
  widget_->setWindowFlags(FlagsFor(layout_));
  widget_->setWindowTitle(QString::fromStdString(layout_.caption));
  if (!layout_.icon.empty()) widget_->setWindowIcon(LoadIcon(QString::fromStdString(layout_.icon)));
  widget_->setFont(ToQFont(font_));

  // All controls are made before any is placed, so a control may name a Frame that comes later in
  // the layout.
  for (const ControlLayout& c : layout_.controls) controls_.push_back(MakeControl(*this, c));

  std::vector<WindowedControl*> focusable;
  for (const auto& c : controls_) {
    if (auto* windowed = dynamic_cast<WindowedControl*>(c.get())) {
      QWidget* parent =
          windowed->Container().empty() ? widget_.get() : ControlNamed<Frame>(windowed->Container()).Widget();
      windowed->Attach(parent);
      if (windowed->Widget()->focusPolicy() != Qt::NoFocus) focusable.push_back(windowed);
    } else if (auto* item = dynamic_cast<WindowlessItem*>(c.get())) {
      // Layout order is kept, and with it the painting order: later items cover earlier ones.
      windowless_.push_back(item);
    }
  }
  // Equal tab indexes keep their layout order. Neighbours are then linked in pairs, so indexes 2,
  // 0, 1 give the chain 0, 1, 2. Qt links only widgets of one window, hence after Attach.
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
  for (size_t i = 1; i < focusable.size(); ++i)
    QWidget::setTabOrder(focusable[i - 1]->Widget(), focusable[i]->Widget());
  ApplyClientSize();
}

Form::~Form() = default;

QWidget* Form::Widget() const { return widget_.get(); }

const QImage& Form::Surface() const {
  WriteColumn();
  return surface_;
}

// Puts the waiting upright line into the image; a negative x means none waits. Line has already
// clipped the column to the surface, so the pixels are written without a check, each as the
// four-byte QRgb of Format_RGB32.
void Form::WriteColumn() const {
  if (column_.x < 0) return;
  uchar* bits = surface_.bits();
  const qsizetype stride = surface_.bytesPerLine();
  for (int y = column_.top; y <= column_.bottom; ++y)
    reinterpret_cast<QRgb*>(bits + y * stride)[column_.x] = column_.rgb;
  column_ = {};
}

bool Form::Visible() const { return widget_->isVisible(); }

void Form::Visible(bool visible) {
  if (!visible) {
    widget_->hide();
    return;
  }
  // Placed before the first show so that it need not jump; the frame is still unknown here, and
  // KeepCentred corrects for it later.
  if (!shownOnce_ && layout_.startUpPosition == 2) Centre();
  if (!shownOnce_ && !layout_.showInTaskbar) MarkSkipTaskbar(widget_.get());
  widget_->show();
  if (QGuiApplication::platformName() != "offscreen") widget_->raise();  // offscreen has no stacking
  widget_->activateWindow();
}

// The frame's thickness on each side, zero while hidden: an outer left of 100 and an inner left of
// 104 give 4.
QMargins Form::FrameMargins() const {
  if (!widget_->isVisible()) return {};
  const QRect outer = widget_->frameGeometry(), inner = widget_->geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

// Without a border the outer size is the client area; the splash's painting reads its
// height for every line, so that case does not ask the window system.
double Form::Width() const {
  if (layout_.borderStyle == 0) return clientWidth_;
  const QMargins m = FrameMargins();
  return clientWidth_ + PixelsToTwips(m.left() + m.right());
}

double Form::Height() const {
  if (layout_.borderStyle == 0) return clientHeight_;
  const QMargins m = FrameMargins();
  return clientHeight_ + PixelsToTwips(m.top() + m.bottom());
}

void Form::Width(double twips) {
  const QMargins m = FrameMargins();
  // The value set is the outer width, so the frame comes off it, and a value smaller than the
  // frame gives 0.
  clientWidth_ = std::max(0.0, twips - PixelsToTwips(m.left() + m.right()));
  ApplyClientSize();
  // Resize is raised here because the widget's own resize event brings back the size just stored,
  // which WindowSystemResized ignores. The handler thus runs once.
  if (shownOnce_) RaiseEvent("Resize", resize_);
}

void Form::Height(double twips) {
  const QMargins m = FrameMargins();
  clientHeight_ = std::max(0.0, twips - PixelsToTwips(m.top() + m.bottom()));
  ApplyClientSize();
  if (shownOnce_) RaiseEvent("Resize", resize_);
}

// At least one pixel each way, since a QImage without extent is null and would count as no
// surface.
QSize Form::ClientPixels() const {
  return QSize(std::max(1, TwipsExtentToPixels(clientWidth_)),
               std::max(1, TwipsExtentToPixels(clientHeight_)));
}

void Form::ApplyClientSize() {
  if (FixedSize(layout_))
    widget_->setFixedSize(ClientPixels());
  else
    widget_->resize(ClientPixels());
  if (!surface_.isNull()) EnsureSurface();
}

// Makes the surface fit the client size and pixel ratio: 400 by 300 at ratio 1.5 needs 600 by 450.
// If it fits already, the drawings on it stay; otherwise they are lost and the new one holds only
// the layers.
void Form::EnsureSurface() {
  const double ratio = widget_->devicePixelRatioF();
  const QSize device = (QSizeF(ClientPixels()) * ratio).toSize();
  if (surface_.size() == device && surface_.devicePixelRatio() == ratio) return;
  // Must come before RepaintLayers, which would otherwise write the old column into the new image,
  // perhaps outside it.
  column_ = {};  // the new surface gets its layers, the old one's lines go with it
  surface_ = QImage(device, QImage::Format_RGB32);
  surface_.setDevicePixelRatio(ratio);
  RepaintLayers(QRect(QPoint(0, 0), ClientPixels()));
  Invalidate(QRect(QPoint(0, 0), ClientPixels()));
}

void Form::RepaintLayers(const QRegion& area) {
  if (surface_.isNull() || area.isEmpty()) return;
  // The waiting line was drawn before this repaint, so it has to go in first and be covered;
  // written later, it would show on top.
  WriteColumn();
  QPainter p(&surface_);
  p.setClipRegion(area);
  p.fillRect(area.boundingRect(), ToQColor(layout_.backColor));
  if (!picture_.isNull()) p.drawImage(QPoint(0, 0), picture_);
  for (const WindowlessItem* item : windowless_)
    if (item->Visible() && area.intersects(item->Bounds())) item->Paint(p);
}

void Form::Exposed(const QRegion& area) {
  RepaintLayers(area);
  // Goes to the widget directly, not through Invalidate, so uncovered areas do not wait for a
  // running handler to end.
  widget_->update(area);
}

void Form::ItemChanged(const QRect& before, const QRect& after) {
  if (surface_.isNull()) return;  // the layers are painted whole when the surface is made
  // Two separate rectangles, so that drawings between the old place and the new one survive. The
  // bounding box below only copies more of the surface to the screen.
  const QRegion area = QRegion(before) | QRegion(after);
  RepaintLayers(area);
  Invalidate(area.boundingRect());
}

// The areas are joined into one box. Outside any handler it is handed over at once; inside one it
// waits.
void Form::Invalidate(const QRect& logical) {
  pending_ |= logical;
  if (EventsInProgress().empty()) FlushPendingUpdate();
}

void Form::FlushPendingUpdate() {
  // This also empties column_, so the next line over the same pixels takes the full path in Line
  // and asks for them to be shown again.
  WriteColumn();
  if (pending_.isEmpty()) return;
  widget_->update(pending_);
  pending_ = QRect();
}

void Form::FillStyle(int style) {
  if (style < 0 || style > 7) errors::Raise(errors::kInvalidPropertyValue);
  fillStyle_ = style;
}

// Drawing goes straight into the surface in device pixels, while the area to show is worked out in
// logical pixels, as the widget expects.
void Form::Line(double x1, double y1, double x2, double y2, std::optional<ColorValue> color) {
  if (surface_.isNull()) EnsureSurface();
  const double ratio = surface_.devicePixelRatio();
  const ColorValue c = color.value_or(foreColor_);
  const QRgb rgb = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
  int ax = TwipsToDevicePixel(x1, ratio), ay = TwipsToDevicePixel(y1, ratio);
  const int bx = TwipsToDevicePixel(x2, ratio), by = TwipsToDevicePixel(y2, ratio);
  const int w = surface_.width(), h = surface_.height();
  if (ax == bx) {
    // Upright lines, the common case, go down one column; see PendingColumn.
    const int top = std::max(0, std::min(ay, by)), bottom = std::min(h - 1, std::max(ay, by));
    // Clipping can leave nothing: rows -20 to -5 give top 0 and bottom -5. The waiting column is
    // still written, to keep the order of drawing.
    if (ax < 0 || ax >= w || top > bottom) {
      WriteColumn();
    } else if (column_.x == ax && column_.top == top && column_.bottom == bottom) {
      // Redrawing the same column only changes its colour, so a run of such lines costs one write
      // to the image.
      column_.rgb = rgb;
      return;  // the same pixels as the line before, which asked for them to be shown
    } else {
      // Only one column can wait, so the earlier one goes into the image before its place is
      // taken.
      WriteColumn();
      column_ = {ax, top, bottom, rgb};
    }
  } else {
    WriteColumn();
    uchar* bits = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    // Bresenham, both end points included.
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    // From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the pixels are (0,0), (1,0),
    // (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
      // End points may lie off the surface, so each pixel is checked while the walk goes on to the
      // end.
      if (ax >= 0 && ay >= 0 && ax < w && ay < h) reinterpret_cast<QRgb*>(bits + ay * stride)[ax] = rgb;
      if (ax == bx && ay == by) break;
      // Taken once, so that both tests below see the error as it was before either step.
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, ax += sx;
      if (e2 <= dx) err += dx, ay += sy;
    }
  }
  const QRect touched(QPoint(TwipsToPixel(std::min(x1, x2)), TwipsToPixel(std::min(y1, y2))),
                      QPoint(TwipsToPixel(std::max(x1, x2)), TwipsToPixel(std::max(y1, y2))));
  Invalidate(touched);
}

namespace {

// Arcs are drawn as polylines through points on a fixed grid of angles, so that an arc
// drawn over part of an earlier circle lands on exactly the same pixels.
constexpr int kArcSteps = 720;
// Half a degree, in radians.
constexpr double kArcStep = 2 * std::numbers::pi / kArcSteps;

// Returns the exact start, the grid angles between and the exact end. From 0 over a quarter turn
// that is steps 0 to 180, or 181 points. A start or end within 1e-9 of a grid angle uses the
// grid's point, so arcs meeting there share it.
std::vector<QPointF> ArcPoints(const QPointF& centre, double r, double start, double sweep) {
  auto at = [&](double angle) {
    // Minus, because y grows downwards on the surface while angles run counterclockwise.
    return QPointF(centre.x() + r * std::cos(angle), centre.y() - r * std::sin(angle));
  };
  // Step 720 becomes step 0, so a full circle from 0 ends on the very point it began with.
  auto onGrid = [&](long k) { return at(static_cast<double>(k % kArcSteps) * kArcStep); };
  std::vector<QPointF> points;
  const double end = start + sweep;
  // The small addend keeps a start on the grid from rounding down to the step before.
  const long first = static_cast<long>(std::floor(start / kArcStep + 1e-9));
  points.push_back(std::fabs(first * kArcStep - start) < 1e-9 ? onGrid(first) : at(start));
  for (long k = first + 1; k * kArcStep < end - 1e-9; ++k) points.push_back(onGrid(k));
  const long last = std::lround(end / kArcStep);
  points.push_back(std::fabs(last * kArcStep - end) < 1e-9 ? onGrid(last) : at(end));
  return points;
}

}  // namespace

void Form::Circle(double x, double y, double radius, std::optional<ColorValue> color,
                  std::optional<double> start, std::optional<double> end) {
  const CircleFigure figure = DescribeCircle(start, end);
  EnsureSurface();
  // The painter draws over the surface at once, so a line drawn earlier has to be in the image by
  // now.
  WriteColumn();
  const QPointF centre(TwipsToPixelF(x), TwipsToPixelF(y));
  const double r = TwipsToPixelF(radius);
  const std::vector<QPointF> arc = ArcPoints(centre, r, figure.startAngle, figure.sweep);

  QPainter p(&surface_);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (figure.Filled()) {
    std::vector<QPointF> area;
    if (!figure.fullCircle) area.push_back(centre);  // a pie runs out along both radius lines
    area.insert(area.end(), arc.begin(), arc.end());
    // No pen for the filling, as the outline and the radius lines are drawn separately below.
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(ToQColor(fillColor_), BrushFor(fillStyle_)));
    p.drawPolygon(area.data(), static_cast<int>(area.size()));
  }
  // The outline is drawn the same way for open and closed figures, so that an arc drawn
  // over an earlier figure's outline lands on the same pixels.
  p.setPen(QPen(ToQColor(color.value_or(foreColor_)), 0));  // cosmetic: one device pixel
  p.drawPolyline(arc.data(), static_cast<int>(arc.size()));
  if (figure.startRadius) p.drawLine(centre, arc.front());
  if (figure.endRadius) p.drawLine(centre, arc.back());
  // The margin takes in pixels on the rim: centre 50 and radius 20 give a box over 30 to 69, while
  // the outline can touch 70.
  Invalidate(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// Calls the handler directly; unlike RaiseEvent, it leaves naming the event and catching errors to
// the caller.
void Form::FireLoad() {
  if (load_) load_();
}

void Form::RaiseEvent(const char* event, const Handler& handler) {
  if (handler) Dispatch(Name() + "." + event, handler);
}

// From here on, size changes raise Resize; before the first showing they only store the size.
void Form::FirstShown() {
  shownOnce_ = true;
  EnsureSurface();
  FocusFirstControl();
}

void Form::WindowSystemResized(const QSize& pixels) {
  if (pixels == ClientPixels()) return;  // our own size, or a size we asked for
  // The new size is stored before EnsureSurface, which measures by it. Resize comes last, so its
  // handler draws on the new surface.
  clientWidth_ = PixelsToTwips(pixels.width());
  clientHeight_ = PixelsToTwips(pixels.height());
  if (!surface_.isNull()) EnsureSurface();
  if (shownOnce_) RaiseEvent("Resize", resize_);
}

// Picks the lowest tab index among visible controls that take focus; on a tie the earlier one in
// the layout wins.
void Form::FocusFirstControl() {
  const WindowedControl* first = nullptr;
  for (const auto& c : controls_)
    if (auto* w = dynamic_cast<const WindowedControl*>(c.get()))
      if (w->Visible() && w->Widget()->focusPolicy() != Qt::NoFocus &&
          (!first || w->TabIndex() < first->TabIndex()))
        first = w;
  if (first) first->Widget()->setFocus(Qt::OtherFocusReason);
}

// Uses the whole screen, not just the part free of panels: 400 by 300 on 1920 by 1080 goes to
// (760, 390). The frame counts only once the window is visible.
void Form::Centre() {
  QScreen* screen = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = widget_->isVisible() ? widget_->frameGeometry().size() : widget_->size();
  widget_->move(area.x() + (area.width() - outer.width()) / 2,
                area.y() + (area.height() - outer.height()) / 2);
}

// Hiding sends no close event, and the widget lives on until the form is destroyed.
void Form::CloseForEnd() { widget_->hide(); }

}  // namespace forms
