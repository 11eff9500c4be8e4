// SPDX-License-Identifier: MIT
// The runtime side of a window, which only the layer (and its tests) sees: the widget, the
// surface built in layers, and the window system's events turned into the window's. It
// belongs to the program state that stands when it is made, and is one of its windows
// from then until it goes.
//
// The surface is built in layers: BackColor, then Picture at natural size from the top-left
// corner, then the visible windowless items in stored order. Line and Circle draw onto it
// at once and are not kept: where the layers are painted again, the figure is gone.
// Windowed controls are child widgets above the surface.
#pragma once

#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>
#include <vector>

#include "controls.h"
#include "desktop_window.h"
#include "form_widget.h"
#include "layout.h"
#include "program_state.h"
#include "surface.h"

namespace forms {

class Form;

enum class FormEvent { Load, Resize, Click };

class FormRuntime : public ControlHost, private FormWidgetHost, private DesktopWindowHost {
 public:
  // What the runtime asks of its window.
  struct Owner {
    std::function<const Handler*(FormEvent)> handler;                // the event's handler, if one is bound
    std::function<void(double width, double height)> clientResized;  // by the window system, twips
  };
  FormRuntime(const FormLayout& layout, Owner owner);
  ~FormRuntime();

  // Places the windowed controls, orders their tabbing and keeps the windowless ones.
  void AddControls(const std::vector<std::unique_ptr<Control>>& controls);

  // The window's side.
  void SetClientSize(double width, double height);  // twips
  QMargins FrameMargins() const { return desktop_->FrameMargins(); }
  bool Visible() const;
  void Show();
  void Hide();
  bool ShownOnce() const { return shownOnce_; }
  void Line(double x1, double y1, double x2, double y2, ColorValue color);
  void Circle(double x, double y, double radius, const CircleFigure& figure, ColorValue outline,
              ColorValue fill, int fillStyle);
  // Runs an event's handler through the dispatcher.
  void Raise(FormEvent event);
  ProgramState& Program() const override { return state_; }

  // The layer's side.
  QWidget* Widget() const { return widget_.get(); }
  const QImage& Surface() const { return surface_.Image(); }
  // Paints the layers again over an area of the client area (logical pixels).
  void RepaintLayers(const QRegion& area);
  // An expose from the window system: the layers come back there, the figures do not.
  void Exposed(const QRegion& area);
  void ItemChanged(const QRect& before, const QRect& after) override;
  // Shows on screen what changed on the surface since the last time.
  void FlushPendingUpdate();
  void FireLoad();
  void CloseForEnd();

 private:
  // What its widget asks.
  const QImage& SurfaceFor(double ratio) override;
  void BackgroundClicked() override { Raise(FormEvent::Click); }
  QColor BackColour() const override;
  std::vector<DescribedPicture> Pictures() const override;
  // What its desktop window tells.
  void FirstShown() override;
  void FirstDisplayed() override { Raise(FormEvent::Resize); }
  void ClientResized(const QSize& logical) override;
  void Uncovered(const QRegion& area) override { Exposed(area); }
  void CloseRequested() override;
  void Activated(QWidget& topLevel) override { state_.ScreenReader().TellOpened(&topLevel); }

  QSize ClientPixels() const { return clientPixels_; }
  void EnsureSurface();
  void Invalidate(const QRect& logical);
  void FocusFirstControl();

  ProgramState& state_;
  const FormLayout& layout_;
  Owner owner_;
  QSize clientPixels_;
  QImage picture_;
  forms::Surface surface_;
  QRect pending_;
  bool shownOnce_ = false;
  std::vector<WindowedControl*> windowed_;
  std::vector<WindowedControl*> focusable_;  // in tab order
  std::vector<WindowlessItem*> windowless_;  // stored order is painting order
  std::unique_ptr<FormWidget> widget_;
  std::unique_ptr<DesktopWindow> desktop_;  // goes first: it may hold widget_ in a window of its own
};

// The runtime of a window.
FormRuntime& RuntimeOf(const Form& form);

}  // namespace forms
