// SPDX-License-Identifier: MIT
#include "frame.h"

#include "frame_widget.h"

namespace forms {

// Gives the control a widget that paints border and caption and reports clicks through RaiseClick.
Frame::Frame(ControlHost& host, const ControlLayout& layout, const FontSpec& font)
    : WindowedControl(host, layout, font) {
  widget_ = new FrameWidget(look_, [this] { RaiseClick(); });
}

}  // namespace forms
