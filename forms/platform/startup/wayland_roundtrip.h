// SPDX-License-Identifier: MIT
// A roundtrip with a Wayland compositor, as wl_display_roundtrip makes one, that gives up
// on a compositor that has sent nothing for a while: wl_display_roundtrip waits for ever
// on one that took the connection and never answers (stopped, or stuck).
#pragma once

#include <chrono>

struct wl_display;

namespace forms {

struct RoundtripEnd {
  enum Outcome {
    kAnswered,  // every request sent so far is answered, its events dispatched
    kFailed,    // the connection failed: `error` says how (EPIPE: closed; EPROTO: an error event)
    kSilent,    // not a byte came for `silence` on end
  } outcome;
  int error = 0;
};

// Sends what is queued and a sync, and dispatches what comes until the sync is answered.
// `silence` counts from the last bytes read, so that a compositor that answers slowly,
// but answers, is waited for.
RoundtripEnd AwaitRoundtrip(wl_display* display, std::chrono::milliseconds silence);

}  // namespace forms
