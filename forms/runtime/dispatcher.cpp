// SPDX-License-Identifier: MIT
#include "dispatcher.h"

#include <QApplication>
#include <cstdio>

#include "error_box.h"
#include "program_state.h"
#include "user_line.h"

namespace forms {

namespace {

// Thrown by SkipRestOfHandler to skip the rest of the handler; the dispatcher catches it.
struct ProgramEndedSignal {};

}  // namespace

void ReportError(const RuntimeError& error, int boxShownWithinMs) {
  std::fprintf(stderr, "%s: run-time error %d: %s\n", ProgramName().c_str(), error.Number(),
               error.Text().c_str());
  std::fflush(stderr);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    ShowErrorBox(QString::fromStdString(ProgramName()), QString::fromStdString(ErrorReportText(error)),
                 boxShownWithinMs);
}

std::string ErrorReportText(const RuntimeError& error) {
  return "Run-time error '" + std::to_string(error.Number()) + "':\n\n" + error.Text();
}

// The program stops taking events before the report is shown, and closes after it.
void Dispatcher::Fail(const RuntimeError& error) {
  program_.End(1, [&] {
    if (reporter_)
      reporter_(error);
    else
      ReportError(error, kErrorBoxShownWithinMs);
  });
}

void Dispatcher::Dispatch(const std::string& event, const std::function<void()>& handler) {
  if (program_.Ended()) return;
  events_.push_back(event);
  if (events_.size() > 1) {
    // Nested (Load inside a Click): the outermost dispatch catches.
    struct Pop {
      std::vector<std::string>& events;
      ~Pop() { events.pop_back(); }
    } pop{events_};
    handler();
    return;
  }
  try {
    handler();
  } catch (const RuntimeError& error) {
    Fail(error);
  } catch (const ProgramEndedSignal&) {
  } catch (const std::exception& error) {
    Fail(RuntimeError(51, std::string("Internal error: ") + error.what()));
  }
  events_.clear();
}

void Dispatcher::SkipRestOfHandler() const {
  if (!events_.empty()) throw ProgramEndedSignal{};
}

}  // namespace forms
