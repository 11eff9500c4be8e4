// SPDX-License-Identifier: MIT
#include "label.h"

#include "accessibility.h"
#include "control_access.h"
#include "label_widget.h"

namespace forms {

// A setter writes to look_ and then asks the widget to repaint; the widget's callback leads to
// RaiseClick.
Label::Label(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : WindowedControl(host, layout, font) {
  widget_ = new LabelWidget(look_, [this] { RaiseClick(); });
}

void Label::Caption(const std::string& caption) {
  // Compared before the assignment, which makes both equal; an unchanged caption still repaints
  // but tells a screen reader nothing.
  const bool changed = caption != look_.caption;
  look_.caption = caption;
  widget_->update();
  if (changed && look_.accessibleName.empty()) AnnounceNameChange(widget_);
  if (changed && look_.live) ControlAccess::TellScreenReaderLater(host_, widget_);
}

void Label::ForeColor(ColorValue color) {
  look_.foreColor = color;
  widget_->update();
}

}  // namespace forms
