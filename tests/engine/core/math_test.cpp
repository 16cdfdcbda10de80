// Rotations, matrices and bounds: round trips and known values.
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares vectors component by component within a tolerance, since float rotations seldom land on
// exact values. The tests that follow check quaternions first, then matrices built from them, then
// bounds. They favour properties over stored numbers: a conversion and its inverse must cancel,
// and a combined operation must equal its parts applied one by one. Where several answers describe
// the same rotation, the angle between the rotations is compared instead of their components.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Quaternion, RotatesVectorsRightHanded) {
  // A quarter turn carries each axis to the next in the cycle: about Z, X goes to Y; about X, Y
  // goes to Z; about Y, Z goes to X. A flipped sign would land on the opposite axis.
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Forward()) * Vector3::Right(), Vector3::Up());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Right()) * Vector3::Up(), Vector3::Forward());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
  // A zero axis gives no direction to turn about, so the result is no rotation instead of NaN from
  // normalising it.
  ExpectNear(Quaternion::AngleAxis(45, {0, 0, 0}) * Vector3{1, 2, 3}, {1, 2, 3});
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  const Vector3 v{0.3f, -1.2f, 2.0f};
  // The innermost product acts first: 50 degrees about Z, then 30 about X, then 40 about Y. The
  // three angles differ so that a swapped order changes the result.
  const Vector3 expected = Quaternion::AngleAxis(40, Vector3::Up()) *
                           (Quaternion::AngleAxis(30, Vector3::Right()) * (Quaternion::AngleAxis(50, Vector3::Forward()) * v));
  ExpectNear(q * v, expected);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 10, 200}, {80, 270, 5}, {300, 359, 1}, {0, 180, 0}};
  for (Vector3 e : cases) {
    const Vector3 back = Quaternion::Euler(e).EulerAngles();
    // Different angle triples can describe one rotation, so the triples are not compared directly;
    // rebuilding from the result must land within 0.05 degrees.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.05f) << e.x << "," << e.y << "," << e.z;
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
  // With pitch well inside plus or minus 90 the same triple comes back, shifted into 0 to 360
  // where negative: -10 becomes 350.
  ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
  ExpectNear(Quaternion::Euler(-10, -20, -30).EulerAngles(), {350, 340, 330}, 1e-3f);
}

TEST(Quaternion, EulerAnglesAtThePoleKeepTheRotation) {
  // Pitched straight up or down, yaw and roll turn about the same line, so many pairs fit. Only
  // the pitch and the whole rotation are checked, with looser tolerances because precision is poor
  // near the pole.
  for (float pitch : {90.0f, -90.0f}) {
    const Quaternion q = Quaternion::Euler(pitch, 30, 40);
    const Vector3 back = q.EulerAngles();
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.1f);
    EXPECT_NEAR(back.x, pitch > 0 ? 90.0f : 270.0f, 0.05f);
  }
}

TEST(Quaternion, LookRotationTurnsForwardAndKeepsUp) {
  const Vector3 dir = Vector3{1, 0.5f, -2}.Normalized();
  const Quaternion q = Quaternion::LookRotation(dir);
  ExpectNear(q * Vector3::Forward(), dir);
  EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-5f);  // no roll
  // The right vector being level would also hold upside down; this rules that out.
  EXPECT_GT((q * Vector3::Up()).y, 0.0f);
  ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());  // up parallel
  // A zero direction has nothing to look along, so it falls back to identity, compared exactly.
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
}

TEST(Quaternion, SlerpAndAngle) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  // A quarter of the way through 90 degrees is 22.5, which shows that the angle grows evenly with
  // t.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 2.0f)), 0.0f, 1e-2f);  // t is clamped
  // The short way round even when b is given with the opposite sign.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // A quaternion and its negation are the same rotation. Without a sign correction the blend would
  // take the long way round instead of stopping at 45 degrees.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45.0f, 1e-3f);
}

