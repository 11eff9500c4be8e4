// SPDX-License-Identifier: MIT
#include "wayland_title_bar_probe.h"

#ifdef FORMS_HAVE_WAYLAND_PROTOCOLS
#include <poll.h>
#include <wayland-client.h>

#include <QDeadlineTimer>
#include <cerrno>
#include <cstring>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#endif

namespace forms {

#ifdef FORMS_HAVE_WAYLAND_PROTOCOLS
namespace {

// Finds out over a short-lived connection whether the compositor leaves title bars to the windows.
// CompositorLeavesTitleBars connects and hands the display to Ask, which collects the globals in a
// round trip, then commits a toplevel without a buffer and waits for its configure. The listeners
// write what arrives into one Probe on Ask's stack, and they run inside DispatchUntil, on the
// calling thread. One deadline spans both waits, so time spent on the round trip is missing from
// the wait for the configure.
struct Probe {
  wl_compositor* compositor = nullptr;
  xdg_wm_base* shell = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  // Stays empty where no decoration configure came; Ask then takes the window as undecorated.
  std::optional<uint32_t> mode;  // the decoration's, as the compositor configured it
  bool configured = false;       // the surface's first configure, which follows the decoration's
};

// Called for each global the registry announces; what the compositor does not offer stays null in
// the Probe. Version 1 is bound throughout, as every compositor that has the interface supports
// it.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* probe = static_cast<Probe*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    probe->compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    probe->shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0)
    probe->decorations = static_cast<zxdg_decoration_manager_v1*>(
        wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
}
void GlobalRemoved(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistry{Global, GlobalRemoved};

// A compositor may take a client that leaves pings unanswered for a hung one.
void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
constexpr xdg_wm_base_listener kShell{Ping};

void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Probe*>(data)->configured = true;
}
constexpr xdg_surface_listener kSurface{SurfaceConfigure};

// The answer lies in the decoration's mode, so the toplevel's own events are dropped. They still
// need handlers, as libwayland aborts on an event whose listener slot is null.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                          ToplevelCapabilities};

void DecorationConfigure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) {
  static_cast<Probe*>(data)->mode = mode;
}
constexpr zxdg_toplevel_decoration_v1_listener kDecoration{DecorationConfigure};

// Reads and dispatches what the compositor sends until `done` holds; false when the
// connection fails or the deadline passes first.
template <typename Done>
bool DispatchUntil(wl_display* display, const QDeadlineTimer& deadline, Done done) {
  while (!done()) {
    // Events already queued may satisfy `done`, and poll would not report them, as they have left
    // the socket.
    if (wl_display_dispatch_pending(display) < 0) return false;
    if (done()) break;
    // Preparing to read fails while events are queued, so they are dispatched first. Once it
    // succeeds, each way out must either read or cancel the read.
    while (wl_display_prepare_read(display) != 0)
      if (wl_display_dispatch_pending(display) < 0) return false;
    // EAGAIN only means that the socket takes no more for now; the rest stays buffered for the
    // next flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      return false;
    }
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    // The time left shrinks with each turn: of 2000 ms with 300 gone, poll gets 1700. A timeout of
    // -1 never expires, and poll takes that -1 as no limit.
    const qint64 left = deadline.remainingTime();
    if (left == 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
      wl_display_cancel_read(display);
      return false;
    }
    // This only queues the events; the dispatch at the top of the next turn runs their listeners.
    if (wl_display_read_events(display) < 0) return false;
  }
  return true;
}

// A round trip: every answer to what was sent so far has come.
bool RoundTrip(wl_display* display, const QDeadlineTimer& deadline) {
  bool done = false;
  // The compositor handles requests in order, so the globals asked for before this sync are
  // announced before its callback fires.
  wl_callback* callback = wl_display_sync(display);
  static constexpr wl_callback_listener kDone{
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(callback, &kDone, &done);
  const bool answered = DispatchUntil(display, deadline, [&done] { return done; });
  // Destroyed after a failure too, as the listener points at `done`, which ends with this call.
  wl_callback_destroy(callback);
  return answered;
}

std::optional<bool> Ask(wl_display* display, const QDeadlineTimer& deadline) {
  Probe probe;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &probe);
  std::optional<bool> leaves;
  // A failed round trip, or a compositor without either global, leaves the result empty rather
  // than false.
  if (RoundTrip(display, deadline) && probe.compositor && probe.shell) {
    xdg_wm_base_add_listener(probe.shell, &kShell, nullptr);
    if (!probe.decorations) {
      leaves = true;  // no way to ask for decorations: windows draw their own
    } else {
      // As Qt asks for a window with a title bar: decorated by the compositor, please.
      wl_surface* surface = wl_compositor_create_surface(probe.compositor);
      xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(probe.shell, surface);
      xdg_surface_add_listener(shellSurface, &kSurface, &probe);
      xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
      xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
      zxdg_toplevel_decoration_v1* decoration =
          zxdg_decoration_manager_v1_get_toplevel_decoration(probe.decorations, toplevel);
      zxdg_toplevel_decoration_v1_add_listener(decoration, &kDecoration, &probe);
      zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
      wl_surface_commit(surface);  // no buffer: the compositor configures it and never shows it
      // Server side gives false, client side true. An empty mode compares unequal to any value, so
      // a configure without a decoration answer gives true as well.
      if (DispatchUntil(display, deadline, [&probe] { return probe.configured; }))
        leaves = probe.mode != ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
      // The protocol fixes this order: the decoration goes before its toplevel, the toplevel
      // before its xdg_surface, and that before the wl_surface.
      zxdg_toplevel_decoration_v1_destroy(decoration);
      xdg_toplevel_destroy(toplevel);
      xdg_surface_destroy(shellSurface);
      wl_surface_destroy(surface);
      wl_display_flush(display);
    }
  }
  if (probe.decorations) zxdg_decoration_manager_v1_destroy(probe.decorations);
  if (probe.shell) xdg_wm_base_destroy(probe.shell);
  if (probe.compositor) wl_compositor_destroy(probe.compositor);
  wl_registry_destroy(registry);
  return leaves;
}

}  // namespace
#endif

std::optional<bool> CompositorLeavesTitleBars(const QString& socket, int timeoutMs) {
#ifdef FORMS_HAVE_WAYLAND_PROTOCOLS
  if (socket.isEmpty()) return std::nullopt;
  // Starts before the connection is made, so the time spent connecting counts against the waits in
  // Ask.
  const QDeadlineTimer deadline(timeoutMs);
  wl_display* display = wl_display_connect(socket.toLocal8Bit().constData());
  if (!display) return std::nullopt;
  const std::optional<bool> leaves = Ask(display, deadline);
  wl_display_disconnect(display);
  return leaves;
#else
  (void)socket;
  (void)timeoutMs;
  return std::nullopt;
#endif
}

}  // namespace forms
