// SPDX-License-Identifier: MIT
#include "form.h"

#include <algorithm>

#include "basic.h"
#include "circle_geometry.h"
#include "fonts.h"
#include "form_runtime.h"
#include "twips.h"

namespace forms {

namespace {

std::unique_ptr<Control> MakeControl(ControlHost& host, const ControlLayout& layout, const FontSpec& font) {
  switch (layout.kind) {
    case ControlKind::Label: return std::make_unique<Label>(host, layout, font);
    case ControlKind::Frame: return std::make_unique<Frame>(host, layout, font);
    case ControlKind::CommandButton: return std::make_unique<CommandButton>(host, layout, font);
    case ControlKind::Image: return std::make_unique<Image>(host, layout);
    case ControlKind::Line: return std::make_unique<LineControl>(host, layout);
    case ControlKind::Timer: return std::make_unique<Timer>(host, layout);
  }
  // Reached only by a kind outside the cases above, such as a number cast to ControlKind.
  throw std::logic_error("unknown control kind");
}

}  // namespace

FormRuntime& RuntimeOf(const Form& form) { return *form.runtime_; }

Form::Form(const FormLayout& layout)
    : layout_(layout),
      foreColor_(layout.foreColor.value_or(kDefaultForeColor)),
      font_(layout.font.value_or(DefaultFont())),
      runtime_(std::make_unique<FormRuntime>(layout_)) {
  // InheritedFont searches only the controls made so far, so a frame has to stand before its
  // contents in the layout to pass its font on; a control listed ahead of its frame gets the
  // window's font.
  for (const ControlLayout& c : layout_.controls)
    controls_.push_back(MakeControl(*runtime_, c, InheritedFont(c)));
  // The runtime takes the whole list at once, after the last control is made, because it looks
  // containers up by name in it.
  runtime_->AddControls(controls_);
  runtime_->SetClientSize(layout_.clientWidth, layout_.clientHeight);
}

// The runtime keeps raw pointers to the controls, so it goes first, while they still exist,
// whatever the order of the members.
Form::~Form() { runtime_.reset(); }

// A control takes its container's font when it stores none: a frame's, or the window's.
FontSpec Form::InheritedFont(const ControlLayout& control) const {
  if (control.font) return *control.font;
  if (!control.container.empty())
    for (const auto& c : controls_)
      if (c->Name() == control.container)
        if (auto* frame = dynamic_cast<const Frame*>(c.get())) return frame->Font();
  // Also reached when the container is not found or is no Frame.
  return font_;
}

void Form::OnLoad(Handler handler) { runtime_->Bind(FormEvent::Load, std::move(handler)); }
void Form::OnResize(Handler handler) { runtime_->Bind(FormEvent::Resize, std::move(handler)); }
void Form::OnClick(Handler handler) { runtime_->Bind(FormEvent::Click, std::move(handler)); }

double Form::ScaleWidth() const { return runtime_->ClientWidth(); }
double Form::ScaleHeight() const { return runtime_->ClientHeight(); }

bool Form::Visible() const { return runtime_->Visible(); }

void Form::Visible(bool visible) {
  if (visible)
    runtime_->Show();
  else
    runtime_->Hide();
}

// Without a border the outer size is the client area: a handler may read it for every
// line it draws, so that case does not ask the window system.
double Form::Width() const {
  if (layout_.borderStyle == 0) return ScaleWidth();
  const QMargins m = runtime_->FrameMargins();
  return ScaleWidth() + PixelsToTwips(m.left() + m.right());
}

double Form::Height() const {
  if (layout_.borderStyle == 0) return ScaleHeight();
  const QMargins m = runtime_->FrameMargins();
  return ScaleHeight() + PixelsToTwips(m.top() + m.bottom());
}

void Form::Width(double twips) {
  const QMargins m = runtime_->FrameMargins();
  // The value given is the outer width. With margins worth 120 twips, 3000 leaves 2880 for the
  // client area, and 100 would leave -20, which is held at 0.
  runtime_->SetClientSize(std::max(0.0, twips - PixelsToTwips(m.left() + m.right())), ScaleHeight());
  // Raised here because SetClientSize has already stored the new size: when the window system
  // reports that same size, ClientResized returns early. Before the first showing there is no
  // Resize at all.
  if (runtime_->ShownOnce()) runtime_->Raise(FormEvent::Resize);
}

void Form::Height(double twips) {
  const QMargins m = runtime_->FrameMargins();
  runtime_->SetClientSize(ScaleWidth(), std::max(0.0, twips - PixelsToTwips(m.top() + m.bottom())));
  // As with the width, this is raised even when the new height equals the old one.
  if (runtime_->ShownOnce()) runtime_->Raise(FormEvent::Resize);
}

void Form::FillStyle(int style) {
  // The range is the one BrushFor maps, where 1 is the style without a fill. It is checked before
  // the value is stored.
  if (style < 0 || style > 7) errors::Raise(errors::kInvalidPropertyValue);
  fillStyle_ = style;
}

void Form::Line(double x1, double y1, double x2, double y2, std::optional<ColorValue> color) {
  // foreColor_ is read at the moment of drawing, so changing it later leaves earlier lines as they
  // are.
  runtime_->Line(x1, y1, x2, y2, color.value_or(foreColor_));
}

void Form::Circle(double x, double y, double radius, std::optional<ColorValue> color,
                  std::optional<double> start, std::optional<double> end) {
  const CircleFigure figure = DescribeCircle(start, end);
  runtime_->Circle(x, y, radius, figure, color.value_or(foreColor_), fillColor_, fillStyle_);
}

}  // namespace forms
