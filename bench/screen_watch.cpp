// SPDX-License-Identifier: MIT
#include "screen_watch.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "bench_support.h"

namespace bench {

// Follows an X server's screen in two ways over one xcb connection: the root's window events tell
// when and where a top-level window is mapped, and reads of the root's pixels tell what shows.
// Events wait in a queue until Wait, Read or ForgetMaps takes them, so MappedGeometry moves on
// only as those run. Just the first map since ForgetMaps counts, so that call comes before each
// start to be timed. OnlyBackground and FindOnBackground find a window from pixels alone, where
// maps tell nothing.
std::unique_ptr<ScreenWatch> ScreenWatch::Connect() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<ScreenWatch>(new ScreenWatch(connection));
}

ScreenWatch::ScreenWatch(xcb_connection_t* connection) : connection_(connection) {
  screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  // Top-level windows are the root's children: their maps come to the root's listeners.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

ScreenWatch::~ScreenWatch() { xcb_disconnect(connection_); }

QSize ScreenWatch::ScreenSize() const { return QSize(screen_->width_in_pixels, screen_->height_in_pixels); }

// Takes waiting events first, so a map that has already arrived is dropped here instead of
// counting for the next start. The known rectangles stay.
void ScreenWatch::ForgetMaps() {
  TakeEvents();
  mappedAtNs_.reset();
  mapped_ = 0;
}

// Follows later moves of the window, and is empty again once the window is destroyed, though the
// map time remains.
std::optional<QRect> ScreenWatch::MappedGeometry() const {
  const auto found = topLevels_.find(mapped_);
  if (!mappedAtNs_ || found == topLevels_.end()) return std::nullopt;
  return found->second;
}

void ScreenWatch::TakeEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    // The top bit only marks events sent by another client; masked off, both kinds match the same
    // case.
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (e->parent == screen_->root) topLevels_[e->window] = QRect(e->x, e->y, e->width, e->height);
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (e->event == screen_->root) topLevels_[e->window] = QRect(e->x, e->y, e->width, e->height);
        break;
      }
      case XCB_DESTROY_NOTIFY:
        topLevels_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        break;
      case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        // Menus and tooltips are override-redirect; the window manager maps the frame
        // of a managed window, which then shows on the screen.
        if (e->event == screen_->root && !e->override_redirect && !mappedAtNs_) {
          // The time the event is taken, not the server's, so it can lag by as long as the caller
          // goes between calls.
          mappedAtNs_ = MonotonicNs();
          mapped_ = e->window;
        }
        break;
      }
    }
    std::free(event);
  }
}

void ScreenWatch::Wait(int64_t timeoutNs) {
  // Events may already sit in xcb's queue, where ppoll on the socket would not see them.
  TakeEvents();
  pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
  const timespec timeout{static_cast<time_t>(timeoutNs / 1'000'000'000),
                         static_cast<long>(timeoutNs % 1'000'000'000)};
  if (ppoll(&fd, 1, &timeout, nullptr) > 0) TakeEvents();
}

// Sends every request before awaiting a reply, so many rectangles cost about one round trip. The
// result keeps the order and length of rects, with a null image for each failed read.
std::vector<QImage> ScreenWatch::Read(const std::vector<QRect>& rects) {
  std::vector<xcb_get_image_cookie_t> cookies;
  for (const QRect& r : rects)
    cookies.push_back(xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, r.x(), r.y(),
                                    r.width(), r.height(), ~0u));
  std::vector<QImage> images;
  for (size_t i = 0; i < rects.size(); ++i) {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookies[i], nullptr);
    QImage image(rects[i].size(), QImage::Format_RGB32);
    // A 24-bit screen holds 32-bit pixels, the byte order of this machine: as RGB32.
    if (reply && reply->depth == 24 &&
        xcb_get_image_data_length(reply) == static_cast<int>(image.sizeInBytes()))
      std::memcpy(image.bits(), xcb_get_image_data(reply), image.sizeInBytes());
    else
      image = QImage();
    std::free(reply);
    images.push_back(std::move(image));
  }
  // Awaiting the replies may have queued events; taking them now keeps a map's time close.
  TakeEvents();
  return images;
}

namespace {

// Columns stand at x = 16, 48, 80 and so on, so a window at least 32 pixels wide inside the output
// crosses one.
constexpr int kColumnStep = 32;

// Ignores the top byte, which carries no colour in RGB32. A null image does not match, so a failed
// read never passes for background.
bool AllOf(const QImage& image, QRgb rgb) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) != (rgb & 0xffffff)) return false;
  return !image.isNull();
}

}  // namespace

bool ScreenWatch::OnlyBackground(const QRect& output, QColor background) {
  std::vector<QRect> columns;
  for (int x = kColumnStep / 2; x < output.width(); x += kColumnStep)
    columns.push_back(QRect(output.x() + x, output.y(), 1, output.height()));
  for (const QImage& column : Read(columns))
    if (!AllOf(column, background.rgb())) return false;
  return true;
}

// Tries the sparse columns first, as reading the whole output at each poll would be slow. The box
// gives only the corner; the size is the caller's, so the window must be alone on the output.
std::optional<QRect> ScreenWatch::FindOnBackground(const QRect& output, QColor background,
                                                   const QSize& size) {
  if (OnlyBackground(output, background)) return std::nullopt;
  // Something shows: the whole output once, and the box around what is not background.
  const QImage all = Read({output}).front();
  if (all.isNull()) return std::nullopt;
  QRect box;
  for (int y = 0; y < all.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(all.constScanLine(y));
    for (int x = 0; x < all.width(); ++x)
      if ((line[x] & 0xffffff) != (background.rgb() & 0xffffff)) box |= QRect(x, y, 1, 1);
  }
  // The window can vanish between the two reads, leaving no differing pixel.
  if (box.isEmpty()) return std::nullopt;
  return QRect(output.topLeft() + box.topLeft(), size);
}

}  // namespace bench
