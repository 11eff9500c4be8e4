// SPDX-License-Identifier: MIT
// The start's roundtrip with a Wayland compositor, against a compositor of the test's own
// on the far end of a socket pair: one that answers at once, late, or bit by bit, with
// pauses each shorter than the limit, is waited for; one that sends nothing for the limit
// does not answer; one that closes the connection or sends an error fails it.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "wayland_roundtrip.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Long enough that a loaded machine's scheduling never stretches a pause of half of it
// past it.
constexpr milliseconds kSilence{1000};
constexpr milliseconds kPause = kSilence / 2;

std::vector<char> Message(uint32_t object, uint16_t opcode, const std::vector<uint32_t>& words) {
  std::vector<uint32_t> message{object, static_cast<uint32_t>((8 + 4 * words.size()) << 16 | opcode)};
  message.insert(message.end(), words.begin(), words.end());
  std::vector<char> bytes(message.size() * 4);
  std::memcpy(bytes.data(), message.data(), bytes.size());
  return bytes;
}

// The far end: reads the client's wl_display.sync and answers as a case says.
struct Compositor {
  int fd;
  uint32_t callback = 0;  // the sync's new id, once read
  bool ReadSync() {
    uint32_t request[3];
    if (read(fd, request, sizeof request) != sizeof request || request[0] != 1 || (request[1] & 0xffff) != 0)
      return false;
    callback = request[2];
    return true;
  }
  std::vector<char> Done() const { return Message(callback, 0, {1}); }  // wl_callback.done(serial)
  void Send(const std::vector<char>& bytes) const {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
};

struct RoundtripCase {
  const char* name;
  std::function<void(Compositor&)> serve;  // after the sync is read
  forms::RoundtripEnd::Outcome outcome;
  int error;             // for kFailed
  milliseconds atLeast;  // the roundtrip cannot have ended sooner
};

std::ostream& operator<<(std::ostream& out, const RoundtripCase& c) { return out << c.name; }

const RoundtripCase kCases[] = {
    {"answered at once", [](Compositor& c) { c.Send(c.Done()); }, forms::RoundtripEnd::kAnswered, 0,
     milliseconds(0)},
    {"answered after half the limit",
     [](Compositor& c) {
       std::this_thread::sleep_for(kPause);
       c.Send(c.Done());
     },
     forms::RoundtripEnd::kAnswered, 0, kPause},
    // Three pauses of half the limit, the answer in pieces between them: longer than the
    // limit in all, never silent for as long.
    {"answered bit by bit, for longer than the limit",
     [](Compositor& c) {
       const std::vector<char> done = c.Done();
       for (size_t at = 0; at < done.size(); at += 4) {
         std::this_thread::sleep_for(kPause);
         c.Send(std::vector<char>(done.begin() + at, done.begin() + at + 4));
       }
     },
     forms::RoundtripEnd::kAnswered, 0, 3 * kPause},
    {"never answered", [](Compositor&) {}, forms::RoundtripEnd::kSilent, 0, kSilence},
    {"a connection closed", [](Compositor& c) { shutdown(c.fd, SHUT_RDWR); }, forms::RoundtripEnd::kFailed,
     EPIPE, milliseconds(0)},
    // wl_display.error(the callback, code 1, "refused"): an error on an object of the client's
    {"an error sent",
     [](Compositor& c) {
       c.Send(Message(1, 0, {c.callback, 1, 8, 0x75666572, 0x00646573}));
     },
     forms::RoundtripEnd::kFailed, EPROTO, milliseconds(0)},
};

class WaylandRoundtrip : public testing::TestWithParam<RoundtripCase> {};

TEST_P(WaylandRoundtrip, WaitsForACompositorThatSendsAndNoLongerThanItsSilence) {
  const RoundtripCase& c = GetParam();
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  wl_display* display = wl_display_connect_to_fd(ends[0]);
  ASSERT_NE(display, nullptr);
  Compositor compositor{ends[1]};
  bool sawSync = false;
  std::thread far([&] {
    sawSync = compositor.ReadSync();
    if (sawSync) c.serve(compositor);
  });
  const Clock::time_point start = Clock::now();
  const forms::RoundtripEnd end = forms::AwaitRoundtrip(display, kSilence);
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  far.join();
  wl_display_disconnect(display);
  close(ends[1]);
  ASSERT_TRUE(sawSync) << "the compositor never read a wl_display.sync";
  EXPECT_EQ(end.outcome, c.outcome) << "after " << took.count() << " ms, error " << std::strerror(end.error);
  if (c.outcome == forms::RoundtripEnd::kFailed) {
    EXPECT_EQ(end.error, c.error) << std::strerror(end.error);
  }
  EXPECT_GE(took, c.atLeast);
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandRoundtrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoundtripCase>& info) {
                           return CaseName(info.param.name);
                         });

}  // namespace
