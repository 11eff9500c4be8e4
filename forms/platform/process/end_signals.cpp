// SPDX-License-Identifier: MIT
#include "end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

constexpr std::array kEnding = {SIGTERM, SIGINT, SIGHUP};

// Where the handler tells the loop; a handler may do little more than write.
int g_told = -1;

void Handler(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(g_told, &number, 1) < 0) {
  }  // a full pipe already tells the loop
  errno = saved;
}

void SetAction(int signal, void (*action)(int), int flags) {
  struct sigaction what = {};
  what.sa_handler = action;
  what.sa_flags = flags;
  sigemptyset(&what.sa_mask);
  sigaction(signal, &what, nullptr);
}

bool Ignored(int signal) {
  struct sigaction now = {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int signal)> end) : end_(std::move(end)) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the default actions stay
  g_told = pipe_[1];
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Caught(); });
  // A second signal of the same kind, while the end is on its way, kills at once.
  for (int signal : kEnding)
    if (!Ignored(signal)) {
      SetAction(signal, Handler, SA_RESTART | SA_RESETHAND);
      handled_.push_back(signal);
    }
}

EndSignals::~EndSignals() {
  for (int signal : handled_) SetAction(signal, SIG_DFL, 0);
  g_told = -1;
  notifier_.reset();
  for (int fd : pipe_)
    if (fd >= 0) close(fd);
}

void EndSignals::Caught() {
  unsigned char number = 0;
  while (read(pipe_[0], &number, 1) == 1) {
    if (caught_ == 0) caught_ = number;
    end_(number);
  }
}

void EndSignals::DieOfCaught() {
  if (caught_ == 0) return;
  std::fflush(nullptr);
  SetAction(caught_, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, caught_);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(caught_);
  std::_Exit(128 + caught_);  // not reached while the default action kills
}

}  // namespace forms
