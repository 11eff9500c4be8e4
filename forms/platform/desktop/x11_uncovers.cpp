// SPDX-License-Identifier: MIT
#include "x11_uncovers.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "window_session.h"

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#endif

namespace forms {

#ifdef FORMS_HAVE_XCB
namespace {

class X11UncoverWatch : public UncoverWatch, public QAbstractNativeEventFilter {
 public:
  X11UncoverWatch(xcb_connection_t* connection, xcb_window_t window)
      : connection_(connection), window_(window) {
    // Qt does not ask for visibility events: the window asks for them too.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window_), nullptr);
    if (attributes) {
      const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
      xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
      std::free(attributes);
    }
    qApp->installNativeEventFilter(this);
  }
  ~X11UncoverWatch() override {
    if (qApp) qApp->removeNativeEventFilter(this);
  }

  bool TakeUncover() override {
    const bool uncovered = uncovered_;
    uncovered_ = false;
    return uncovered;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7F;
    if (!firstFrame_) {
      // The server's first exposes of the window are its first display (Qt may have painted
      // before, on its own expose for the map, while the window was not yet viewable): what
      // the server sends up to our answer, a request sent now, comes with the map.
      if (kind == XCB_EXPOSE && reinterpret_cast<const xcb_expose_event_t*>(event)->window == window_ &&
          reinterpret_cast<const xcb_expose_event_t*>(event)->count == 0) {
        firstFrame_ = xcb_no_operation(connection_).sequence;
        xcb_flush(connection_);
      }
      return false;
    }
    // Sent before the server had that request: part of the map.
    if (static_cast<int16_t>(static_cast<uint16_t>(event->sequence - *firstFrame_)) < 0) return false;
    switch (kind) {
      case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        if (visibility->window != window_) break;
        state_ = visibility->state;
        if (state_ != XCB_VISIBILITY_UNOBSCURED) covered_ = true;
        break;
      }
      case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (expose->window != window_ || !covered_) break;
        uncovered_ = true;
        // The last of a series; a window still partly covered can be uncovered again.
        if (expose->count == 0) covered_ = state_ != XCB_VISIBILITY_UNOBSCURED;
        break;
      }
      default: break;
    }
    return false;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_;
  std::optional<uint16_t> firstFrame_;
  uint8_t state_ = XCB_VISIBILITY_UNOBSCURED;
  bool covered_ = false;
  bool uncovered_ = false;
};

}  // namespace
#endif

std::unique_ptr<UncoverWatch> UncoverWatch::For(QWidget* window) {
#ifdef FORMS_HAVE_XCB
  xcb_connection_t* connection = window ? Session::Current().X11Connection() : nullptr;
  if (!connection || xcb_connection_has_error(connection)) return nullptr;
  return std::make_unique<X11UncoverWatch>(connection, static_cast<xcb_window_t>(window->winId()));
#else
  (void)window;
  return nullptr;
#endif
}

}  // namespace forms
