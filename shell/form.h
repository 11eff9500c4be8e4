// A top-level window: its stored properties, its controls, its events (Load, Resize and
// Click on the background) and the drawing methods Line and Circle.
//
// The window keeps its surface, an image of the client area in device pixels. The surface
// is built in layers: BackColor, then Picture at natural size from the top-left corner,
// then the visible windowless items in stored order. Line and Circle draw onto it at once
// and are not kept: where the layers are painted again, the figure is gone. Windowed
// controls are child widgets above the surface.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRegion>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls.h"
#include "layout.h"

class QWidget;

namespace forms {

class FormWidget;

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
  double ScaleWidth() const { return clientWidth_; }
  double ScaleHeight() const { return clientHeight_; }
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

  // Drawing onto the surface, in twips, with a 1-pixel solid pen and no antialiasing.
  void Line(double x1, double y1, double x2, double y2, std::optional<ColorValue> color = {});
  void Circle(double x, double y, double radius, std::optional<ColorValue> color = {},
              std::optional<double> start = {}, std::optional<double> end = {});

  // Events.
  void OnLoad(Handler handler) { load_ = std::move(handler); }
  void OnResize(Handler handler) { resize_ = std::move(handler); }
  void OnClick(Handler handler) { click_ = std::move(handler); }

  // The controls, in stored order, and one of them by name.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  template <typename C>
  C& ControlNamed(const std::string& name) const {
    for (const auto& c : controls_)
      if (c->Name() == name)
        if (auto* typed = dynamic_cast<C*>(c.get())) return *typed;
    throw std::logic_error("no control " + name + " of that kind on " + Name());
  }

  // The runtime's side.
  QWidget* Widget() const;
  const QImage& Surface() const;
  // Paints the layers again over an area of the client area (logical pixels).
  void RepaintLayers(const QRegion& area);
  // An expose from the window system: the layers come back there, the figures do not.
  void Exposed(const QRegion& area);
  // A windowless item changed: paint the layers again where it was and where it is.
  void ItemChanged(const QRect& before, const QRect& after);
  // Shows on screen what changed on the surface since the last time.
  void FlushPendingUpdate();
  void FireLoad();
  void CloseForEnd();

 private:
  friend class FormWidget;
  QSize ClientPixels() const;
  QMargins FrameMargins() const;
  void ApplyClientSize();
  void EnsureSurface();
  void Invalidate(const QRect& logical);
  void Centre();
  void FirstShown();
  void WindowSystemResized(const QSize& pixels);
  void FocusFirstControl();
  void RaiseEvent(const char* event, const Handler& handler);

  FormLayout layout_;
  double clientWidth_, clientHeight_;
  ColorValue foreColor_;
  int fillStyle_ = 1;  // transparent
  ColorValue fillColor_ = RGB(0, 0, 0);
  FontSpec font_;
  QImage picture_;
  mutable QImage surface_;
  // The last upright line drawn, not yet written: a line drawn over exactly the same
  // pixels replaces it, so a run of lines on one pixel column costs one column's writes.
  struct PendingColumn {
    int x = -1, top = 0, bottom = -1;
    uint32_t rgb = 0;
  };
  mutable PendingColumn column_;
  void WriteColumn() const;
  QRect pending_;
  bool shownOnce_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<WindowlessItem*> windowless_;  // stored order is painting order
  std::unique_ptr<FormWidget> widget_;
  Handler load_, resize_, click_;
};

}  // namespace forms
