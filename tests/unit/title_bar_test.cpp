// SPDX-License-Identifier: MIT
// The layer's own title bar, as the window system shows it: read back from what the
// window put on screen (the offscreen platform keeps each window's last frame), at the
// ratio the entry runs at.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "expected_screen.h"
#include "title_bar.h"
#include "titled_window.h"

namespace {

constexpr QSize kClient(471, 458);
constexpr int kIcon = 16;
constexpr QRgb kClientColour = 0xff123456;

// A picture of `side` pixels that tells its size by its colour, with a one-pixel frame
// whose corners show whether it was scaled on its way to the screen.
QPixmap Marked(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(QColor::fromHsv(side * 5 % 360, 200, 210));
  QPainter p(&image);
  p.setPen(QColor(0x10, 0x10, 0x10));
  p.drawRect(0, 0, side - 1, side - 1);
  return QPixmap::fromImage(image);
}

class TitleBarTest : public testing::Test {
 protected:
  void SetUp() override {
    client_.resize(kClient);
    QPalette palette = client_.palette();
    palette.setColor(QPalette::Window, kClientColour);
    client_.setPalette(palette);
    client_.setAutoFillBackground(true);
    client_.setWindowTitle("Form1");
    QIcon icon;
    for (int side : {kIcon, 2 * kIcon, 3 * kIcon}) icon.addPixmap(Marked(side));
    client_.setWindowIcon(icon);
    titled_ = std::make_unique<forms::TitledWindow>(&client_);
    titled_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(titled_.get()));
    ASSERT_EQ(titled_->devicePixelRatioF(), ExpectedPixelRatio());
  }
  void TearDown() override { titled_.reset(); }

  double Ratio() const { return titled_->devicePixelRatioF(); }
  // The window as the window system has it now, in device pixels: the offscreen
  // platform's surface is a picture of its own (its grabWindow clips to logical sizes).
  QImage Shown() const {
    const auto* surface = dynamic_cast<const QImage*>(titled_->backingStore()->paintDevice());
    return surface ? surface->convertToFormat(QImage::Format_RGB32) : QImage();
  }
  QImage ShownBar() const {
    return Shown().copy(0, 0, titled_->width() * Ratio(), forms::TitleBar::kHeight * Ratio());
  }
  // The bar drawn afresh as it is now: what the screen should show.
  QImage FreshBar() const { return titled_->Bar()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  QWidget client_;
  std::unique_ptr<forms::TitledWindow> titled_;
};

TEST_F(TitleBarTest, ShowsWhetherItsWindowIsActiveAsTheWindowBecomesSoAndStopsBeing) {
  titled_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(titled_.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownBar() == FreshBar(); }, 2000)) << "active, as shown";
  const QImage active = ShownBar();
  if (getenv("TB_DUMP")) {
    ShownBar().save("/tmp/tb-shown.png");
    Shown().save("/tmp/tb-whole.png");
    FreshBar().save("/tmp/tb-fresh.png");
  }

  QWidget other;
  other.resize(100, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(titled_->isActiveWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownBar() == FreshBar(); }, 2000))
      << "the bar of a window that went inactive shows it";
  EXPECT_FALSE(ShownBar() == active) << "active and inactive look alike";

  titled_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(titled_.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownBar() == active; }, 2000)) << "active again, as before";
}

TEST_F(TitleBarTest, ShowsTheIconAtItsLeftAtTheScreensPixelSizeUnscaled) {
  // The icon's own picture for this ratio, pixel for pixel, 7 px in from the left and top.
  const int side = kIcon * Ratio(), at = 7 * Ratio();
  const QImage wanted = Marked(side).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownBar().copy(at, at, side, side) == wanted; }, 2000));
}

// The columns of the shown bar, between its top and bottom edges, that hold anything but
// its face (the colour of its left end, beside the icon).
std::vector<bool> Inked(const QImage& bar, int ratio) {
  const QRgb face = bar.pixel(2 * ratio, bar.height() / 2);
  std::vector<bool> inked(bar.width());
  for (int x = 0; x < bar.width(); ++x)
    for (int y = 2 * ratio; y < bar.height() - 2 * ratio; ++y) inked[x] = inked[x] || bar.pixel(x, y) != face;
  return inked;
}

