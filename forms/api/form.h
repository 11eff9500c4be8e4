// SPDX-License-Identifier: MIT
// A top-level window: its stored properties, its controls, its events (Load, Resize and
// Click on the background) and the drawing methods Line and Circle, in twips.
//
// Line and Circle draw onto the window's surface at once and are not kept: where the
// window system uncovers the window or a windowless control moves, what comes back is the
// BackColor, the Picture and the windowless controls, not the figures.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls.h"
#include "layout.h"

namespace forms {

class FormRuntime;

class Form {
 public:
  explicit Form(const FormLayout& layout);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return layout_.name; }
  const FormLayout& Layout() const { return layout_; }

  // Properties.
  const std::string& Caption() const { return layout_.caption; }
  bool Visible() const;
  void Visible(bool visible);
  double ScaleWidth() const;
  double ScaleHeight() const;
  // The outer size: the client area and the border the window system adds.
  double Width() const;
  double Height() const;
  void Width(double twips);
  void Height(double twips);
  ColorValue BackColor() const { return layout_.backColor; }
  ColorValue ForeColor() const { return foreColor_; }
  int BorderStyle() const { return layout_.borderStyle; }
  int FillStyle() const { return fillStyle_; }
  void FillStyle(int style);
  ColorValue FillColor() const { return fillColor_; }
  void FillColor(ColorValue color) { fillColor_ = color; }
  const FontSpec& Font() const { return font_; }

  // Drawing onto the surface with a 1-pixel solid pen and no antialiasing.
  void Line(double x1, double y1, double x2, double y2, std::optional<ColorValue> color = {});
  void Circle(double x, double y, double radius, std::optional<ColorValue> color = {},
              std::optional<double> start = {}, std::optional<double> end = {});

  // Events.
  void OnLoad(Handler handler);
  void OnResize(Handler handler);
  void OnClick(Handler handler);

  // The controls, in stored order, and one of them by name.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  template <typename C>
  C& ControlNamed(const std::string& name) const {
    for (const auto& c : controls_)
      if (c->Name() == name)
        if (auto* typed = dynamic_cast<C*>(c.get())) return *typed;
    throw std::logic_error("no control " + name + " of that kind on " + Name());
  }

 private:
  friend FormRuntime& RuntimeOf(const Form& form);
  FontSpec InheritedFont(const ControlLayout& control) const;

  FormLayout layout_;
  ColorValue foreColor_;
  int fillStyle_ = 1;  // transparent
  ColorValue fillColor_ = RGB(0, 0, 0);
  FontSpec font_;
  std::vector<std::unique_ptr<Control>> controls_;
  // Declared last, so that its widgets go before the controls they show.
  std::unique_ptr<FormRuntime> runtime_;
};

}  // namespace forms
