// SPDX-License-Identifier: MIT
// A window's first display and what uncovers it, on a real X server: this entry runs on a
// bare Xvfb of its own (tests/lib/on_xvfb.sh) through Qt's xcb platform, where the window
// watches the server's visibility events. The exposes of the map uncover nothing; a window
// of another client mapped over the form's window and taken away again uncovers the area
// it hid, each time it does so.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_window_fixture.h"

namespace {

// Generous: the machine may be loaded.
constexpr int kLimitMs = 10000;

bool Told(const RecordingHost& host, const std::string& what) {
  return std::find(host.told.begin(), host.told.end(), what) != host.told.end();
}

std::vector<std::string> UncoversTold(const RecordingHost& host) {
  std::vector<std::string> uncovers;
  for (const std::string& what : host.told)
    if (what.rfind("uncovered ", 0) == 0) uncovers.push_back(what);
  return uncovers;
}

// A client of the test's own, apart from Qt's connection: what covers the form's window is
// another program's window, as on a desktop.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~OtherClient() {
    if (cover_) xcb_destroy_window(connection_, cover_);
    xcb_disconnect(connection_);
  }
  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

  // Where a window's top-left corner lies on the screen, as the server has it.
  QPoint OnScreen(xcb_window_t window) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root, 0, 0), nullptr);
    if (!reply) return QPoint(-1, -1);
    const QPoint at(reply->dst_x, reply->dst_y);
    std::free(reply);
    return at;
  }

  // Maps a window over `area` (screen pixels) and waits, Qt's events going on meanwhile,
  // until the server shows it: its first expose.
  bool Cover(const QRect& area) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (!cover_) {
      cover_ = xcb_generate_id(connection_);
      // Override-redirect: no window manager would move it; white, to be seen on a screenshot.
      const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
      xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover_, screen->root, 0, 0, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    }
    const uint32_t geometry[] = {static_cast<uint32_t>(area.x()), static_cast<uint32_t>(area.y()),
                                 static_cast<uint32_t>(area.width()), static_cast<uint32_t>(area.height())};
    xcb_configure_window(
        connection_, cover_,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        geometry);
    xcb_map_window(connection_, cover_);
    xcb_flush(connection_);
    bool shown = false;
    return QTest::qWaitFor(
        [&] {
          while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            shown = shown || ((event->response_type & 0x7F) == XCB_EXPOSE &&
                              reinterpret_cast<xcb_expose_event_t*>(event)->window == cover_);
            std::free(event);
          }
          return shown;
        },
        kLimitMs);
  }

  void Uncover() {
    xcb_unmap_window(connection_, cover_);
    xcb_flush(connection_);
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t cover_ = 0;
};

// Where the other client's window stands, in the form's window pixels (40 x 30), and the
// part of the form it hides.
struct CoverCase {
  const char* name;
  QRect cover;
  std::string uncovered;
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class FirstDisplayOnX11 : public ::testing::TestWithParam<CoverCase> {};

TEST_P(FirstDisplayOnX11, TheMapUncoversNothingAndAWindowTakenAwayUncoversWhatItHid) {
  const CoverCase& c = GetParam();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this entry runs on an X server";
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  OtherClient other;
  ASSERT_TRUE(other.Connected());

  TestWindow window;
  RecordingHost& host = window.host;
  window.desktop.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Told(host, "first displayed") && Told(host, "paint"); }, kLimitMs))
      << "the window was displayed and painted";
  // A round trip on Qt's connection: the server has done all the window asked of it at
  // its first display before the other client covers it.
  std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));

  const QPoint origin = other.OnScreen(static_cast<xcb_window_t>(window.widget.winId()));
  ASSERT_NE(origin, QPoint(-1, -1));
  // Twice: a window uncovered once can be covered and uncovered again.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE("time " + std::to_string(time));
    const size_t before = UncoversTold(host).size();
    ASSERT_TRUE(other.Cover(c.cover.translated(origin))) << "the other window shows";
    other.Uncover();
    ASSERT_TRUE(QTest::qWaitFor([&] { return UncoversTold(host).size() > before; }, kLimitMs))
        << "no uncover told within " << kLimitMs << " ms";
  }
  // The server sends what it sends the window in order: any expose of the map was handled
  // before the first uncover, so an uncover told for it would stand here too.
  EXPECT_EQ(UncoversTold(host), (std::vector<std::string>{c.uncovered, c.uncovered}));
  EXPECT_EQ(std::count(host.told.begin(), host.told.end(), "first displayed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Covers, FirstDisplayOnX11,
                         ::testing::Values(CoverCase{"Inside", QRect(5, 5, 20, 10), "uncovered 20x10"},
                                           CoverCase{"OverAnEdge", QRect(-10, 20, 25, 30), "uncovered 15x10"},
                                           CoverCase{"Whole", QRect(-5, -5, 60, 50), "uncovered 40x30"}),
                         [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

}  // namespace
