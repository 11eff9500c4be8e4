// SPDX-License-Identifier: MIT
#include "caption_widget.h"

#include <QMouseEvent>

namespace forms {

// Accepts both halves of a mouse click so that neither travels on to the parent, and calls the
// stored callback when the release falls inside the widget.
CaptionWidget::CaptionWidget(const ControlLook& look, std::function<void()> clicked)
    : look_(look), clicked_(std::move(clicked)) {}

void CaptionWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CaptionWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (rect().contains(event->position().toPoint())) clicked_();
}

}  // namespace forms
