// SPDX-License-Identifier: MIT
// A window of one size keeps it against the window system, and the layer's own title bar
// (a Wayland compositor that leaves it to the window) sits over an unchanged client area.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "desktop_window_fixture.h"
#include "title_bar.h"
#include "titled_window.h"

namespace {

// The window system gives a window a size or a state as a manager would, past Qt's hints.
void ResizedByWindowSystem(QWidget& window, const QSize& size) { window.windowHandle()->resize(size); }

// Where the window draws its own title bar, and where the window system does.
class FixedSize : public testing::TestWithParam<bool> {};

TEST_P(FixedSize, AWindowResizedOrMaximizedByTheWindowSystemReturnsToItsSizeAndItsWindowHearsNothing) {
  TestWindow window({.ownTitleBar = GetParam()});
  window.desktop.Show();
  QWidget& top = window.desktop.TopLevel();
  const QSize outer = QSize(40, 30 + (GetParam() ? forms::TitleBar::kHeight : 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  window.host.resizes.clear();

  ResizedByWindowSystem(top, QSize(60, 50));
  EXPECT_TRUE(QTest::qWaitFor([&] { return top.size() == outer && top.windowHandle()->size() == outer; }));

  for (const Qt::WindowState grown : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    top.setWindowState(grown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(top.windowState() & grown); })) << grown;
    EXPECT_TRUE(QTest::qWaitFor([&] { return top.size() == outer; })) << grown;
  }
  EXPECT_EQ(window.widget.size(), QSize(40, 30));
  for (const QSize& s : window.host.resizes)
    EXPECT_EQ(s, QSize(40, 30)) << "a size the window does not take is not told";
}

INSTANTIATE_TEST_SUITE_P(TitleBar, FixedSize, testing::Bool(),
                         [](const auto& info) { return info.param ? "OurOwn" : "TheWindowSystems"; });

TEST(TitledWindow, HoldsTheClientUnderItsBarAndClosingItClosesTheWindowOnce) {
  {
    TestWindow window({.ownTitleBar = true});
    window.desktop.Show();
    auto* titled = dynamic_cast<forms::TitledWindow*>(&window.desktop.TopLevel());
    ASSERT_NE(titled, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(titled));
    EXPECT_EQ(titled->size(), QSize(40, 30 + forms::TitleBar::kHeight));
    EXPECT_EQ(window.widget.geometry(), QRect(0, forms::TitleBar::kHeight, 40, 30));
    EXPECT_EQ(titled->windowTitle(), "Form1");
    EXPECT_EQ(window.desktop.FrameMargins(), QMargins(0, forms::TitleBar::kHeight, 0, 0));
    EXPECT_EQ(window.host.told.front(), "first shown") << "the top-level's show is the window's";

    // The bar's close button, clicked as a user does.
    const forms::CloseButton& close = titled->Bar()->Close();
    EXPECT_EQ(close.geometry().right(), titled->width() - 1 - (forms::TitleBar::kHeight - 24) / 2);
    QTest::mouseClick(const_cast<forms::CloseButton*>(&close), Qt::LeftButton);
    EXPECT_EQ(window.host.closes, 1) << "closing the window closes it once";
    EXPECT_FALSE(titled->isVisible());
  }
}

}  // namespace
