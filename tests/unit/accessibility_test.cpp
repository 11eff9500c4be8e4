// SPDX-License-Identifier: MIT
// What the forms layer tells assistive technology, read through Qt's own accessibility
// tree: roles and names from captions and layouts, the reading order and the pictures on
// the surface. (Qt announces changes only with a bridge on: tests/a11y hears them.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <string>
#include <vector>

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
    return window->child(window->childCount() - 1);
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
      {2, QAccessible::StaticText, "Fish & Chips"},
      {1, QAccessible::Grouping, "Bare frame"},  // no caption: the layout's name
      {1, QAccessible::Button, "Go"},
      {1, QAccessible::Graphic, "Spacecraft"},  // the line is decoration and not read
  };
  EXPECT_EQ(tree, expected);
}

TEST_F(AccessibilityTest, APictureReadsWhereAndWhetherItShows) {
  QAccessibleInterface* picture = Picture();
  ASSERT_EQ(picture->role(), QAccessible::Graphic);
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

}  // namespace
