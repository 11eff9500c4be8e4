// SPDX-License-Identifier: MIT
#include "end_signals.h"

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <system_error>

#include "process_exit.h"

namespace forms {

namespace {

constexpr std::array kEnding = {SIGTERM, SIGINT, SIGHUP};

// What the handler tells, through what a handler may use: a write to the loop's pipe, and
// a semaphore that wakes the watchdog.
int g_told = -1;
volatile sig_atomic_t g_signal = 0;
sem_t g_caught;  // posted by the handler (and by the destructor, to stop the watchdog)
sem_t g_ended;   // posted by the destructor: the end is over without the watchdog
volatile sig_atomic_t g_quit = 0;

void Handler(int signal) {
  const int saved = errno;
  if (g_signal == 0) g_signal = signal;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(g_told, &number, 1) < 0) {
  }  // a full pipe already tells the loop
  sem_post(&g_caught);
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

void Wait(sem_t* semaphore) {
  while (sem_wait(semaphore) != 0 && errno == EINTR) {
  }
}

// False when the time ran out.
bool WaitUntil(sem_t* semaphore, const timespec& until) {
  int result = 0;
  while ((result = sem_timedwait(semaphore, &until)) != 0 && errno == EINTR) {
  }
  return result == 0;
}

// Once a signal has come: where the end has not left the process in time, the process
// dies of the signal from here.
void Watch() {
  Wait(&g_caught);
  if (g_quit) return;
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  const auto limit = std::chrono::duration_cast<std::chrono::nanoseconds>(EndSignals::kEndWithin).count();
  until.tv_sec += static_cast<time_t>((until.tv_nsec + limit) / 1000000000);
  until.tv_nsec = static_cast<long>((until.tv_nsec + limit) % 1000000000);
  if (WaitUntil(&g_ended, until) || g_quit) return;
  const int signal = g_signal;
  SetAction(signal, SIG_DFL, 0);
  kill(getpid(), signal);
}

}  // namespace

EndSignals::EndSignals(std::function<void(int signal)> end) : end_(std::move(end)) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the default actions stay
  g_told = pipe_[1];
  g_signal = 0;
  g_quit = 0;
  sem_init(&g_caught, 0, 0);
  sem_init(&g_ended, 0, 0);
  try {
    watchdog_ = std::thread(Watch);
  } catch (const std::system_error&) {
    // No thread to be had: the end goes without its limit.
  }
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
  if (watchdog_.joinable()) {
    g_quit = 1;
    sem_post(&g_ended);
    sem_post(&g_caught);
    watchdog_.join();
  }
  if (pipe_[0] < 0) return;
  g_told = -1;
  notifier_.reset();
  for (int fd : pipe_) close(fd);
  sem_destroy(&g_caught);
  sem_destroy(&g_ended);
}

void EndSignals::Caught() {
  unsigned char number = 0;
  while (read(pipe_[0], &number, 1) == 1) {
    DieOfOnLeaving(number);
    end_(number);
  }
}

}  // namespace forms
