// SPDX-License-Identifier: MIT
#include "accessible_tree.h"

#include <QAccessibleWidget>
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

// A widget that shows a window's surface: its child widgets, then the pictures painted on
// it (none where `painted` is null), then what comes after them (Tail).
class SurfaceAccessible : public ReadingOrderAccessible {
 public:
  SurfaceAccessible(QWidget* widget, QAccessible::Role role, const ReadableWindow* painted)
      : ReadingOrderAccessible(widget, role), painted_(painted) {}
  ~SurfaceAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

  const QWidget& Painter() const { return *widget(); }
  std::vector<DescribedPicture> Described() const {
    return painted_ ? painted_->Pictures() : std::vector<DescribedPicture>{};
  }

 protected:
  virtual QAccessibleInterface* Tail() const { return nullptr; }

 private:
  // The pictures' interfaces, made as the window comes to describe them (its controls
  // are added after the window is made).
  const std::vector<QAccessible::Id>& Pictures() const;

  const ReadableWindow* painted_;
  mutable std::vector<QAccessible::Id> pictures_;
};

// A window's one frame: its name, its announcements last.
class WindowAccessible : public SurfaceAccessible {
 public:
  WindowAccessible(QWidget* widget, const ReadableWindow& window, const ReadableWindow* painted)
      : SurfaceAccessible(widget, QAccessible::Window, painted), window_(window), announcer_(this) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? window_.ReadName() : SurfaceAccessible::text(t);
  }
  Announcer& Announcements() { return announcer_; }

 protected:
  QAccessibleInterface* Tail() const override { return announcer_.Bar(); }

 private:
  const ReadableWindow& window_;
  Announcer announcer_;
};

// A picture on a window's surface, read as an image with its short description.
class PictureAccessible : public QAccessibleInterface {
 public:
  PictureAccessible(const SurfaceAccessible& surface, size_t index) : surface_(surface), index_(index) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return surface_.window(); }
  QAccessibleInterface* parent() const override { return const_cast<SurfaceAccessible*>(&surface_); }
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
    return QRect(surface_.Painter().mapToGlobal(bounds.topLeft()), bounds.size());
  }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override {
    const DescribedPicture picture = Picture();
    QAccessible::State state;
    state.invisible = !picture.visible || !surface_.Painter().isVisible();
    state.offscreen = state.invisible || !surface_.Painter().rect().intersects(picture.bounds);
    return state;
  }

 private:
  DescribedPicture Picture() const {
    const std::vector<DescribedPicture> pictures = surface_.Described();
    return index_ < pictures.size() ? pictures[index_] : DescribedPicture{};
  }

  const SurfaceAccessible& surface_;
  size_t index_;
};

const std::vector<QAccessible::Id>& SurfaceAccessible::Pictures() const {
  for (size_t i = pictures_.size(), count = Described().size(); i < count; ++i)
    pictures_.push_back(QAccessible::registerAccessibleInterface(new PictureAccessible(*this, i)));
  return pictures_;
}

SurfaceAccessible::~SurfaceAccessible() {
  for (QAccessible::Id id : pictures_) QAccessible::deleteAccessibleInterface(id);
}

int SurfaceAccessible::childCount() const {
  return QAccessibleWidget::childCount() + static_cast<int>(Pictures().size()) + (Tail() ? 1 : 0);
}

QAccessibleInterface* SurfaceAccessible::child(int index) const {
  const int widgets = QAccessibleWidget::childCount();
  if (index < widgets) return ReadingOrderAccessible::child(index);
  const size_t picture = static_cast<size_t>(index - widgets);
  if (picture < Pictures().size()) return QAccessible::accessibleInterface(pictures_[picture]);
  return picture == Pictures().size() ? Tail() : nullptr;
}

int SurfaceAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (size_t i = 0; i < Pictures().size(); ++i)
    if (QAccessible::accessibleInterface(pictures_[i]) == child)
      return QAccessibleWidget::childCount() + static_cast<int>(i);
  if (child && child == Tail()) return childCount() - 1;
  return ReadingOrderAccessible::indexOfChild(child);
}

// The title bar of our own: the window's caption; its close button is Qt's own button.
class TitleBarAccessible : public QAccessibleWidget {
 public:
  explicit TitleBarAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::TitleBar) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? widget()->window()->windowTitle() : QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (auto* frame = dynamic_cast<ReadableFrame*>(widget))
    if (auto* client = dynamic_cast<ReadableWindow*>(frame->ReadClient()))
      return new WindowAccessible(widget, *client, nullptr);  // the pictures are its client's
  if (auto* window = dynamic_cast<ReadableWindow*>(widget))
    return widget->isWindow() ? new WindowAccessible(widget, *window, window)
                              : new SurfaceAccessible(widget, QAccessible::Pane, window);
  if (auto* caption = dynamic_cast<ReadableCaption*>(widget))
    return new CaptionAccessible(widget, caption->Look(), caption->ReadRole());
  if (dynamic_cast<ReadableTitleBar*>(widget)) return new TitleBarAccessible(widget);
  return nullptr;  // buttons are Qt's own
}

WindowAccessible* AccessibleWindow(QWidget* window) {
  return window ? dynamic_cast<WindowAccessible*>(QAccessible::queryAccessibleInterface(window)) : nullptr;
}

void CollectShownText(QAccessibleInterface* node, QStringList& said) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (child->state().invisible) continue;
    if (const auto* caption = dynamic_cast<const CaptionAccessible*>(child)) {
      // A frame's caption as it shows; the name only its layout gives is not on the screen.
      const QString text = child->role() == QAccessible::Grouping ? AccessibleText(caption->Look().caption)
                                                                  : child->text(QAccessible::Name);
      if (!caption->Look().live && !text.isEmpty()) said << text;
      CollectShownText(child, said);
    } else if (dynamic_cast<const SurfaceAccessible*>(child)) {
      CollectShownText(child, said);  // the client area under a title bar of our own
    }
  }
}

}  // namespace

QString AccessibleText(const std::string& caption) {
  QString text;
  const QString source = QString::fromStdString(caption);
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (source[i] == u'&' && i + 1 < source.size()) ++i;
    text += source[i];
  }
  return text;
}

Announcer* AnnouncerOf(QWidget* window) {
  WindowAccessible* iface = AccessibleWindow(window);
  return iface ? &iface->Announcements() : nullptr;
}

QStringList ShownText(QWidget* window) {
  QStringList said;
  if (QAccessibleInterface* iface = AccessibleWindow(window)) CollectShownText(iface, said);
  return said;
}

void InstallAccessibleTree() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace forms
