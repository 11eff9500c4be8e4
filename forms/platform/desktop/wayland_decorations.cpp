// SPDX-License-Identifier: MIT
#include "wayland_decorations.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

#include "first_frame.h"
#include "wayland_title_bar_probe.h"
#include "window_session.h"

namespace forms {

namespace {

// How long the compositor has to answer.
constexpr int kAnswerWithinMs = 2000;

// Qt puts a title bar of its own around a window exactly where the compositor answers
// that the window decorates itself; that title bar is in the window's frame margins. A
// window of one pixel asks: shown until the compositor has configured it, it never
// appears, as it never gives the compositor a picture.
bool QtsWindowSeesTitleBar() {
  QWindow probe;
  probe.setFlags(Qt::Window);
  probe.resize(1, 1);
  probe.show();
  const QDeadlineTimer deadline(kAnswerWithinMs);
  while (!probe.isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
  const bool leaves = probe.isExposed() && !probe.frameMargins().isNull();
  probe.destroy();
  return leaves;
}

// Whether Qt draws decorations of its own, as Qt reads its variable.
bool QtDecorates() { return qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") == 0; }

bool AskOnOwnConnection(const QString& socket) {
  return CompositorLeavesTitleBars(socket, kAnswerWithinMs).value_or(false);
}

struct Question {
  std::optional<bool> answer;
  std::future<bool> asking;  // on a thread of its own, once the first window shows; the
                             // process may end while it asks
};
Question& Asked() {
  static Question question;
  return question;
}

void AskOnThread() {
  Question& question = Asked();
  if (question.answer || question.asking.valid()) return;
  const QString socket = Session::Current().Socket();
  std::packaged_task<bool()> task([socket] { return AskOnOwnConnection(socket); });
  std::future<bool> answer = task.get_future();
  try {
    std::thread(std::move(task)).detach();
    question.asking = std::move(answer);
  } catch (const std::system_error&) {
    question.answer = AskOnOwnConnection(socket);  // no thread to be had: asked here
  }
}

}  // namespace

void AskWhoDrawsTitleBars() {
  if (!Session::Current().OnWayland()) return;
  Question& question = Asked();
  if (question.answer || question.asking.valid()) return;
  if (QtDecorates())
    question.answer = QtsWindowSeesTitleBar();
  else
    AfterFirstFrame(AskOnThread);
}

bool WindowDrawsItsTitleBar() {
  if (!Session::Current().OnWayland()) return false;
  Question& question = Asked();
  if (!question.answer) {
    if (question.asking.valid())
      question.answer = question.asking.get();
    else
      question.answer =
          QtDecorates() ? QtsWindowSeesTitleBar() : AskOnOwnConnection(Session::Current().Socket());
  }
  return *question.answer;
}

}  // namespace forms
