// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "accessible_sources.h"
#include "announcer.h"

namespace forms {

namespace {

// A widget whose child widgets are read as the eye reads them, top to bottom and then left
// to right, rather than in the order they were made in.
class ReadingOrderAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> children = InReadingOrder();
    return index >= 0 && static_cast<size_t>(index) < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*> children = InReadingOrder();
    const auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
  }

 private:
  std::vector<QAccessibleInterface*> InReadingOrder() const {
    std::vector<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) children.push_back(QAccessibleWidget::child(i));
    // Where each one stands in its parent, hidden or not.
    auto place = [](const QAccessibleInterface* c) {
      const QRect r = static_cast<const QWidget*>(c->object())->geometry();
      return std::pair(r.top(), r.left());
    };
    std::stable_sort(children.begin(), children.end(), [&](auto* a, auto* b) { return place(a) < place(b); });
    return children;
  }
};

// A label or a frame, read by its caption unless its layout names it.
class CaptionAccessible : public ReadingOrderAccessible {
 public:
  CaptionAccessible(QWidget* widget, const ControlLook& look, QAccessible::Role role)
      : ReadingOrderAccessible(widget, role), look_(look) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    return look_.accessibleName.empty() ? AccessibleText(look_.caption)
                                        : QString::fromStdString(look_.accessibleName);
  }
  const ControlLook& Look() const { return look_; }

 private:
  const ControlLook& look_;
};

// A window: its child widgets, then the pictures on its surface, then what it announces.
class WindowAccessible : public ReadingOrderAccessible {
 public:
  WindowAccessible(QWidget* widget, const ReadableWindow& source)
      : ReadingOrderAccessible(widget, QAccessible::Window), source_(source), announcer_(this) {}
  ~WindowAccessible() override;

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? source_.ReadName() : ReadingOrderAccessible::text(t);
  }

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

  const QWidget& Form() const { return *widget(); }
  std::vector<DescribedPicture> Described() const { return source_.Pictures(); }
  Announcer& Announcements() { return announcer_; }

 private:
  const ReadableWindow& source_;
  Announcer announcer_;
  // The pictures' interfaces, made as the window comes to describe them (its controls
  // are added after the window is made).
  const std::vector<QAccessible::Id>& Pictures() const;
  mutable std::vector<QAccessible::Id> pictures_;
};

// A picture on a window's surface, read as an image with its short description.
class PictureAccessible : public QAccessibleInterface {
 public:
  PictureAccessible(const WindowAccessible& window, size_t index) : window_(window), index_(index) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_.window(); }
  QAccessibleInterface* parent() const override { return const_cast<WindowAccessible*>(&window_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? Picture().description : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect bounds = Picture().bounds;
    return QRect(window_.Form().mapToGlobal(bounds.topLeft()), bounds.size());
  }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override {
    const DescribedPicture picture = Picture();
    QAccessible::State state;
    state.invisible = !picture.visible || !window_.Form().isVisible();
    state.offscreen = state.invisible || !window_.Form().rect().intersects(picture.bounds);
    return state;
  }

 private:
  DescribedPicture Picture() const {
    const std::vector<DescribedPicture> pictures = window_.Described();
    return index_ < pictures.size() ? pictures[index_] : DescribedPicture{};
  }

  const WindowAccessible& window_;
  size_t index_;
};

const std::vector<QAccessible::Id>& WindowAccessible::Pictures() const {
  for (size_t i = pictures_.size(), count = Described().size(); i < count; ++i)
    pictures_.push_back(QAccessible::registerAccessibleInterface(new PictureAccessible(*this, i)));
  return pictures_;
}

WindowAccessible::~WindowAccessible() {
  for (QAccessible::Id id : pictures_) QAccessible::deleteAccessibleInterface(id);
}

int WindowAccessible::childCount() const {
  return QAccessibleWidget::childCount() + static_cast<int>(Pictures().size()) + 1;
}

QAccessibleInterface* WindowAccessible::child(int index) const {
  const int widgets = QAccessibleWidget::childCount();
  if (index < widgets) return ReadingOrderAccessible::child(index);
  const size_t picture = static_cast<size_t>(index - widgets);
  if (picture < Pictures().size()) return QAccessible::accessibleInterface(pictures_[picture]);
  return picture == Pictures().size() ? announcer_.Bar() : nullptr;
}

int WindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (size_t i = 0; i < Pictures().size(); ++i)
    if (QAccessible::accessibleInterface(pictures_[i]) == child)
      return QAccessibleWidget::childCount() + static_cast<int>(i);
  if (child && child == announcer_.Bar()) return childCount() - 1;
  return ReadingOrderAccessible::indexOfChild(child);
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (auto* window = dynamic_cast<ReadableWindow*>(widget)) return new WindowAccessible(widget, *window);
  if (auto* caption = dynamic_cast<ReadableCaption*>(widget))
    return new CaptionAccessible(widget, caption->Look(), caption->ReadRole());
  return nullptr;  // buttons are Qt's own
}

WindowAccessible* AccessibleWindow(QWidget* window) {
  return window ? dynamic_cast<WindowAccessible*>(QAccessible::queryAccessibleInterface(window)) : nullptr;
}

void CollectShownText(QAccessibleInterface* node, QStringList& said) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    const auto* caption = dynamic_cast<const CaptionAccessible*>(child);
    if (!caption || child->state().invisible) continue;
    // A frame's caption as it shows; the name only its layout gives is not on the screen.
    const QString text = child->role() == QAccessible::Grouping ? AccessibleText(caption->Look().caption)
                                                                : child->text(QAccessible::Name);
    if (!caption->Look().live && !text.isEmpty()) said << text;
    CollectShownText(child, said);
  }
}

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

QString OpeningReading(QWidget* window) {
  QStringList said;
  if (QAccessibleInterface* iface = AccessibleWindow(window)) CollectShownText(iface, said);
  return said.join(QStringLiteral(". "));
}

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
  if (WindowAccessible* iface = AccessibleWindow(window)) iface->Announcements().Say(OpeningReading(window));
}

void TellLater(QWidget* control) {
  static std::vector<QPointer<QWidget>> pending;
  // Off the screen nothing is told, and Qt's bridge is not started for it.
  if (!control->isVisible() || !QAccessible::isActive()) return;
  pending.push_back(control);
  if (pending.size() > 1) return;
  // What one event changed is told together, once it is done: what it hid again is not.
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
      if (WindowAccessible* iface = AccessibleWindow(window))
        iface->Announcements().Say(said.join(QStringLiteral(". ")));
  });
}

QString AccessibleText(const std::string& caption) {
  QString text;
  const QString source = QString::fromStdString(caption);
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (source[i] == u'&' && i + 1 < source.size()) ++i;
    text += source[i];
  }
  return text;
}

void AnnounceNameChange(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    static BridgeWatch watch;
    QAccessible::installActivationObserver(&watch);
    return true;
  }();
  (void)installed;
}

}  // namespace forms
