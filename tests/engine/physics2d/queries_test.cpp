// Queries: overlaps into a caller's buffer in a stable order, rays in the plane, and rays in space
// that meet each collider at its own plane.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "tests/engine/physics2d/physics_fixture.h"

namespace engine::testing {
namespace {

// Builds small layouts of circles and boxes and checks which colliders the physics queries report,
// in what order and at what distance. Overlap queries fill a buffer the caller owns and return a
// count, and that count tells how much of the buffer can be turned into object names for
// comparing. The overlap tests share five circles and one buffer, while the ray tests lay out
// their own objects. No test here steps the world, so the queries themselves must pick up shapes
// that were just made or moved.
std::vector<std::string> Names(const Collider* const* found, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(found[i]->Owner().Name());
  return names;
}

class OverlapTest : public PhysicsTest {
 protected:
  // Made in name order but spread so the tree visits them in another one.
  void SetUp() override {
    // The centres come out as c0 (0.4, 0), c1 (-0.3, 0.3), c2 (0.1, 0), c3 (-0.45, 0.3) and c4
    // (0.25, 0); the expected names below depend on them.
    const float xs[] = {0.4f, -0.3f, 0.1f, -0.45f, 0.25f};
    for (int i = 0; i < 5; ++i) {
      SceneObject* o = Object("c" + std::to_string(i), {xs[i], 0.3f * static_cast<float>(i % 2)});
      Circle(o, 0.2f);
    }
  }
  std::array<Collider*, 8> found{};
};

TEST_F(OverlapTest, FillsAtMostTheBufferInTheOrderCollidersWereMade) {
  // No step yet: a query builds pending shapes first.
  const int all = Physics().OverlapCircle({0, 0}, 1, kEveryLayer, found);
  EXPECT_THAT(Names(found.data(), all), ::testing::ElementsAre("c0", "c1", "c2", "c3", "c4"));
  // Room for three must yield the three made first, not whichever three the tree reaches first.
  const int three = Physics().OverlapCircle({0, 0}, 1, kEveryLayer, std::span<Collider*>(found.data(), 3));
  EXPECT_THAT(Names(found.data(), three), ::testing::ElementsAre("c0", "c1", "c2"));
  // The result counts what was written, so an empty buffer gives 0 although five circles overlap.
  EXPECT_EQ(Physics().OverlapCircle({0, 0}, 1, kEveryLayer, std::span<Collider*>()), 0);
}

TEST_F(OverlapTest, MasksTriggersAndInactiveObjectsFilterTheResults) {
  world.FindObject("c1")->SetLayer(6);
  world.FindObject("c2")->GetComponent<Collider>()->SetTrigger(true);
  world.FindObject("c3")->SetActive(false);
  world.FindObject("c1")->GetComponent<Collider>()->RefreshShape();  // the layer is read when built
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
  };
  // c3 is inactive and so missing from each row. Ignore drops the trigger c2, and the last mask
  // drops c1 on layer 6, which leaves c0 and c4.
  const Case cases[] = {
      {kEveryLayer, QueryTriggers::Include, {"c0", "c1", "c2", "c4"}},
      {kEveryLayer, QueryTriggers::Ignore, {"c0", "c1", "c4"}},
      {LayerBit(6), QueryTriggers::Include, {"c1"}},
      {~LayerBit(6), QueryTriggers::Ignore, {"c0", "c4"}},
  };
  for (const Case& c : cases) {
    const int n = Physics().OverlapCircle({0, 0}, 1, c.mask, found, c.triggers);
    EXPECT_EQ(Names(found.data(), n), c.expected);
  }
}

TEST_F(OverlapTest, PointsAndBoxesTestTheShapesThemselves) {
  // c0's centre is 0.1 away, within its radius of 0.2; the next nearest, c4, is 0.25 away.
  EXPECT_THAT(Names(found.data(), Physics().OverlapPoint({0.5f, 0}, kEveryLayer, found)), ::testing::ElementsAre("c0"));
  EXPECT_EQ(Physics().OverlapPoint({0.55f, 0.15f}, kEveryLayer, found), 0) << "inside c0's box, outside the circle";
  // Upright, the box starts at x 0.65 and c0 ends at 0.6. Turned, it spans x 0.2 to 1.2 near y 0,
  // which misses c1 and c3 higher up.
  EXPECT_EQ(Physics().OverlapBox({0.7f, 0}, {0.1f, 1}, 0, kEveryLayer, found), 0);
  const int n = Physics().OverlapBox({0.7f, 0}, {0.1f, 1}, 90, kEveryLayer, found);
  EXPECT_THAT(Names(found.data(), n), ::testing::ElementsAre("c0", "c2", "c4")) << "turned, it reaches them";
}

TEST_F(PhysicsTest, RaysInThePlaneFindTheNearestOrEveryCollider) {
  // box0 lands at x 6, box1 at 4 and box2 at 2, so the order of making is the reverse of the order
  // along the ray.
  for (int i = 0; i < 3; ++i) Box(Object("box" + std::to_string(i), {6.0f - 2.0f * static_cast<float>(i), 0}), {1, 1});
  world.FindObject("box1")->SetLayer(2);
  RaycastHit hit;
  // The direction has length 2, yet the distance must come back in world units: box2's near face
  // is at 2 - 0.5 = 1.5.
  ASSERT_TRUE(Physics().Raycast({0, 0}, {2, 0}, 10, kEveryLayer, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "box2");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  EXPECT_FALSE(Physics().Raycast({0, 0}, {1, 0}, 1, kEveryLayer, hit)) << "too short";
  EXPECT_FALSE(Physics().Raycast({0, 0}, {-1, 0}, 10, kEveryLayer, hit));

  std::array<RaycastHit, 2> hits;
  EXPECT_EQ(Physics().RaycastAll({0, 0}, {1, 0}, 10, kEveryLayer, hits), 2);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "box2");
  EXPECT_EQ(hits[1].collider->Owner().Name(), "box1");
  // Masking out box1's layer frees a slot, so the farther box0 moves up into second place.
  EXPECT_EQ(Physics().RaycastAll({0, 0}, {1, 0}, 10, ~LayerBit(2), hits), 2);
  EXPECT_EQ(hits[1].collider->Owner().Name(), "box0");
}

// The steering's input plane: a finger's ray from the camera meets the plane's collider at its depth.
TEST_F(PhysicsTest, ARayInSpaceMeetsEachColliderAtItsOwnPlane) {
  SceneObject* plane = Object("plane", {0, 0});
  // Object() places things at z 0, so the depth has to be set afterwards.
  plane->transform().SetPosition({0, 0, 5});
  plane->SetLayer(8);
  Box(plane, {20, 20}, true);
  SceneObject* near = Object("near", {2, 2});
  Circle(near, 0.5f);  // at z 0, nearer the camera than the plane
  // The ray gains 0.1 in x per unit of z: it is at x 2 when z is 0, the centre of the near circle,
  // and at x 2.5 when z is 5.
  const Ray ray{{1, 2, -10}, {0.1f, 0, 1}};
  const float along = 15 * Vector3(0.1f, 0, 1).Length();  // to z 5

  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast(ray, 500, LayerBit(8), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "plane");
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4);
  EXPECT_NEAR(hit.point.y, 2, 1e-4);
  EXPECT_EQ(hit.point.z, 5);
  EXPECT_NEAR(hit.distance, along, 1e-3);

