// SPDX-License-Identifier: MIT
// A window manager for the end-to-end tests that does, every time, what real managers do
// only in some starts. It frames nothing and places nothing: it maps what asks to be
// mapped and grants what is asked, but for its one act.
//   testwm cover-on-map     maps each window under a window of its own and uncovers it:
//                           the client's first expose; then covers and uncovers it again
//                           before the server has seen the client's answer to that expose
//   testwm grow TITLE WxH   resizes the window titled TITLE to W x H as it maps it and
//                           holds it at that size, whatever it asks, until the root window
//                           has a _TESTWM_RELEASE property; then grants the last size it
//                           asked for
// Once it has acted on a window and the client has handled what the act sent it, it sets
// _TESTWM_DONE (WINDOW) on the root to that window. On release it prints how many size
// requests it refused.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

bool another_manager = false;

int OnError(Display*, XErrorEvent* error) {
  // Selecting the redirect on the root fails only where another manager holds it; any
  // other error is a client's window gone before it was handled, which is no concern.
  if (error->error_code == BadAccess && error->request_code == 2 /* ChangeWindowAttributes */)
    another_manager = true;
  return 0;
}

// Long enough for an idle client on a loaded machine to read and handle an expose.
constexpr std::chrono::milliseconds kClientReadsExpose{300};
constexpr std::chrono::seconds kPingLimit{5};

struct Size {
  int width, height;
};

class Manager {
 public:
  Manager(Display* d, bool coverOnMap, std::string growTitle, Size grown)
      : d_(d),
        root_(DefaultRootWindow(d)),
        coverOnMap_(coverOnMap),
        growTitle_(std::move(growTitle)),
        grown_(grown),
        wmState_(XInternAtom(d, "WM_STATE", False)),
        protocols_(XInternAtom(d, "WM_PROTOCOLS", False)),
        ping_(XInternAtom(d, "_NET_WM_PING", False)),
        done_(XInternAtom(d, "_TESTWM_DONE", False)),
        release_(XInternAtom(d, "_TESTWM_RELEASE", False)) {}

  bool Start() {
    XSelectInput(d_, root_, SubstructureRedirectMask | SubstructureNotifyMask | PropertyChangeMask);
    XSync(d_, False);
    if (another_manager) return false;
    // What the program and the tests' helpers read to know that a manager runs.
    const Window check = XCreateSimpleWindow(d_, root_, -1, -1, 1, 1, 0, 0, 0);
    const Atom supporting = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False);
    for (Window w : {root_, check})
      XChangeProperty(d_, w, supporting, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(d_, check, XInternAtom(d_, "_NET_WM_NAME", False), XInternAtom(d_, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>("testwm"), 6);
    XSync(d_, False);
    return true;
  }

  void Run() {
    for (;;) {
      XEvent event;
      XNextEvent(d_, &event);
      switch (event.type) {
        case MapRequest: Map(event.xmaprequest.window); break;
        case ConfigureRequest: Configure(event.xconfigurerequest); break;
        case PropertyNotify:
          if (event.xproperty.window == root_ && event.xproperty.atom == release_ &&
              event.xproperty.state == PropertyNewValue)
            Release();
          break;
        case DestroyNotify:
          if (event.xdestroywindow.window == held_) held_ = None;
          break;
        default: break;
      }
    }
  }

 private:
  void Map(Window w) {
    if (coverOnMap_) {
      MapCovered(w);
    } else {
      XMapWindow(d_, w);
      SetNormalState(w);
      if (!released_ && Title(w) == growTitle_) {
        XResizeWindow(d_, w, grown_.width, grown_.height);
        held_ = w;
        AnnounceOnceHandled(w);
      }
    }
    XFlush(d_);
  }

  void SetNormalState(Window w) {
    const long state[] = {NormalState, None};
    XChangeProperty(d_, w, wmState_, wmState_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
  }

  // The server is held from the first uncover to the cover's return, so that the client's
  // answer to its first expose waits while the client is told it was obscured and exposed
  // again. The cover returns a moment after the uncover rather than with it: events that
  // reach Qt together with an expose are merged into it and never show as exposes of their
  // own. Qt waits for the server's answers on the map and on WM_STATE: those come first,
  // and the client has handled them before the server is held.
  void MapCovered(Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d_, w, &attributes)) return;
    XSetWindowAttributes set;
    set.background_pixel = WhitePixel(d_, DefaultScreen(d_));
    const Window cover =
        XCreateWindow(d_, root_, attributes.x, attributes.y, attributes.width, attributes.height, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &set);
    XMapRaised(d_, cover);
    XMapWindow(d_, w);
    SetNormalState(w);
    if (!Handled(w)) {
      XDestroyWindow(d_, cover);  // no act without the client's answer: the test sees none
      return;
    }
    XGrabServer(d_);
    XUnmapWindow(d_, cover);
    XSync(d_, False);
    std::this_thread::sleep_for(kClientReadsExpose);
    XMapRaised(d_, cover);
    XUnmapWindow(d_, cover);
    XDestroyWindow(d_, cover);
    XUngrabServer(d_);
    AnnounceOnceHandled(w);
  }

