// SPDX-License-Identifier: MIT
#include "wayland_roundtrip.h"

#ifdef FORMS_HAVE_WAYLAND
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#endif

#ifdef FORMS_HAVE_WAYLAND
namespace forms {

namespace {

void Done(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
constexpr wl_callback_listener kDoneListener{Done};

RoundtripEnd Failed(wl_display* display) { return {RoundtripEnd::kFailed, wl_display_get_error(display)}; }

}  // namespace

RoundtripEnd AwaitRoundtrip(wl_display* display, std::chrono::milliseconds silence) {
  using Clock = std::chrono::steady_clock;
  bool done = false;
  wl_callback* callback = wl_display_sync(display);
  if (!callback) return Failed(display);
  wl_callback_add_listener(callback, &kDoneListener, &done);
  const int fd = wl_display_get_fd(display);
  RoundtripEnd end{RoundtripEnd::kAnswered};
  Clock::time_point heard = Clock::now();  // when the compositor last sent something
  while (!done) {
    // Events read already and not yet dispatched go first: no read may be prepared then.
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) {
        end = Failed(display);
        break;
      }
      continue;
    }
    // What is not sent yet (the socket's buffer full) goes once there is room.
    const int flushed = wl_display_flush(display);
    const int flushError = errno;
    if (flushed < 0 && flushError != EAGAIN) {
      wl_display_cancel_read(display);
      end = {RoundtripEnd::kFailed, flushError};
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(silence - (Clock::now() - heard));
    pollfd watch{fd, static_cast<short>(POLLIN | (flushed < 0 ? POLLOUT : 0)), 0};
    const int ready = left.count() > 0 ? poll(&watch, 1, static_cast<int>(left.count())) : 0;
    const int pollError = errno;
    if (ready <= 0 || !(watch.revents & (POLLIN | POLLHUP | POLLERR))) {
      wl_display_cancel_read(display);
      if (ready > 0 || (ready < 0 && pollError == EINTR)) continue;  // room to send, or a signal
      end = ready == 0 ? RoundtripEnd{RoundtripEnd::kSilent} : RoundtripEnd{RoundtripEnd::kFailed, pollError};
      break;
    }
    if (wl_display_read_events(display) < 0) {
      end = Failed(display);
      break;
    }
    heard = Clock::now();
    if (wl_display_dispatch_pending(display) < 0) {
      end = Failed(display);
      break;
    }
  }
  wl_callback_destroy(callback);
  return end;
}

}  // namespace forms
#endif