  ASSERT_TRUE(Physics().Raycast(ray, 500, kEveryLayer, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "near") << "it crosses z 0 first, inside the circle";
  EXPECT_NEAR(hit.point.x, 2, 1e-4);

  EXPECT_FALSE(Physics().Raycast(ray, along - 0.01f, LayerBit(8), hit)) << "the plane lies beyond the distance";
  EXPECT_FALSE(Physics().Raycast(Ray{{1, 2, -10}, {0, 0, -1}}, 500, kEveryLayer, hit)) << "facing away";
  EXPECT_FALSE(Physics().Raycast(Ray{{30, 0, -10}, {0, 0, 1}}, 500, kEveryLayer, hit)) << "off the plane's edge";
  EXPECT_TRUE(Physics().Raycast(Ray{{1, 2, -10}, {0, 0, 1}}, 500, LayerBit(8), hit));

  // A body carries its colliders' planes when code moves it in depth.
  SceneObject* mover = Object("mover", {-5, 0});
  // The body is on the parent and the circle on its child, so moving the parent to z -4 must take
  // the disc's plane along without a step.
  Body(mover, BodyKind::Kinematic);
  Circle(Object("disc", {-5, 0}, mover), 0.5f);
  mover->transform().SetPosition({-5, 0, -4});
  ASSERT_TRUE(Physics().Raycast(Ray{{-5, 0, -10}, {0, 0, 1}}, 500, kEveryLayer, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "disc");
  EXPECT_EQ(hit.point.z, -4);
  EXPECT_NEAR(hit.distance, 6, 1e-4);
}

}  // namespace
}  // namespace engine::testing
