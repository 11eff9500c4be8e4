// SPDX-License-Identifier: MIT
// The controls a window can hold, each with the properties the program uses, read and
// set under their own names: Left() reads, Left(v) sets.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "clock.h"
#include "color.h"
#include "control_look.h"
#include "layout.h"

class QImage;
class QPainter;
class QRect;
class QWidget;

namespace forms {

using Handler = std::function<void()>;

// What a control needs of the window that holds it.
class ControlHost {
 public:
  // A windowless item changed: the layers are painted again where it was and where it is.
  virtual void ItemChanged(const QRect& before, const QRect& after) = 0;

 protected:
  ~ControlHost() = default;
};

class Control {
 public:
  Control(ControlHost& host, const ControlLayout& layout);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int TabIndex() const { return tabIndex_; }
  // What assistive technology reads for it, when its layout says (see ControlLayout).
  const std::string& AccessibleName() const { return accessibleName_; }

 protected:
  ControlHost& host_;
  std::string name_;
  std::string accessibleName_;
  int tabIndex_;
};

// A control with a window of its own, above everything drawn on the window's surface.
class WindowedControl : public Control {
 public:
  WindowedControl(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  double Left() const { return layout_.left; }
  double Top() const { return layout_.top; }
  double Width() const { return layout_.width; }
  double Height() const { return layout_.height; }
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  const std::string& Container() const { return layout_.container; }
  QWidget* Widget() const { return widget_; }
  void OnClick(Handler handler) { click_ = std::move(handler); }
  // Runs the Click handler, if one is bound, through the dispatcher.
  void RaiseClick() const;
  // Places the widget in its container (called once the container exists).
  void Attach(QWidget* parent);
  // Its window has been shown and is on its way to the screen.
  virtual void WindowShown() {}

 protected:
  ControlLayout layout_;
  ControlLook look_;
  QWidget* widget_ = nullptr;  // owned by its Qt parent
  bool visible_ = true;
  Handler click_;
};

class Label : public WindowedControl {
 public:
  Label(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  const std::string& Caption() const { return look_.caption; }
  void Caption(const std::string& caption);
  ColorValue ForeColor() const { return look_.foreColor; }
  void ForeColor(ColorValue color);
  ColorValue BackColor() const { return look_.backColor; }
  int Alignment() const { return look_.alignment; }
  int BackStyle() const { return look_.backStyle; }
  const FontSpec& Font() const { return look_.font; }
};

class Frame : public WindowedControl {
 public:
  Frame(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  const std::string& Caption() const { return look_.caption; }
  ColorValue BackColor() const { return look_.backColor; }
  ColorValue ForeColor() const { return look_.foreColor; }
  const FontSpec& Font() const { return look_.font; }
};

class CommandButton : public WindowedControl {
 public:
  CommandButton(ControlHost& host, const ControlLayout& layout, const FontSpec& font);
  const std::string& Caption() const { return look_.caption; }
  ColorValue BackColor() const { return look_.backColor; }
  int Style() const { return look_.style; }
  const FontSpec& Font() const { return look_.font; }
  void WindowShown() override;
};

// Windowless items are painted onto the window's surface in stored order.
class WindowlessItem : public Control {
 public:
  using Control::Control;
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  // The logical pixels the item can paint.
  virtual QRect Bounds() const = 0;
  virtual void Paint(QPainter& painter) const = 0;

 protected:
  // Applies a change and has the layers painted again where the item was and now is.
  void Change(const std::function<void()>& apply);
  bool visible_ = true;
};

class Image : public WindowlessItem {
 public:
  Image(ControlHost& host, const ControlLayout& layout);
  ~Image() override;
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void Left(double v);
  void Top(double v);
  void Width(double v);
  void Height(double v);
  bool Stretch() const { return stretch_; }
  const QImage& Picture() const { return *picture_; }
  QRect Bounds() const override;
  void Paint(QPainter& painter) const override;

 private:
  double left_, top_, width_, height_;
  bool stretch_;
  std::unique_ptr<const QImage> picture_;
};

// The line control: a fixed segment with a width in pixels.
class LineControl : public WindowlessItem {
 public:
  LineControl(ControlHost& host, const ControlLayout& layout);
  double X1() const { return layout_.x1; }
  double Y1() const { return layout_.y1; }
  double X2() const { return layout_.x2; }
  double Y2() const { return layout_.y2; }
  int BorderWidth() const { return layout_.borderWidth; }
  ColorValue BorderColor() const { return layout_.borderColor.value_or(kDefaultForeColor); }
  QRect Bounds() const override;
  void Paint(QPainter& painter) const override;

 private:
  ControlLayout layout_;
};

class Timer : public Control, public TimerClient {
 public:
  Timer(ControlHost& host, const ControlLayout& layout);
  ~Timer() override;
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);
  int Interval() const { return interval_; }
  // Restarts the period, also with the value the timer already has; 0 stops it.
  void Interval(int ms);
  void OnTimer(Handler handler) { tick_ = std::move(handler); }
  // The clock's time of the next tick, if one is pending (for tests and benchmarks).
  std::optional<Micros> NextTickAt() const { return clock_.DueOf(this); }

 private:
  int PeriodMs() const override { return enabled_ ? interval_ : 0; }
  void Tick() override;
  Clock& clock_;
  bool enabled_;
  int interval_;
  Handler tick_;
};

}  // namespace forms
