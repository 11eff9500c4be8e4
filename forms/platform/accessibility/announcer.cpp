// SPDX-License-Identifier: MIT
#include "announcer.h"

#include <QAccessibleInterface>

namespace forms {

namespace {

// What the bar and its notification share: no object of their own, out of sight.
class Unseen : public QAccessibleInterface {
 public:
  // Only the reference is stored here, so an announcer still under construction can be passed in;
  // it must outlive this object.
  explicit Unseen(const Announcer& owner) : owner_(owner) {}
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_.Window()->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    state.offscreen = true;
    return state;
  }

 protected:
  const Announcer& owner_;
};

// Sits directly under the window's interface and has no child until something has been said, so a
// reader walking the tree finds no empty notification.
class AnnouncementBar : public Unseen {
 public:
  using Unseen::Unseen;
  QAccessibleInterface* parent() const override { return owner_.Window(); }
  int childCount() const override { return owner_.Said().isEmpty() ? 0 : 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && childCount() == 1 ? owner_.Announcement() : nullptr;
  }
  // Before the first announcement child(0) is null; without the test of c, a null argument would
  // match it and give 0.
  int indexOfChild(const QAccessibleInterface* c) const override { return c && c == child(0) ? 0 : -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? QStringLiteral("Announcements") : QString();
  }
  QAccessible::Role role() const override { return QAccessible::StatusBar; }
};

// Keeps no text of its own: the name is read from the announcer at each query, so one object
// serves every announcement.
class LatestAnnouncement : public Unseen {
 public:
  using Unseen::Unseen;
  QAccessibleInterface* parent() const override { return owner_.Bar(); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? owner_.Said() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
};

}  // namespace

// Qt's accessibility cache owns both objects from here on; the announcer keeps their ids.
Announcer::Announcer(QAccessibleInterface* window)
    : window_(window),
      bar_(QAccessible::registerAccessibleInterface(new AnnouncementBar(*this))),
      announcement_(QAccessible::registerAccessibleInterface(new LatestAnnouncement(*this))) {}

// Both objects refer back to this announcer, so they are deleted before it is gone.
Announcer::~Announcer() {
  QAccessible::deleteAccessibleInterface(announcement_);
  QAccessible::deleteAccessibleInterface(bar_);
}

QAccessibleInterface* Announcer::Bar() const { return QAccessible::accessibleInterface(bar_); }

QAccessibleInterface* Announcer::Announcement() const {
  return QAccessible::accessibleInterface(announcement_);
}

void Announcer::Say(const QString& text) {
  if (text.isEmpty()) return;
  // Read before said_ is overwritten. Empty texts are turned away above, so this is true for one
  // call only.
  const bool first = said_.isEmpty();
  said_ = text;
  if (first) {
    // Sent once said_ is set, when the bar already counts the notification as its child.
    QAccessibleEvent created(Announcement(), QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
  }
  // Sent for a repeated text too: saying "Done" twice sends created, shown, shown.
  QAccessibleEvent shown(Announcement(), QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace forms
