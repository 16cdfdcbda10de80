// Transforms through the hierarchy, re-parenting, sibling order and move notifications.
#include <gtest/gtest.h>

#include "tests/engine/scene/world_fixture.h"

namespace engine::testing {
namespace {

// Checks how poses, parent links and sibling order change as objects are moved and re-parented.
// The tests build small trees in the fixture's world, change a parent or child, and read the
// result back through the other end of the link. Positions are compared per axis within 1e-4,
// because rotation and scale bring in float rounding.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using Hierarchy = WorldTest;

TEST_F(Hierarchy, WorldPoseFollowsParents) {
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child", parent);
  parent->transform().SetPosition({1, 2, 0});
  parent->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  parent->transform().SetLocalScale({2, 2, 2});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
  // moved by the parent's (1, 2, 0) to reach (1, 4, 0).
  child->transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child->transform().Position(), {1, 4, 0});  // scaled by 2, turned a quarter
  ExpectNear(child->transform().LossyScale(), {2, 2, 2});

  parent->transform().SetPosition({0, 0, 0});  // a cached child pose must follow
  ExpectNear(child->transform().Position(), {0, 2, 0});

  // Setting a world position has to be converted back through the parent's turn and scale, or
  // reading it again would give another point.
  child->transform().SetPosition({5, 5, 1});
  ExpectNear(child->transform().Position(), {5, 5, 1});
}

TEST_F(Hierarchy, ReparentKeepsWorldOrLocalPose) {
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b");
  SceneObject* c = world.CreateObject("c", a);
  a->transform().SetPosition({10, 0, 0});
  b->transform().SetPosition({0, 10, 0});
  c->transform().SetLocalPosition({1, 1, 0});

  // Keeping the world pose leaves c at (11, 1, 0), so its local position under b becomes (11, -9,
  // 0). The next call keeps that local value, and a's offset of 10 in x makes it (21, -9, 0).
  c->SetParent(b, true);
  ExpectNear(c->transform().Position(), {11, 1, 0});
  c->SetParent(a, false);
  ExpectNear(c->transform().Position(), {21, -9, 0});  // the local pose under b, now under a
  EXPECT_EQ(c->Parent(), a);
  EXPECT_EQ(b->ChildCount(), 0);
  EXPECT_EQ(c->Path(), "a/c");
}

TEST_F(Hierarchy, SiblingIndexAndFindByPath) {
  SceneObject* root = world.CreateObject("Canvas");
  SceneObject* x = world.CreateObject("x", root);
  SceneObject* fader = world.CreateObject("Fader", root);
  EXPECT_EQ(fader->SiblingIndex(), 1);
  // Moving Fader to the front pushes x from index 0 to 1; no slot is overwritten.
  fader->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), fader);
  EXPECT_EQ(x->SiblingIndex(), 1);
  EXPECT_EQ(world.FindObject("Canvas/Fader"), fader);
  EXPECT_EQ(root->Find("nope"), nullptr);
}

TEST_F(Hierarchy, CannotBecomeItsOwnAncestor) {
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b", a);
  // Both calls would close a loop in the tree, one directly and one through a child. They are
  // refused and leave the existing links as they were.
  b->SetParent(b);
  a->SetParent(b);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(Hierarchy, ObserversHearCodeMovesButNotQuietOnes) {
  class Watcher : public Component {
   public:
    int moves = 0, parentChanges = 0;
    void OnTransformMoved(SceneObject&) override { ++moves; }
    void OnParentChanged() override { ++parentChanges; }
  };
  SceneObject* root = world.CreateObject("root");
  SceneObject* cell = world.CreateObject("cell", root);
  auto* w = cell->AddComponent<Watcher>();
  // The watcher sits on the child while the root is what moves, so the notification has to travel
  // down the hierarchy.
  cell->ObserveMoves(true);
  root->transform().SetPosition({1, 0, 0});
  EXPECT_EQ(w->moves, 1);
  {
    // The guard silences notifications for its scope, not the move itself: the count stays at 1
    // while the cell still ends up at (2, 0, 0).
    Transform::MoveQuietly quiet;
    root->transform().SetPosition({2, 0, 0});
  }
  EXPECT_EQ(w->moves, 1);
  ExpectNear(cell->transform().Position(), {2, 0, 0});
  cell->SetParent(nullptr);
  EXPECT_EQ(w->parentChanges, 1);
}

}  // namespace
}  // namespace engine::testing
