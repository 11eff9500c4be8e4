// SPDX-License-Identifier: MIT
// A label's widget: its caption in its colours, wrapped at word boundaries where it does
// not fit.
#pragma once

#include "caption_widget.h"

namespace forms {

class LabelWidget : public CaptionWidget {
 public:
  using CaptionWidget::CaptionWidget;
  QAccessible::Role ReadRole() const override { return QAccessible::StaticText; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace forms