TEST_F(TitleBarTest, CentresTheCaptionOnTheBarAndElidesALongOneClearOfTheIconAndTheButton) {
  const int r = Ratio(), width = kClient.width() * r;
  // Form1's ink, left and right of the icon's and the button's columns, about the centre.
  std::vector<bool> inked;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownBar() == FreshBar(); }, 2000));
  inked = Inked(ShownBar(), r);
  int first = 30 * r, last = width - 31 * r;
  while (first < last && !inked[first]) ++first;
  while (last > first && !inked[last]) --last;
  ASSERT_LT(first, last) << "no caption";
  EXPECT_NEAR(first + last, width - 1, 3 * r) << "the caption's ink runs from " << first << " to " << last;

  client_.setWindowTitle(QString("Form1 ").repeated(40));
  titled_->setWindowTitle(client_.windowTitle());
  titled_->Bar()->update();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownBar() == FreshBar(); }, 2000));
  inked = Inked(ShownBar(), r);
  // Clear beside the icon (which ends at 23) and the button (which starts 27 from the end).
  for (int x = 24 * r; x < 30 * r; ++x) EXPECT_FALSE(inked[x]) << "ink beside the icon at " << x;
  for (int x = width - 30 * r; x < width - 27 * r; ++x)
    EXPECT_FALSE(inked[x]) << "ink beside the button at " << x;
  // It fills the room between them, elided at its end.
  const auto inkIn = [&](int from, int to) {
    return std::count(inked.begin() + from, inked.begin() + to, true);
  };
  EXPECT_GT(inkIn(30 * r, 60 * r), 0) << "a long caption starts at the room's left end";
  EXPECT_GT(inkIn(width - 60 * r, width - 30 * r), 0) << "and runs to its right end";
}

// The client area is shown as its own widget paints it, whatever the bar draws and however
// it is stacked: nothing of the bar reaches past its height.
TEST_F(TitleBarTest, LeavesEveryPixelUnderItToTheClientArea) {
  const int top = forms::TitleBar::kHeight * Ratio();
  const auto clientUntouched = [&] {
    const QImage shown = Shown();
    for (int y = top; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != kClientColour) return false;
    return shown.height() > top;
  };
  EXPECT_TRUE(QTest::qWaitFor(clientUntouched, 2000));
  titled_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(titled_.get()));
  auto* close = const_cast<forms::CloseButton*>(&titled_->Bar()->Close());
  QTest::mousePress(close, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor(clientUntouched, 2000)) << "active, the close button held down";
  QTest::mouseMove(close, QPoint(-40, 12));
  QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-40, 12));
}

TEST_F(TitleBarTest, KeepsTheCloseButtonWhereTheDesktopTestsClickIt) {
  // 24 px square, 3 px in from the right end, centred on the bar's height.
  const forms::CloseButton& close = titled_->Bar()->Close();
  EXPECT_EQ(close.geometry(), QRect(kClient.width() - 3 - 24, 3, 24, 24));
  EXPECT_EQ(titled_->childAt(kClient.width() - 3 - 12, 15), &close);
}

TEST_F(TitleBarTest, ShowsTheCloseButtonHeldDownAndLetGoOfOffItWithoutClosing) {
  auto* close = const_cast<forms::CloseButton*>(&titled_->Bar()->Close());
  const QRect button(close->x() * Ratio(), close->y() * Ratio(), 24 * Ratio(), 24 * Ratio());
  const auto shownButton = [&] { return ShownBar().copy(button); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownBar() == FreshBar(); }, 2000));
  const QImage atRest = shownButton();
  QTest::mousePress(close, Qt::LeftButton, {}, QPoint(12, 12));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(shownButton() == atRest); }, 2000)) << "held down as at rest";
  QTest::mouseMove(close, QPoint(-40, 12));
  QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-40, 12));
  EXPECT_TRUE(titled_->isVisible()) << "let go of off the button, it does not close";
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownButton() == atRest; }, 2000)) << "and shows at rest again";
}

}  // namespace
