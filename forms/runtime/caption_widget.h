// SPDX-License-Identifier: MIT
// What the widgets of labels and frames share: they read the look their control owns,
// keep mouse clicks to themselves (a click on a control never counts as a click on the
// window's background) and report a click through `clicked`. Each paints itself.
#pragma once

#include <QWidget>
#include <functional>

#include "accessible_sources.h"
#include "control_look.h"

namespace forms {

class CaptionWidget : public QWidget, public ReadableCaption {
 public:
  CaptionWidget(const ControlLook& look, std::function<void()> clicked);
  const ControlLook& Look() const override { return look_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  const ControlLook& look_;

 private:
  std::function<void()> clicked_;
};

}  // namespace forms
