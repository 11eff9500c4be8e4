// SPDX-License-Identifier: MIT
#include "command_button.h"

#include "button_widget.h"

namespace forms {

CommandButton::CommandButton(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : WindowedControl(host, layout, font) {
  // The widget keeps a reference to look_, not a copy, so look_ must outlive it.
  widget_ = new ButtonWidget(look_, [this] { RaiseClick(); });
}

// Qt reads a button's caption itself.
void CommandButton::TellAccessibility() {
  // The cast holds because the constructor makes widget_ a ButtonWidget.
  static_cast<ButtonWidget*>(widget_)->PublishCaption();
  if (!accessibleName_.empty()) widget_->setAccessibleName(QString::fromStdString(accessibleName_));
}

}  // namespace forms
