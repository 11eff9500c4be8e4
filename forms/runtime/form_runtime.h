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
#include <array>
#include <functional>
#include <memory>
#include <string>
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

// Events go one way: from Qt, through the runtime, to the window's handlers. What a
// handler asks for goes straight to the one that owns it: a paint to Qt's own update(), a
// show or a size to the desktop window, the end to the program state.
class FormRuntime : public ControlHost, private FormWidgetHost, private DesktopWindowHost {
 public:
  explicit FormRuntime(const FormLayout& layout);
  ~FormRuntime();

  // Places the windowed controls, orders their tabbing and keeps the windowless ones.
  void AddControls(const std::vector<std::unique_ptr<Control>>& controls);
  // The window's handler of an event; it runs through the dispatcher.
  void Bind(FormEvent event, Handler handler);

  // The window's side.
  void SetClientSize(double width, double height);  // twips
  // The client area in twips, as the window's code or the window system last set it.
  double ClientWidth() const { return clientWidth_; }
  double ClientHeight() const { return clientHeight_; }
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
  // The program the window belongs to.
  ProgramState& Program() const { return state_; }

  // The layer's side.
  QWidget* Widget() const { return widget_.get(); }
  const QImage& Surface() const { return surface_.Image(); }
  // Paints the layers again over an area of the client area (logical pixels).
  void RepaintLayers(const QRegion& area);
  // An expose from the window system: the layers come back there, the figures do not.
  void Exposed(const QRegion& area);
  void ItemChanged(const QRect& before, const QRect& after) override;
  void FireLoad();
  void CloseForEnd();

 private:
  // What its controls ask.
  void RunHandler(const std::string& event, const Handler& handler) const override;
  forms::Clock& TimerClock() const override { return state_.Clock(); }
  QImage Picture(const std::string& resource) const override;
  void TellScreenReaderLater(QWidget* control) const override { state_.ScreenReader().TellLater(control); }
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

  const Handler& HandlerOf(FormEvent event) const { return handlers_[static_cast<size_t>(event)]; }
  void EnsureSurface();
  void Invalidate(const QRect& logical);
  void FocusFirstControl();

  ProgramState& state_;
  const FormLayout& layout_;
  std::array<Handler, 3> handlers_;  // by FormEvent
  double clientWidth_ = 0, clientHeight_ = 0;
  QSize clientPixels_;  // the same, in logical pixels
  QImage picture_;
  forms::Surface surface_;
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
