// SPDX-License-Identifier: MIT
#include "inside_end.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <utility>

namespace forms {

namespace {
// Never destroyed: it is run from an exit, while statics go.
std::function<void()>& End() {
  static auto* end = new std::function<void()>;
  return *end;
}
}  // namespace

void SetInsideEnd(std::function<void()> end) { End() = std::move(end); }

void RunInsideEnd() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return;
  const std::function<void()> end = std::exchange(End(), {});
  if (!end) return;
  try {
    end();
  } catch (const std::exception&) {
  }
}

}  // namespace forms
