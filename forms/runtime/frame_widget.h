// SPDX-License-Identifier: MIT
// A frame's widget: an etched border through the middle of its caption's line.
#pragma once

#include "caption_widget.h"

namespace forms {

class FrameWidget : public CaptionWidget {
 public:
  using CaptionWidget::CaptionWidget;
  QAccessible::Role ReadRole() const override { return QAccessible::Grouping; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace forms
