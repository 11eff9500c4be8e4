// The Qt widgets behind the windowed controls. Each one paints itself from its control's
// properties and keeps mouse clicks to itself, so that a click on a control never counts
// as a click on the window's background.
#pragma once

#include <QPushButton>
#include <QWidget>

namespace forms {

class Label;
class Frame;
class CommandButton;

class LabelWidget : public QWidget {
 public:
  LabelWidget(const Label& label, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Label& label_;
};

class FrameWidget : public QWidget {
 public:
  FrameWidget(const Frame& frame, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Frame& frame_;
};

// A push button painted in the classic raised style; Style 1 shows its BackColor. An "&"
// in the caption underlines the next letter and makes Alt+letter press it.
class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(const CommandButton& button, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const CommandButton& button_;
};

}  // namespace forms
