// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "announcer.h"

namespace forms {

// Qt's bridge comes up after the map, asynchronously, and passes on nothing that came
// before it: a window activated and focused in the meantime would not be heard.
class ScreenReaderQueue::BridgeWatch : public QAccessible::ActivationObserver {
 public:
  explicit BridgeWatch(ScreenReaderQueue& queue) : queue_(queue) {}
  void accessibilityActiveChanged(bool active) override {
    // The bridge learns who listens for what only after telling its observers.
    if (active && queue_.untold_) QTimer::singleShot(0, &queue_.posted_, [this] { queue_.RetellUntold(); });
  }

 private:
  ScreenReaderQueue& queue_;
};

ScreenReaderQueue::ScreenReaderQueue() : watch_(std::make_unique<BridgeWatch>(*this)) {
  QAccessible::installActivationObserver(watch_.get());
}

ScreenReaderQueue::~ScreenReaderQueue() { QAccessible::removeActivationObserver(watch_.get()); }

// Tells what Qt could not while its bridge was coming up: the active window's activation,
// its opening reading and the focus, in the order they came.
void ScreenReaderQueue::RetellUntold() {
  QWidget* window = std::exchange(untold_, nullptr);
  if (!window || window != QApplication::activeWindow()) return;
  QAccessible::State active;
  active.active = true;
  QAccessibleStateChangeEvent activated(window, active);
  QAccessible::updateAccessibility(&activated);
  TellOpened(window);
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window) {
    QAccessibleEvent focused(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
  }
}

QString OpeningReading(QWidget* window) { return ShownText(window).join(QStringLiteral(". ")); }

QString ReadOut(QWidget* control) {
  QAccessibleInterface* iface = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
  if (!iface) return {};
  const QString name = iface->text(QAccessible::Name);
  if (iface->role() != QAccessible::Button || name.isEmpty()) return name;
  QString said = name + QStringLiteral(" push button");
  if (QAccessibleActionInterface* actions = iface->actionInterface())
    if (const QStringList keys = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        !keys.isEmpty() && !keys.front().isEmpty())
      said += QStringLiteral(", ") + keys.front();
  return said;
}

void ScreenReaderQueue::TellOpened(QWidget* window) {
  if (!QAccessible::isActive()) {
    untold_ = window;
    return;
  }
  if (Announcer* announcer = AnnouncerOf(window)) announcer->Say(OpeningReading(window));
}

void ScreenReaderQueue::TellLater(QWidget* control) {
  // Off the screen nothing is told, and Qt's bridge is not started for it.
  if (!control->isVisible() || !QAccessible::isActive()) return;
  pending_.push_back(control);
  if (pending_.size() > 1) return;
  QTimer::singleShot(0, &posted_, [this] { TellPending(); });
}

// What one event changed is told together, once it is done, by the top-level it shows in:
// what it hid again is not.
void ScreenReaderQueue::TellPending() {
  std::vector<std::pair<QWidget*, QStringList>> windows;
  for (const QPointer<QWidget>& c : std::exchange(pending_, {})) {
    if (!c || !c->isVisible()) continue;
    const QString text = ReadOut(c);
    auto w =
        std::find_if(windows.begin(), windows.end(), [&](auto& entry) { return entry.first == c->window(); });
    if (w == windows.end()) w = windows.insert(windows.end(), {c->window(), {}});
    if (!text.isEmpty() && !w->second.contains(text)) w->second << text;
  }
  for (auto& [window, said] : windows)
    if (Announcer* announcer = AnnouncerOf(window)) announcer->Say(said.join(QStringLiteral(". ")));
}

void AnnounceNameChange(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace forms
