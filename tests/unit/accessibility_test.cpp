// SPDX-License-Identifier: MIT
// What the forms layer tells assistive technology, read through Qt's own accessibility
// tree: roles and names from captions and layouts, the reading order and the pictures on
// the surface, what a window tells by itself. (Qt passes events on only with a bridge on:
// tests/a11y hears them.)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QKeySequence>
#include <string>
#include <vector>

#include "accessibility.h"
#include "announcer.h"
#include "program_fixture.h"

namespace {

using forms::ControlKind;

// clang-format off
// Stored in the order the controls were made, which is not the order they are seen in.
const forms::FormLayout kLayout{
    .name = "frmReader",
    .caption = "Reader test",
    .clientWidth = 3000,
    .clientHeight = 3000,
    .borderStyle = 1,
    .controls = {
        {.kind = ControlKind::CommandButton, .name = "cmdGo", .left = 1500, .top = 2400, .width = 900,
         .height = 300, .tabIndex = 1, .caption = "&Go"},
        {.kind = ControlKind::Frame, .name = "fraBox", .left = 150, .top = 150, .width = 2400, .height = 1800,
         .tabIndex = 0, .caption = "&Options"},
        {.kind = ControlKind::Label, .name = "lblLow", .container = "fraBox", .left = 150, .top = 900,
         .width = 1800, .height = 300, .caption = "Fish && Chips"},
        {.kind = ControlKind::Label, .name = "lblHigh", .container = "fraBox", .left = 150, .top = 300,
         .width = 1800, .height = 300, .caption = "Top line"},
        {.kind = ControlKind::Label, .name = "lblNews", .container = "fraBox", .left = 150, .top = 600,
         .width = 1800, .height = 300, .caption = "No news", .live = true},
        {.kind = ControlKind::Frame, .name = "fraBare", .left = 150, .top = 2100, .width = 900, .height = 600,
         .accessibleName = "Bare frame"},
        {.kind = ControlKind::Line, .name = "Line1", .x1 = 0, .y1 = 2850, .x2 = 2985, .y2 = 2850},
        {.kind = ControlKind::Image, .name = "imgShip", .left = 2400, .top = 150, .width = 300, .height = 300,
         .visible = false, .accessibleName = "Spacecraft"},
    }};
// clang-format on

class ReaderWindow : public forms::Form {
 public:
  ReaderWindow() : Form(kLayout) {}
};

// One node of the tree: its depth, role and name.
struct Node {
  int depth;
  QAccessible::Role role;
  std::string name;
  bool operator==(const Node&) const = default;
};

void PrintTo(const Node& n, std::ostream* os) { *os << n.depth << " " << n.role << " '" << n.name << "'"; }

void Walk(QAccessibleInterface* node, int depth, std::vector<Node>& out) {
  out.push_back({depth, node->role(), node->text(QAccessible::Name).toStdString()});
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    EXPECT_EQ(node->indexOfChild(child), i) << "child " << i << " of '" << out.back().name << "'";
    EXPECT_EQ(child->parent(), node);
    Walk(child, depth + 1, out);
  }
}

class AccessibilityTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    form_ = &forms::Instance<ReaderWindow>();
    form_->Visible(true);
    Settle(*form_);
  }
  QAccessibleInterface* Window() const {
    return QAccessible::queryAccessibleInterface(forms::RuntimeOf(*form_).Widget());
  }
  QAccessibleInterface* Picture() const {
    QAccessibleInterface* window = Window();
    for (int i = 0; i < window->childCount(); ++i)
      if (window->child(i)->role() == QAccessible::Graphic) return window->child(i);
    return nullptr;
  }
  QWidget* WidgetNamed(const std::string& name) const {
    return forms::WidgetOf(form_->ControlNamed<forms::WindowedControl>(name));
  }

  forms::Form* form_ = nullptr;
};

TEST_F(AccessibilityTest, ReadsCaptionsWithRolesInTheOrderTheyAreSeen) {
  std::vector<Node> tree;
  Walk(Window(), 0, tree);
  const std::vector<Node> expected = {
      {0, QAccessible::Window, "Reader test"},  // no name in the layout: the caption
      {1, QAccessible::Grouping, "Options"},    // the access key's mark is not read
      {2, QAccessible::StaticText, "Top line"},
      {2, QAccessible::StaticText, "No news"},
      {2, QAccessible::StaticText, "Fish & Chips"},
      {1, QAccessible::Grouping, "Bare frame"},  // no caption: the layout's name
      {1, QAccessible::Button, "Go"},
      {1, QAccessible::Graphic, "Spacecraft"},       // the line is decoration and not read
      {1, QAccessible::StatusBar, "Announcements"},  // out of sight; nothing said yet
  };
  EXPECT_EQ(tree, expected);
}

TEST_F(AccessibilityTest, APictureReadsWhereAndWhetherItShows) {
  QAccessibleInterface* picture = Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->state().invisible);
  auto& ship = form_->ControlNamed<forms::Image>("imgShip");
  ship.Visible(true);
  EXPECT_FALSE(picture->state().invisible);
  EXPECT_FALSE(picture->state().offscreen);
  const QPoint origin = forms::RuntimeOf(*form_).Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(picture->rect(), QRect(origin + QPoint(160, 10), QSize(20, 20)));
  ship.Top(-600);  // climbed out through the top edge
  EXPECT_EQ(picture->rect().top(), origin.y() - 40);
  EXPECT_TRUE(picture->state().offscreen);
}

