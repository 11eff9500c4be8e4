// SPDX-License-Identifier: MIT
// A window of one size keeps it against the window system, and the layer's own title bar
// (a Wayland compositor that leaves it to the window) sits over an unchanged client area.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTest>
#include <QWindow>

#include "form_widget.h"
#include "titled_window.h"

namespace {

class SizeHost : public forms::FormWidgetHost {
 public:
  std::vector<QSize> resizes;
  int closes = 0;

  const QImage& SurfaceFor(double) override { return surface_; }
  void BackgroundClicked() override {}
  void FirstShown() override {}
  void FirstDisplayed() override {}
  void WindowSystemResized(const QSize& logical) override { resizes.push_back(logical); }
  void Uncovered(const QRegion&) override {}
  void CloseRequested() override { ++closes; }
  QColor BackColour() const override { return Qt::white; }
  std::vector<forms::DescribedPicture> Pictures() const override { return {}; }

 private:
  QImage surface_{QSize(40, 30), QImage::Format_RGB32};
};

// The window system gives a window a size or a state as a manager would, past Qt's hints.
void ResizedByWindowSystem(QWidget& window, const QSize& size) { window.windowHandle()->resize(size); }

TEST(FixedSize, AWindowResizedOrMaximizedByTheWindowSystemReturnsToItsSizeAndItsWindowHearsNothing) {
  SizeHost host;
  forms::FormWidget widget(host, false);
  widget.setFixedSize(40, 30);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  host.resizes.clear();

  ResizedByWindowSystem(widget, QSize(60, 50));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return widget.size() == QSize(40, 30) && widget.windowHandle()->size() == QSize(40, 30); }));

  widget.setWindowState(Qt::WindowMaximized);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(widget.windowState() & Qt::WindowMaximized); }));
  widget.setWindowState(Qt::WindowFullScreen);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(widget.windowState() & Qt::WindowFullScreen); }));
  EXPECT_EQ(widget.size(), QSize(40, 30));
  for (const QSize& s : host.resizes)
    EXPECT_EQ(s, QSize(40, 30)) << "a size the window does not take is not told";
}

TEST(TitledWindow, HoldsTheClientUnderItsBarAtItsSizeAndClosingItClosesTheClient) {
  SizeHost host;
  forms::FormWidget client(host, false);
  client.setFixedSize(40, 30);
  client.setWindowTitle("Form1");
  {
    forms::TitledWindow window(&client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(40, 30 + forms::TitledWindow::kTitleHeight));
    EXPECT_EQ(client.geometry(), QRect(0, forms::TitledWindow::kTitleHeight, 40, 30));
    EXPECT_EQ(window.windowTitle(), "Form1");
    EXPECT_EQ(client.FrameMargins(), QMargins(0, forms::TitledWindow::kTitleHeight, 0, 0));

    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(window.windowState() & Qt::WindowMaximized); }));
    EXPECT_EQ(window.size(), QSize(40, 30 + forms::TitledWindow::kTitleHeight));

    window.close();
    EXPECT_EQ(host.closes, 1) << "closing the window closes its client";
  }
  EXPECT_EQ(client.parentWidget(), nullptr) << "the client is given back";
}

}  // namespace