  void AnnounceOnceHandled(Window w) {
    if (!Handled(w)) return;
    XChangeProperty(d_, root_, done_, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&w), 1);
  }

  // The client has handled what it was sent so far, and what that made it do next: it
  // answered two pings in turn (Qt answers one as it reads it, ahead of the exposes and
  // resizes it read before, which it handles in the same turn of its event loop).
  bool Handled(Window w) { return Ping(w) && Ping(w); }

  // Sends _NET_WM_PING and waits for the answer, which only the manager receives. Other
  // events wait in the queue meanwhile.
  bool Ping(Window w) {
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = w;
    ping.xclient.message_type = protocols_;
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(ping_);
    ping.xclient.data.l[1] = ++pings_;  // tells this ping's answer apart
    ping.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(d_, w, False, NoEventMask, &ping);
    XFlush(d_);
    const auto isAnswer = [](Display*, XEvent* e, XPointer sent) -> Bool {
      const auto& p = reinterpret_cast<const XEvent*>(sent)->xclient;
      return e->type == ClientMessage && e->xclient.window != p.window &&
             e->xclient.data.l[0] == p.data.l[0] && e->xclient.data.l[1] == p.data.l[1] &&
             e->xclient.data.l[2] == p.data.l[2];
    };
    const auto deadline = std::chrono::steady_clock::now() + kPingLimit;
    XEvent answer;
    while (!XCheckIfEvent(d_, &answer, isAnswer, reinterpret_cast<XPointer>(&ping))) {
      if (std::chrono::steady_clock::now() > deadline) {
        std::fprintf(stderr, "testwm: 0x%lx did not answer a ping within %lld s\n", w,
                     static_cast<long long>(kPingLimit.count()));
        return false;
      }
      pollfd fd{ConnectionNumber(d_), POLLIN, 0};
      poll(&fd, 1, 10);
    }
    return true;
  }

  void Configure(const XConfigureRequestEvent& request) {
    XWindowChanges changes;
    changes.x = request.x, changes.y = request.y;
    changes.width = request.width, changes.height = request.height;
    changes.border_width = request.border_width;
    changes.sibling = request.above, changes.stack_mode = request.detail;
    unsigned long mask = request.value_mask;
    // Qt asks for its whole geometry on a move: a size the window has is no size asked for.
    bool refused = false;
    XWindowAttributes now;
    if (request.window == held_ && (mask & (CWWidth | CWHeight)) && XGetWindowAttributes(d_, held_, &now)) {
      const Size asked{mask & CWWidth ? request.width : now.width,
                       mask & CWHeight ? request.height : now.height};
      refused = asked.width != now.width || asked.height != now.height;
      if (refused) wanted_ = asked, ++refused_;
      mask &= ~static_cast<unsigned long>(CWWidth | CWHeight);
    }
    XConfigureWindow(d_, request.window, static_cast<unsigned>(mask), &changes);
    if (refused) TellUnchanged(request.window);
    XFlush(d_);
  }

  // A size refused is told to the client as its geometry unchanged, as ICCCM asks.
  void TellUnchanged(Window w) {
    XWindowAttributes now;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(d_, w, &now) || !XTranslateCoordinates(d_, w, root_, 0, 0, &x, &y, &child))
      return;
    XEvent notify{};
    notify.xconfigure.type = ConfigureNotify;
    notify.xconfigure.event = w, notify.xconfigure.window = w;
    notify.xconfigure.x = x, notify.xconfigure.y = y;
    notify.xconfigure.width = now.width, notify.xconfigure.height = now.height;
    notify.xconfigure.border_width = now.border_width;
    notify.xconfigure.above = None;
    XSendEvent(d_, w, False, StructureNotifyMask, &notify);
  }

  void Release() {
    released_ = true;
    std::printf("testwm: refused %d size requests while holding\n", refused_);
    std::fflush(stdout);
    if (held_ != None && wanted_) XResizeWindow(d_, held_, wanted_->width, wanted_->height);
    held_ = None;
    XFlush(d_);
  }

  std::string Title(Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(d_, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
  }

  Display* d_;
  Window root_;
  bool coverOnMap_;
  std::string growTitle_;
  Size grown_;
  Atom wmState_, protocols_, ping_, done_, release_;
  long pings_ = 0;
  Window held_ = None;
  bool released_ = false;
  std::optional<Size> wanted_;
  int refused_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Size grown{};
  const bool cover = mode == "cover-on-map" && argc == 2;
  const bool grow =
      mode == "grow" && argc == 4 && std::sscanf(argv[3], "%dx%d", &grown.width, &grown.height) == 2;
  if (!cover && !grow) {
    std::fprintf(stderr, "usage: testwm cover-on-map | testwm grow TITLE WxH\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "testwm: cannot open display\n");
    return 1;
  }
  XSetErrorHandler(OnError);
  Manager manager(d, cover, grow ? argv[2] : "", grown);
  if (!manager.Start()) {
    std::fprintf(stderr, "testwm: another window manager is running\n");
    return 1;
  }
  manager.Run();
}
