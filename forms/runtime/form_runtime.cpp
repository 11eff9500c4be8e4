// SPDX-License-Identifier: MIT
#include "form_runtime.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "accessibility.h"
#include "accessibility_gate.h"
#include "control_access.h"
#include "dispatcher.h"
#include "fonts.h"
#include "qt_color.h"
#include "twips.h"

namespace forms {

namespace {

DesktopWindowStyle StyleFor(const FormLayout& layout, ProgramState& state) {
  // Style 0 is the one without a border. It has no title bar of either sort, whatever the program
  // state says of who draws them.
  const bool titleBar = layout.borderStyle != 0;
  return {.centred = layout.startUpPosition == 2,
          .inTaskbar = layout.showInTaskbar,
          .titleBar = titleBar,
          .ownTitleBar = titleBar && state.WindowsDrawTitleBars(),
          .minimizable = layout.minButton,
          .maximizable = layout.maxButton};
}

// Styles 2 and 5 alone can be resized by the user; every other one, the borderless 0 included, is
// fixed.
bool FixedSize(const FormLayout& layout) { return layout.borderStyle != 2 && layout.borderStyle != 5; }

Qt::BrushStyle BrushFor(int fillStyle) {
  switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    // Style 1 comes here and leaves the figure as an outline.
    default: return Qt::NoBrush;
  }
}

const char* NameOf(FormEvent event) {
  switch (event) {
    case FormEvent::Load: return "Load";
    case FormEvent::Resize: return "Resize";
    case FormEvent::Click: return "Click";
  }
  return "?";
}

}  // namespace

// The order counts: desktop_ is built around widget_, and its style needs state_.
FormRuntime::FormRuntime(const FormLayout& layout)
    : state_(ProgramState::Current()),
      layout_(layout),
      picture_(state_.Pictures().Picture(QString::fromStdString(layout.picture))),
      widget_(std::make_unique<FormWidget>(static_cast<FormWidgetHost&>(*this))),
      desktop_(std::make_unique<DesktopWindow>(*widget_, static_cast<DesktopWindowHost&>(*this),
                                               StyleFor(layout, state_))) {
  widget_->setWindowTitle(QString::fromStdString(layout_.caption));
  InstallAccessibleTree();
  // Read through the window's accessible interface, never set (accessibility_gate.h).
  widget_->SetReadName(
      QString::fromStdString(layout_.accessibleName.empty() ? layout_.caption : layout_.accessibleName));
  if (!layout_.icon.empty())
    widget_->setWindowIcon(state_.Pictures().Icon(QString::fromStdString(layout_.icon)));
  widget_->setFont(ToQFont(layout_.font.value_or(DefaultFont())));
  // Joined last, once the window is fully set up; the destructor leaves the list before any member
  // goes.
  state_.Windows().Join(this);
}

FormRuntime::~FormRuntime() { state_.Windows().Leave(this); }

