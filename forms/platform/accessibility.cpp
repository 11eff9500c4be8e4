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

namespace {

// The window whose activation came before the bridge was up, and went unheard.
QPointer<QWidget>& Untold() {
  static QPointer<QWidget> window;
  return window;
}

// Tells what Qt could not while its bridge was coming up: the active window's activation,
// its opening reading and the focus, in the order they came.
void RetellUntold() {
  QWidget* window = std::exchange(Untold(), nullptr);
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

// Qt's bridge comes up after the map, asynchronously, and passes on nothing that came
// before it: a window activated and focused in the meantime would not be heard.
class BridgeWatch : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    // The bridge learns who listens for what only after telling its observers.
    if (active && Untold()) QTimer::singleShot(0, qApp, RetellUntold);
  }
};

}  // namespace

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

void TellOpened(QWidget* window) {
  if (!QAccessible::isActive()) {
    Untold() = window;
    return;
  }
  if (Announcer* announcer = AnnouncerOf(window)) announcer->Say(OpeningReading(window));
}

void TellLater(QWidget* control) {
  static std::vector<QPointer<QWidget>> pending;
  // Off the screen nothing is told, and Qt's bridge is not started for it.
  if (!control->isVisible() || !QAccessible::isActive()) return;
  pending.push_back(control);
  if (pending.size() > 1) return;
  // What one event changed is told together, once it is done, by the top-level it shows
  // in: what it hid again is not.
  QTimer::singleShot(0, qApp, [] {
    std::vector<std::pair<QWidget*, QStringList>> windows;
    for (const QPointer<QWidget>& c : std::exchange(pending, {})) {
      if (!c || !c->isVisible()) continue;
      const QString text = ReadOut(c);
      auto w = std::find_if(windows.begin(), windows.end(),
                            [&](auto& entry) { return entry.first == c->window(); });
      if (w == windows.end()) w = windows.insert(windows.end(), {c->window(), {}});
      if (!text.isEmpty() && !w->second.contains(text)) w->second << text;
    }
    for (auto& [window, said] : windows)
      if (Announcer* announcer = AnnouncerOf(window)) announcer->Say(said.join(QStringLiteral(". ")));
  });
}

void AnnounceNameChange(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void InstallAccessibility() {
  static const bool installed = [] {
    InstallAccessibleTree();
    static BridgeWatch watch;
    QAccessible::installActivationObserver(&watch);
    return true;
  }();
  (void)installed;
}

}  // namespace forms