TEST(Matrix4x4, TrsMatchesItsParts) {
  const Quaternion r = Quaternion::Euler(10, 20, 30);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, r, {2, 3, 4});
  const Vector3 p{0.5f, -1, 2};
  // TRS scales first, then rotates, then moves. The uneven scale makes any other order give a
  // different point.
  ExpectNear(m.MultiplyPoint3x4(p), Vector3{1, 2, 3} + r * Vector3::Scale(p, {2, 3, 4}));
  // A vector is a direction, so the translation must have no effect.
  ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(p, {2, 3, 4}));
  EXPECT_TRUE((Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Scale({2, 2, 2}))
                  .ApproxEquals(Matrix4x4::TRS({1, 2, 3}, {}, {2, 2, 2})));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
  const Matrix4x4 m = Matrix4x4::TRS({5, -2, 7}, Quaternion::Euler(33, 66, 99), {0.5f, 2, 3});
  EXPECT_TRUE((m * m.Inverse()).ApproxEquals(Matrix4x4::Identity()));
  const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
  // A projection has a bottom row unlike that of a TRS matrix, so this needs a full 4x4 inverse
  // and not an affine shortcut.
  EXPECT_TRUE((p.Inverse() * p).ApproxEquals(Matrix4x4::Identity()));
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({1, 2, 3})), {1, 2, 3});
  // Zero scale on Y flattens space and cannot be undone; the inverse is then a matrix of zeros,
  // with no division by a zero determinant.
  const Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
  for (float v : singular.Inverse().m) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(m.Transposed().Transposed(), m);
  EXPECT_EQ(m.Transposed()(0, 3), m(3, 0));
}

TEST(Matrix4x4, CameraLooksDownItsPlusZ) {
  // A camera at z = -10 looking at the XY plane: world +X is screen right, +Y screen up.
  const Matrix4x4 cam = Matrix4x4::TRS({0, 0, -10}, {}, Vector3::One());
  // View receives the camera's own transform and works out the world-to-camera matrix. The product
  // reads right to left: world to camera, then camera to clip.
  const Matrix4x4 clip = Matrix4x4::Perspective(90, 1, 1, 100) * Matrix4x4::View(cam);
  const Vector3 centre = clip.MultiplyPoint({0, 0, 0});
  const Vector3 right = clip.MultiplyPoint({1, 0, 0});
  const Vector3 up = clip.MultiplyPoint({0, 1, 0});
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_GT(right.x, 0);
  EXPECT_GT(up.y, 0);
  EXPECT_NEAR(right.x, 0.1f, 1e-5f);  // fov 90 at distance 10: x / z
  // The near plane lies 1 in front of the camera, at world z -9, and maps to depth -1; the far
  // plane lies 100 in front, at 90, and maps to 1.
  ExpectNear(clip.MultiplyPoint({0, 0, -9}), {0, 0, -1});     // near plane
  ExpectNear(clip.MultiplyPoint({0, 0, 90}), {0, 0, 1}, 1e-3f);  // far plane
  const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10) * Matrix4x4::View(cam);
  // These are opposite corners of the box: right, top and near at depth 0, then left, bottom and
  // far at depth 10.
  ExpectNear(ortho.MultiplyPoint({2, 1, -10}), {1, 1, -1});
  ExpectNear(ortho.MultiplyPoint({-2, -1, 0}), {-1, -1, 1});
}

TEST(Bounds, EncapsulateGrowsToContain) {
  // The arguments are centre and full size, so a size of 2 reaches from -1 to 1 on each axis.
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3{3, 0, 0});
  ExpectNear(b.min(), {-1, -1, -1});
  ExpectNear(b.max(), {3, 1, 1});
  // Centre -5 with height 2 spans -6 to -4, so the minimum y drops to -6 while the other sides
  // already contain it.
  b.Encapsulate(Bounds({0, -5, 0}, {1, 2, 1}));
  ExpectNear(b.min(), {-1, -6, -1});
  b.Encapsulate(Vector3{0, 0, 0});  // already inside
  ExpectNear(b.max(), {3, 1, 1});
}

}  // namespace
}  // namespace engine