// What the window tells by itself: on becoming active the text it shows, as it is seen,
// but not the live label's nor a frame's name that only its layout gives; a control by
// itself, with a button's kind and access key.
TEST_F(AccessibilityTest, TellsWhatItShowsAsItIsSeen) {
  QWidget* window = forms::RuntimeOf(*form_).Widget();
  EXPECT_EQ(forms::OpeningReading(window), "Options. Top line. Fish & Chips");
  const struct {
    const char* control;
    const char* said;
  } cases[] = {{"cmdGo", "Go push button, Alt+G"}, {"lblNews", "No news"}, {"lblHigh", "Top line"}};
  for (const auto& c : cases) EXPECT_EQ(forms::ReadOut(WidgetNamed(c.control)), c.said) << c.control;
  form_->ControlNamed<forms::Label>("lblHigh").Visible(false);
  EXPECT_EQ(forms::OpeningReading(window), "Options. Fish & Chips") << "what is hidden is not read";
}

// Before its window is first shown, a control tells Qt nothing for assistive technology
// (that would start Qt's bridge before the map), yet its access key works already; once
// the window has asked to be mapped, Qt has the caption and the name.
using AccessibilityGateTest = ProgramFixture;

TEST_F(AccessibilityGateTest, AButtonsAccessKeyIsThereBeforeItsWindowShowsAndItsCaptionAfter) {
  ReaderWindow& form = forms::Instance<ReaderWindow>();
  auto* go = static_cast<QAbstractButton*>(forms::WidgetOf(form.ControlNamed<forms::CommandButton>("cmdGo")));
  EXPECT_EQ(go->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
  EXPECT_EQ(go->text(), "") << "no caption handed to Qt before the map";
  form.Visible(true);
  EXPECT_EQ(go->text(), "&Go");
  EXPECT_EQ(go->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
  Settle(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(forms::RuntimeOf(form).Widget()));
  int presses = 0;
  QObject::connect(go, &QAbstractButton::clicked, [&] { ++presses; });
  QTest::keyClick(forms::RuntimeOf(form).Widget(), Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(presses, 1) << "Alt+G presses it once";
}

// An announcement is the notification in a status bar out of sight, the window's last
// child; the bar holds it from the first thing said on, and it reads the latest.
// Where the window draws its own title bar (a Wayland compositor leaves it to the window),
// the window is still one frame: the top-level the window system sees, with its name and
// its announcements; the bar reads as a title bar with a close button, the client area
// as a pane without a name, and what the window tells is the same.
class OwnTitleBarTest : public AccessibilityTest {
 protected:
  bool WindowsDrawTitleBars() const override { return true; }
  QWidget* TopLevel() const { return forms::RuntimeOf(*form_).Widget()->window(); }
};

TEST_F(OwnTitleBarTest, TheTopLevelIsTheOneFrameWithTheBarAndTheClientAreaInIt) {
  ASSERT_NE(TopLevel(), forms::RuntimeOf(*form_).Widget()) << "the window has a top-level around it";
  std::vector<Node> tree;
  Walk(QAccessible::queryAccessibleInterface(TopLevel()), 0, tree);
  const std::vector<Node> expected = {
      {0, QAccessible::Window, "Reader test"},  {1, QAccessible::TitleBar, "Reader test"},
      {2, QAccessible::Button, "Close"},        {1, QAccessible::Pane, ""},
      {2, QAccessible::Grouping, "Options"},    {3, QAccessible::StaticText, "Top line"},
      {3, QAccessible::StaticText, "No news"},  {3, QAccessible::StaticText, "Fish & Chips"},
      {2, QAccessible::Grouping, "Bare frame"}, {2, QAccessible::Button, "Go"},
      {2, QAccessible::Graphic, "Spacecraft"},  {1, QAccessible::StatusBar, "Announcements"},
  };
  EXPECT_EQ(tree, expected);
}

TEST_F(OwnTitleBarTest, TellsWhatItShowsThroughTheTopLevel) {
  EXPECT_EQ(forms::OpeningReading(TopLevel()), "Options. Top line. Fish & Chips");
  EXPECT_EQ(forms::ReadOut(WidgetNamed("cmdGo")), "Go push button, Alt+G");
  EXPECT_NE(forms::AnnouncerOf(WidgetNamed("lblNews")->window()), nullptr)
      << "a control's announcements are its top-level's";
  EXPECT_EQ(forms::AnnouncerOf(forms::RuntimeOf(*form_).Widget()), nullptr) << "the client is no frame";
}

TEST_F(AccessibilityTest, AnAnnouncementIsTheLatestNotification) {
  QAccessibleInterface* window = Window();
  forms::Announcer announcer(window);
  QAccessibleInterface* bar = announcer.Bar();
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  EXPECT_EQ(bar->parent(), window);
  EXPECT_TRUE(bar->state().invisible);
  EXPECT_EQ(bar->childCount(), 0);
  for (const char* said : {"Ground Zero", " 9"}) {
    announcer.Say(said);
    ASSERT_EQ(bar->childCount(), 1);
    QAccessibleInterface* note = bar->child(0);
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->parent(), bar);
    EXPECT_EQ(bar->indexOfChild(note), 0);
    EXPECT_EQ(note->text(QAccessible::Name).toStdString(), said);
  }
}

}  // namespace
