// SPDX-License-Identifier: MIT
// A window's stored layout as data: the window's properties, then its controls in stored
// order. Positions and sizes are twips; colours 0x00BBGGRR. Unset values take the
// runtime's initial values; every member has one, so a layout names only what it sets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "color.h"

namespace forms {

struct FontSpec {
  std::string name{};
  double sizePt = 8.25;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  int charset = 0;
};

enum class ControlKind { Label, Frame, CommandButton, Image, Line, Timer };

struct ControlLayout {
  ControlKind kind = ControlKind::Label;
  std::string name{};
  std::string container{};  // a frame's name, or empty for the window itself
  double left = 0, top = 0, width = 0, height = 0;
  std::optional<int> tabIndex{};
  std::string caption{};
  std::optional<ColorValue> backColor{};
  std::optional<ColorValue> foreColor{};
  std::optional<FontSpec> font{};  // none: the container's font
  int style = 0;                   // CommandButton: 1 paints it in its BackColor
  int alignment = 0;               // Label: 0 left, 1 right, 2 centred
  int backStyle = 1;               // Label: 0 transparent, 1 opaque
  bool visible = true;
  bool enabled = true;
  int interval = 0;                         // Timer, ms
  std::string picture{};                    // Image: a resource path
  bool stretch = false;                     // Image
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;    // Line
  int borderWidth = 1;                      // Line, pixels
  std::optional<ColorValue> borderColor{};  // Line
  // What assistive technology reads for the control: an Image's short description, the
  // name of a Frame without a caption. Empty: its caption, if it has one.
  std::string accessibleName{};
  // Label: each caption the program gives it is told to screen readers as it shows.
  bool live = false;
};

struct FormLayout {
  std::string name{};
  std::string caption{};
  double left = 0, top = 0;
  double clientWidth = 0, clientHeight = 0;  // the client area, twips
  ColorValue backColor = kDefaultBackColor;
  std::optional<ColorValue> foreColor{};
  std::string picture{};             // a resource path
  std::string pictureDescription{};  // Picture in a few words, for assistive technology
  std::string accessibleName{};      // the window's name for assistive technology; empty: Caption
  int borderStyle = 2;               // 0 none, 1 fixed single, 2 sizable
  std::string icon{};                // a resource path; empty: the application's icon
  bool maxButton = true;
  bool minButton = true;
  std::optional<FontSpec> font{};
  bool showInTaskbar = true;
  int startUpPosition = 0;  // 2 centres the window on the screen
  std::vector<ControlLayout> controls{};
};

}  // namespace forms
