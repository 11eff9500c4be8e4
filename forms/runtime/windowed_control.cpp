// SPDX-License-Identifier: MIT
#include "windowed_control.h"

#include <QWidget>

#include "control_access.h"
#include "twips.h"

namespace forms {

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
            .accessibleName = layout.accessibleName,
            .live = layout.live},
      visible_(layout.visible) {}

void WindowedControl::Visible(bool visible) {
  visible_ = visible;
  if (!widget_) return;
  const bool appears = visible && !widget_->isVisible();
  widget_->setVisible(visible);
  // A control the user can reach that comes into view on a shown window is told of, so
  // that who cannot see it learns it is there and how to press it.
  if (appears && widget_->isVisible() && widget_->focusPolicy() != Qt::NoFocus)
    ControlAccess::TellScreenReaderLater(host_, widget_);
}

void WindowedControl::RaiseClick() const {
  if (click_) ControlAccess::RunHandler(host_, name_ + ".Click", click_);
}

void WindowedControl::Attach(QWidget* parent) {
  widget_->setParent(parent);
  widget_->setGeometry(TwipsRectToPixels(layout_.left, layout_.top, layout_.width, layout_.height));
  widget_->setVisible(visible_);
}

}  // namespace forms
