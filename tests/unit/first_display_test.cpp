// SPDX-License-Identifier: MIT
// A window's first display: the window hears it before Qt paints the first frame, the
// window system's other exposes of the same display take nothing away, and the fonts set
// up on another thread meanwhile resolve as they do without it.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "desktop_window_fixture.h"
#include "font_setup.h"
#include "fonts.h"

namespace {

// An expose from the window system, as Qt delivers one to a window already on screen.
void ExposeFromWindowSystem(QWidget& widget, const QRect& area) {
  QPaintEvent event(area);
  QCoreApplication::sendEvent(widget.windowHandle(), &event);
}

// Where no X server tells what was covered (this entry runs on the offscreen platform, as
// on Wayland), the exposes that come in the same turn of the loop as the first display
// are taken as part of it: here a second expose sent just as the window is told.
TEST(FirstDisplay, IsToldBeforeTheFirstPaintAndTheExposesInItsTurnUncoverNothing) {
  TestWindow window;
  RecordingHost& host = window.host;
  QWidget& widget = window.widget;
  host.onFirstDisplayed = [&] { ExposeFromWindowSystem(widget, widget.rect()); };
  window.desktop.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

  const auto told = host.told;
  const auto displayed = std::find(told.begin(), told.end(), "first displayed");
  ASSERT_NE(displayed, told.end());
  EXPECT_EQ(std::count(told.begin(), told.end(), "first displayed"), 1);
  EXPECT_LT(displayed - told.begin(), std::find(told.begin(), told.end(), "paint") - told.begin())
      << "what the window paints when told is in the first frame";
  EXPECT_EQ(std::find(told.begin(), told.end(), "uncovered 40x30"), told.end())
      << "the expose of the same display uncovered nothing";

  // Later, an expose is an area the window system uncovered.
  ExposeFromWindowSystem(widget, QRect(0, 0, 10, 5));
  EXPECT_NE(std::find(host.told.begin(), host.told.end(), "uncovered 10x5"), host.told.end());
}

TEST(FontSetUp, FontsLookedUpMeanwhileResolveToTheirStandIns) {
  std::vector<std::string> families;
  {
    const forms::FontSetUp setUp;  // fills the font database on its own thread
    for (const char* stored : {"Tahoma", "Times New Roman", "MS Sans Serif"})
      families.push_back(QFontInfo(forms::ToQFont({.name = stored, .sizePt = 12})).family().toStdString());
  }
  EXPECT_EQ(families, (std::vector<std::string>{"Liberation Sans", "Liberation Serif", "Liberation Sans"}));
}

}  // namespace
