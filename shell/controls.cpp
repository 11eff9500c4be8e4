// SPDX-License-Identifier: MIT
#include "controls.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "accessibility.h"
#include "basic.h"
#include "dispatcher.h"
#include "pictures.h"
#include "qt_color.h"
#include "twips.h"
#include "widgets.h"

namespace forms {

// A layout that gives no tab index leaves -1 here, which sorts ahead of an index of 0 or more when
// the form picks its tab order and first focus.
Control::Control(ControlHost& host, const ControlLayout& layout)
    : host_(host),
      name_(layout.name),
      accessibleName_(layout.accessibleName),
      tabIndex_(layout.tabIndex.value_or(-1)) {}

// The widget is not made here: each derived constructor makes its own from look_, so widget_ is
// still null while this one runs.
WindowedControl::WindowedControl(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : Control(host, layout),
      layout_(layout),
      look_{.caption = layout.caption,
            .foreColor = layout.foreColor.value_or(kDefaultForeColor),
            .backColor = layout.backColor.value_or(kDefaultBackColor),
            .font = font,
            .alignment = layout.alignment,
            .backStyle = layout.backStyle,
            .style = layout.style,
            .accessibleName = layout.accessibleName},
      visible_(layout.visible) {}

// The flag is kept apart from the widget because Qt reports a child as not visible while its
// parent is hidden; Attach applies it again.
void WindowedControl::Visible(bool visible) {
  visible_ = visible;
  if (widget_) widget_->setVisible(visible);
}

void WindowedControl::RaiseClick() const {
  if (click_) Dispatch(name_ + ".Click", click_);
}

// Qt hides a widget when its parent changes, so visibility is set last. The geometry counts from
// the new parent's corner, and that parent owns the widget from here on.
void WindowedControl::Attach(QWidget* parent) {
  widget_->setParent(parent);
  widget_->setGeometry(TwipsRectToPixels(layout_.left, layout_.top, layout_.width, layout_.height));
  widget_->setVisible(visible_);
}

Label::Label(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : WindowedControl(host, layout, font) {
  widget_ = new LabelWidget(look_, [this] { RaiseClick(); });
}

// The comparison has to come before the assignment. A caption change is announced only where no
// accessible name stands in for the caption.
void Label::Caption(const std::string& caption) {
  const bool changed = caption != look_.caption;
  look_.caption = caption;
  widget_->update();
  if (changed && look_.accessibleName.empty()) AnnounceNameChange(widget_);
}

void Label::ForeColor(ColorValue color) {
  look_.foreColor = color;
  widget_->update();
}

Frame::Frame(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : WindowedControl(host, layout, font) {
  widget_ = new FrameWidget(look_, [this] { RaiseClick(); });
}

CommandButton::CommandButton(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : WindowedControl(host, layout, font) {
  widget_ = new ButtonWidget(look_, [this] { RaiseClick(); });
}

// Qt reads a button's caption itself. Both are handed over only once the window is shown:
// telling Qt's accessibility anything starts its bridge, which must not delay the map.
void CommandButton::WindowShown() {
  // The cast holds because the constructor makes a ButtonWidget and nothing here replaces it.
  static_cast<ButtonWidget*>(widget_)->PublishCaption();
  if (!accessibleName_.empty()) widget_->setAccessibleName(QString::fromStdString(accessibleName_));
}

void WindowlessItem::Visible(bool visible) {
  Change([&] { visible_ = visible; });
}

// Visibility and bounds are taken on both sides of the change, and an empty rectangle stands for a
// hidden side: hiding an item reports its old place and nothing new. A move that rounds to the
// same pixels, or any move while hidden, reports nothing. Changes to anything else would go
// unpainted.
void WindowlessItem::Change(const std::function<void()>& apply) {
  const bool wasVisible = visible_;
  const QRect before = Bounds();
  apply();
  const QRect after = Bounds();
  if (wasVisible == visible_ && (!visible_ || before == after)) return;  // nothing shows differently
  host_.ItemChanged(wasVisible ? before : QRect(), visible_ ? after : QRect());
}

Image::Image(ControlHost& host, const ControlLayout& layout)
    : WindowlessItem(host, layout),
      left_(layout.left),
      top_(layout.top),
      width_(layout.width),
      height_(layout.height),
      stretch_(layout.stretch),
      picture_(std::make_unique<const QImage>(LoadPicture(QString::fromStdString(layout.picture)))) {
  // Set directly, not through Change: there is no earlier place to paint over.
  visible_ = layout.visible;
}

// Defined here because the header only declares QImage, and the unique_ptr needs the whole type to
// delete it.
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
  if (stretch_) {
    painter.drawImage(r, *picture_);
  } else {
    // Unstretched, the picture keeps its size and the control clips it.
    painter.drawImage(r.topLeft(), *picture_, QRect(QPoint(0, 0), r.size()));
  }
}

LineControl::LineControl(ControlHost& host, const ControlLayout& layout)
    : WindowlessItem(host, layout), layout_(layout) {
  visible_ = layout.visible;
}

QRect LineControl::Bounds() const {
  const QPoint a(TwipsToPixel(layout_.x1), TwipsToPixel(layout_.y1));
  const QPoint b(TwipsToPixel(layout_.x2), TwipsToPixel(layout_.y2));
  const QRect ends = QRect(a, b).normalized();  // both end pixels included
  // Width 4 gives half 1, so a level line grows one row up and two down: four rows. Widths below 1
  // count as 1.
  const int width = std::max(1, layout_.borderWidth), half = (width - 1) / 2;
  if (a.y() == b.y()) return ends.adjusted(0, -half, 0, width - 1 - half);
  if (a.x() == b.x()) return ends.adjusted(-half, 0, width - 1 - half, 0);
  // A slanted stroke reaches past the box of its end points, so the box grows by the full width on
  // every side.
  return ends.adjusted(-width, -width, width, width);
}

void LineControl::Paint(QPainter& painter) const {
  const QColor color = ToQColor(BorderColor());
  const QPoint a(TwipsToPixel(layout_.x1), TwipsToPixel(layout_.y1));
  const QPoint b(TwipsToPixel(layout_.x2), TwipsToPixel(layout_.y2));
  if (a.y() == b.y() || a.x() == b.x()) {
    // A level or upright line is a band BorderWidth pixels wide, centred on the segment.
    painter.fillRect(Bounds(), color);
    return;
  }
  QPen pen(color, layout_.borderWidth);
  // Qt's default square cap would lengthen the line by half its width at each end.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  // The half pixel moves the ends from pixel corners to pixel centres.
  painter.drawLine(QPointF(a) + QPointF(0.5, 0.5), QPointF(b) + QPointF(0.5, 0.5));
}

// The timer keeps the clock that is current now, and attaches to it before asking for a period.
Timer::Timer(ControlHost& host, const ControlLayout& layout)
    : Control(host, layout), clock_(CurrentClock()), enabled_(layout.enabled), interval_(layout.interval) {
  clock_.Attach(this);
  if (PeriodMs() > 0) clock_.Restart(this);
}

// The clock holds a bare pointer to the timer, so it must let go before the timer is gone.
Timer::~Timer() { clock_.Detach(this); }

// Setting the value it already has leaves the period running: 400 ms into a 500 ms period,
// Enabled(true) still ticks at 500, whereas Interval(500) would move the tick to 900.
void Timer::Enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_)
    clock_.Restart(this);
  else
    clock_.Stop(this);
}

// A disabled timer only stores the interval; enabling it later starts the period with that value.
void Timer::Interval(int ms) {
  if (ms < 0 || ms > 65535) errors::Raise(errors::kInvalidPropertyValue);
  interval_ = ms;
  if (enabled_) clock_.Restart(this);
}

void Timer::Tick() {
  if (tick_) Dispatch(name_ + ".Timer", tick_);
}

}  // namespace forms