void FormRuntime::AddControls(const std::vector<std::unique_ptr<Control>>& controls) {
  for (const auto& c : controls) {
    if (auto* windowed = dynamic_cast<WindowedControl*>(c.get())) {
      // The window is the parent unless Container() names a Frame. All controls and their widgets
      // exist by now, so here the frame may also stand after its contents in the list.
      QWidget* parent = widget_.get();
      for (const auto& other : controls)
        if (other->Name() == windowed->Container())
          if (auto* frame = dynamic_cast<Frame*>(other.get())) parent = WidgetOf(*frame);
      ControlAccess::Attach(*windowed, parent);
      windowed_.push_back(windowed);
      if (WidgetOf(*windowed)->focusPolicy() != Qt::NoFocus) focusable_.push_back(windowed);
    } else if (auto* item = dynamic_cast<WindowlessItem*>(c.get())) {
      windowless_.push_back(item);
    }
  }
  // Stable, so that equal indexes keep the layout's order: indexes 2, 0, 2 give the second
  // control, then the first, then the third.
  std::stable_sort(focusable_.begin(), focusable_.end(),
                   [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
  // Done after every control is attached, since Qt chains only widgets of the same window.
  for (size_t i = 1; i < focusable_.size(); ++i)
    QWidget::setTabOrder(WidgetOf(*focusable_[i - 1]), WidgetOf(*focusable_[i]));
}

void FormRuntime::Bind(FormEvent event, Handler handler) {
  // A later handler replaces the earlier one, and an empty one makes Raise and FireLoad pass the
  // event over.
  handlers_[static_cast<size_t>(event)] = std::move(handler);
}

void FormRuntime::SetClientSize(double width, double height) {
  clientWidth_ = width;
  clientHeight_ = height;
  // The twips are kept as given while the pixels are at least 1 each way: a width of 0 reads back
  // as 0 though the window is one pixel wide. The pixels are stored before the desktop window is
  // asked, so that ClientResized knows the size as our own when it comes back.
  clientPixels_ = QSize(std::max(1, TwipsExtentToPixels(width)), std::max(1, TwipsExtentToPixels(height)));
  desktop_->SetClientSize(clientPixels_, FixedSize(layout_));
  // With no surface yet there is nothing to fit: the first drawing or the first showing makes it
  // at the size that holds then.
  if (!surface_.IsNull()) EnsureSurface();
}

bool FormRuntime::Visible() const { return desktop_->Visible(); }

void FormRuntime::Show() {
  // FirstShown sets the flag, so only the first showing goes through the gate.
  if (shownOnce_)
    desktop_->Show();
  else
    MapBeforeTheBridge(*widget_, windowed_, [this] { desktop_->Show(); });
}

void FormRuntime::Hide() { desktop_->Hide(); }

void FormRuntime::EnsureSurface() {
  // A false from Resize ends the matter, so this can be called before each drawing without
  // painting the layers again.
  if (!surface_.Resize(clientPixels_, widget_->devicePixelRatioF())) return;
  RepaintLayers(QRect(QPoint(0, 0), clientPixels_));
  Invalidate(QRect(QPoint(0, 0), clientPixels_));
}

const QImage& FormRuntime::SurfaceFor(double ratio) {
  // A window moved to a screen of another pixel ratio asks with a new ratio. The surface is then
  // remade from the widget's own ratio, not from the argument.
  if (surface_.IsNull() || surface_.Ratio() != ratio) EnsureSurface();
  return surface_.Image();
}

void FormRuntime::RepaintLayers(const QRegion& area) {
  if (surface_.IsNull() || area.isEmpty()) return;
  QPainter p(&surface_.Canvas());
  p.setClipRegion(area);
  // The rectangle may be larger than the area, but the clip set above keeps the gaps between the
  // area's parts untouched.
  p.fillRect(area.boundingRect(), ToQColor(layout_.backColor));
  if (!picture_.isNull()) p.drawImage(QPoint(0, 0), picture_);
  // Items paint in layout order, so a later one covers an earlier one.
  for (const WindowlessItem* item : windowless_)
    if (item->Visible() && area.intersects(BoundsOf(*item))) ControlAccess::Paint(*item, p);
}

void FormRuntime::Exposed(const QRegion& area) {
  RepaintLayers(area);
  widget_->update(area);
}

void FormRuntime::ItemChanged(const QRect& before, const QRect& after) {
  if (surface_.IsNull()) return;  // the layers are painted whole when the surface is made
  // The old place must show again what lay beneath, the new one the item. An item 10 wide moved
  // from x 0 to 100 repaints two strips of 10 in the layers, while the widget is asked to update
  // the whole 110 between them.
  const QRegion area = QRegion(before) | QRegion(after);
  RepaintLayers(area);
  Invalidate(area.boundingRect());
}

// Qt's update() gathers the areas and repaints them once, when the event loop next runs:
// after the handler that drew, however many lines it drew.
void FormRuntime::Invalidate(const QRect& logical) {
  if (!logical.isNull()) widget_->update(logical);
}

void FormRuntime::Line(double x1, double y1, double x2, double y2, ColorValue color) {
  // Only a missing surface is made here; Circle has the size and ratio checked each time. The
  // rectangle that comes back from the drawing is all that the widget repaints.
  if (surface_.IsNull()) EnsureSurface();
  Invalidate(surface_.Line(x1, y1, x2, y2, qRgb(RedOf(color), GreenOf(color), BlueOf(color))));
}

void FormRuntime::Circle(double x, double y, double radius, const CircleFigure& figure, ColorValue outline,
                         ColorValue fill, int fillStyle) {
  EnsureSurface();
  Invalidate(
      surface_.Circle(x, y, radius, figure, ToQColor(outline), QBrush(ToQColor(fill), BrushFor(fillStyle))));
}

void FormRuntime::Raise(FormEvent event) {
  // Without a handler nothing is dispatched, so the event never appears among those in progress.
  if (const Handler& handler = HandlerOf(event))
    state_.Events().Dispatch(layout_.name + "." + NameOf(event), handler);
}

void FormRuntime::RunHandler(const std::string& event, const Handler& handler) const {
  state_.Events().Dispatch(event, handler);
}

QImage FormRuntime::Picture(const std::string& resource) const {
  return state_.Pictures().Picture(QString::fromStdString(resource));
}

void FormRuntime::FireLoad() {
  // Called directly and not through the dispatcher, unlike Raise: an error in the handler passes
  // on to the caller.
  if (const Handler& handler = HandlerOf(FormEvent::Load)) handler();
}

void FormRuntime::FirstShown() {
  // From here on a change of size raises Resize.
  shownOnce_ = true;
  EnsureSurface();
  FocusFirstControl();
}

void FormRuntime::ClientResized(const QSize& logical) {
  if (logical == clientPixels_) return;  // our own size, or a size we asked for
  clientPixels_ = logical;
  // The window system's size comes in whole pixels, so the twips are worked out anew from it and
  // any fraction the program had set is gone.
  clientWidth_ = PixelsToTwips(logical.width());
  clientHeight_ = PixelsToTwips(logical.height());
  // The surface is fitted before the event is raised, so that a Resize handler draws on one of the
  // new size.
  if (!surface_.IsNull()) EnsureSurface();
  if (shownOnce_) Raise(FormEvent::Resize);
}

void FormRuntime::CloseRequested() {
  // Closing a window through the window system ends the program, as Exit does; this comes
  // from Qt's close event, so the end must not throw.
  state_.End(0);
}

QColor FormRuntime::BackColour() const { return ToQColor(layout_.backColor); }

std::vector<DescribedPicture> FormRuntime::Pictures() const {
  std::vector<DescribedPicture> pictures;
  const QRect client(QPoint(0, 0), clientPixels_);
  // Without a description the picture is left out. Its rectangle is cut to the client area, since
  // a larger picture shows only in part.
  if (!picture_.isNull() && !layout_.pictureDescription.empty())
    pictures.push_back({QString::fromStdString(layout_.pictureDescription),
                        QRect(QPoint(0, 0), picture_.deviceIndependentSize().toSize()) & client, true});
  // Hidden items are listed too, marked as not visible; those without a name are not.
  for (const WindowlessItem* item : windowless_)
    if (!item->AccessibleName().empty())
      pictures.push_back({QString::fromStdString(item->AccessibleName()), BoundsOf(*item), item->Visible()});
  return pictures;
}

void FormRuntime::FocusFirstControl() {
  // focusable_ is in tab order; the first visible one takes the focus.
  for (WindowedControl* c : focusable_)
    if (c->Visible()) {
      WidgetOf(*c)->setFocus(Qt::OtherFocusReason);
      return;
    }
}

// The window is only hidden, not destroyed: the end may be asked for by one of its own handlers,
// which is then still running.
void FormRuntime::CloseForEnd() { desktop_->Hide(); }

}  // namespace forms
