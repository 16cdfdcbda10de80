// Rotations and matrices behind the value types of math.h.
#include "engine/core/math.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// Rotation matrix rows of a unit quaternion, computed in double so EulerAngles stays exact near the poles.
struct Rotation3 {
  // Indexed [row][column], so each column is where one axis lands. Matrix4x4 stores columns first,
  // which is why TRS copies element by element instead of as a block.
  double r[3][3];
};

// Needs a unit quaternion: the diagonal terms take length 1 for granted, so both callers normalise
// first. For 90 degrees about Y, q is (0, 0.7071, 0, 0.7071), which gives r[0][2] = 1 and r[2][0]
// = -1, so +Z turns to +X.
Rotation3 RotationOf(Quaternion q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

float WrapDegrees(double deg) {
  // fmod keeps the sign of its first argument: 450 gives 90, but -90 stays -90 and needs the extra
  // turn to become 270.
  double d = std::fmod(deg, 360.0);
  if (d < 0) d += 360.0;
  const float f = static_cast<float>(d);
  // A tiny negative angle wraps to 359.99999..., which rounds to 360 in float.
  return f >= 360.0f ? 0.0f : f;
}

// Quaternion of an orthonormal basis given as its three columns (Shepperd's method).
Quaternion FromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
  // The branches pick a component that is well away from zero, because the other three are divided
  // by it. A half turn about X has diagonal 1, -1, -1 and trace -1, so w is 0 and the x branch
  // runs with s = 4, giving x = 1.
  const float m00 = c0.x, m11 = c1.y, m22 = c2.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    // For a rotation matrix trace + 1 equals 4w², so s is 4w, and a positive trace means w is
    // above 0.5. The other branches do the same with s as 4x, 4y or 4z.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(c1.z - c2.y) / s, (c2.x - c0.z) / s, (c0.y - c1.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (c1.x + c0.y) / s, (c2.x + c0.z) / s, (c1.z - c2.y) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(c1.x + c0.y) / s, 0.25f * s, (c2.y + c1.z) / s, (c2.x - c0.z) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(c2.x + c0.z) / s, (c2.y + c1.z) / s, 0.25f * s, (c0.y - c1.x) / s};
  }
  // Rounding in the basis and the divisions leaves the length slightly off 1.
  return q.Normalized();
}

}  // namespace

// The rightmost factor acts first. EulerAngles solves for exactly this product, so a change of
// order here has to be made there too.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, Vector3::Right());
  const Quaternion qy = AngleAxis(yDeg, Vector3::Up());
  const Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  // Vector3::Normalized returns an exact zero for a too short axis, so comparing with 0 is enough.
  // Going on would give (0, 0, 0, cos(half)), which is not a unit quaternion.
  if (n.SqrLength() == 0) return Identity();
  // Rotating a vector applies the quaternion on both sides, so it holds half the angle: 90 degrees
  // is stored as the sine and cosine of 45.
  const float half = deg * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Builds a right-handed basis whose columns are the images of +X, +Y and +Z, then converts it. The
// operand order of both cross products matters: up x forward is right, and forward x right is up.
// A zero forward gives the identity.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrLength() == 0) return Identity();
  Vector3 right = Vector3::Cross(up, f);
  // A zero up vector also lands here. The 0.9 test keeps the substitute axis well apart from f, so
  // the new cross product is at least about 0.43 long and can be normalised.
  if (right.SqrLength() < kEpsilon * kEpsilon) {
    // Up is parallel to forward: any perpendicular will do, pick one that is stable.
    right = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f);
  }
  right = right.Normalized();
  // Both inputs are unit length and perpendicular, so the result needs no normalising. It is the
  // requested up with its part along forward removed.
  const Vector3 trueUp = Vector3::Cross(f, right);
  return FromBasis(right, trueUp, f);
}

// Blends unit quaternions at constant angular speed. For two rotations 90 degrees apart theta is
// 45, and at t = 0.5 each weight is sin(22.5) / sin(45), about 0.541.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0) {  // the shorter way round
    // A quaternion and its negative are the same rotation, so flipping one changes the path but
    // not the end point.
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa = 1 - t, wb = t;
  // Close to 1, sinTheta nears 0 and the division loses its precision, so rotations less than
  // about 3.6 degrees apart keep the linear weights and rely on the final normalise. The test also
  // keeps a dot product rounded above 1 away from acos.
  if (cosTheta < 0.9995f) {
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as the same rotation. The cap stops rounding from pushing
  // the dot product above 1, where acos gives NaN.
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // The dot product is the cosine of half the turn, hence the doubling; the result lies between 0
  // and 180.
  return 2.0f * std::acos(d) * kRad2Deg;
}

// Returns angles that rebuild the same rotation, not always the ones it was made from. Pitch comes
// from asin and stays within 90 degrees of level before wrapping, so Euler(100, 0, 0) reads back
// as about (80, 180, 180).
Vector3 Quaternion::EulerAngles() const {
  const Rotation3 m = RotationOf(Normalized());
  // R = Ry * Rx * Rz: R[1][2] = -sin(x), R[0][2] / R[2][2] give y, R[1][0] / R[1][1] give z.
  const double sx = std::clamp(-m.r[1][2], -1.0, 1.0);
  const double pitch = std::asin(sx);
  double yaw, roll;
  // Within about 0.026 degrees of a pole, the atan2 arguments below all shrink towards zero and
  // their ratio becomes noise.
  if (std::fabs(sx) < 0.9999999) {
    yaw = std::atan2(m.r[0][2], m.r[2][2]);
    roll = std::atan2(m.r[1][0], m.r[1][1]);
  } else {
    // Pitch at +-90: yaw and roll turn about the same axis, so give it all to yaw.
    yaw = std::atan2(-m.r[2][0], m.r[0][0]);
    // At pitch +90 just yaw minus roll can be recovered, so Euler(90, 30, 10) reads back as about
    // (90, 20, 0).
    roll = 0;
  }
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg)};
}

Quaternion Quaternion::Normalized() const {
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to have a direction, so it counts as no rotation instead of being divided by nearly
  // zero.
  if (len < kEpsilon) return Identity();
  return {x / len, y / len, z / len, w / len};
}

// Equals Translate(t) * rotation * Scale(s): a point is scaled, then turned, then moved. Scaling
// along the local axes means multiplying whole columns, so s.x touches column 0 alone. The bottom
// row keeps the default (0, 0, 0, 1).
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  const Rotation3 rot = RotationOf(r.Normalized());
  const float scale[3] = {s.x, s.y, s.z};
  Matrix4x4 out;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) out(row, col) = static_cast<float>(rot.r[row][col]) * scale[col];
  out(0, 3) = t.x;
  out(1, 3) = t.y;
  out(2, 3) = t.z;
  return out;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 out;
  out(0, 3) = t.x;
  out(1, 3) = t.y;
  out(2, 3) = t.z;
  return out;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 out;
  out(0, 0) = s.x;
  out(1, 1) = s.y;
  out(2, 2) = s.z;
  return out;
}

// Maps the view frustum to the clip cube. With zNear 1 and zFar 3 the z row is -2 and -3: z = -1
// gives -1 over w = 1, and z = -3 gives 3 over w = 3, so depth runs from -1 to 1. aspect must not
// be 0 and the two planes must differ, as both are divided by.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  Matrix4x4 out;
  out(0, 0) = f / aspect;
  out(1, 1) = f;
  out(2, 2) = (zFar + zNear) / (zNear - zFar);
  out(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Puts -z into clip w, so the later divide shrinks things with distance. The 1 that the identity
  // left in the corner has to be cleared for this.
  out(3, 2) = -1.0f;
  out(3, 3) = 0.0f;
  return out;
}

// Scales and shifts each range to -1..1: left 0 and right 800 give x * 0.0025 - 1. z is negated
// because eye space looks down -Z. w stays 1, so distance does not change size. Each pair of
// limits must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 out;
  out(0, 0) = 2.0f / (right - left);
  out(1, 1) = 2.0f / (top - bottom);
  out(2, 2) = -2.0f / (zFar - zNear);
  out(0, 3) = -(right + left) / (right - left);
  out(1, 3) = -(top + bottom) / (top - bottom);
  out(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return out;
}

// A point 5 units ahead of the camera ends up at z = -5. Any scale in cameraToWorld is inverted
// into the view as well, and a singular one gives an all-zero view.
Matrix4x4 Matrix4x4::View(const Matrix4x4& cameraToWorld) {
  // The camera looks down its +Z but GL eye space looks down -Z: flip Z after going to camera space.
  return Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

// The product applies o first and this matrix second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 out;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
      out(row, col) = sum;
    }
  return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Needed for projection matrices, whose w varies by point. For matrices that end in the row (0, 0,
// 0, 1), w is 1 and MultiplyPoint3x4 gives the same result without the divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  if (r.w == 0) return {r.x, r.y, r.z};  // a point at infinity has no divide to make
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  return {r.x, r.y, r.z};
}

// Treats v as a direction, with w = 0, so translation has no effect while rotation and scale do.
// Surface normals under uneven scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double: the camera and collider matrices are small and precision matters more.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  double inv[16];
  // inv collects the adjugate, the transposed cofactors, in the same index layout as m. The
  // formulas hold for row or column order alike, because transposing a matrix transposes its
  // inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the four cofactors that belong to a[0] to a[3], so the determinant needs no expansion
  // of its own.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 out;
  if (det == 0) {
    // A default Matrix4x4 is the identity, which would pass for a real inverse, so it has to be
    // overwritten.
    std::fill(std::begin(out.m), std::end(out.m), 0.0f);
    return out;
  }
  for (int i = 0; i < 16; ++i) out.m[i] = static_cast<float>(inv[i] / det);
  return out;
}

Matrix4x4 Matrix4x4::Transposed() const {
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out(row, col) = (*this)(col, row);
  return out;
}

// Compares as floats, not bytes: 0 equals -0, and a matrix holding NaN is not equal to itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const { return std::equal(std::begin(m), std::end(m), o.m); }

// The tolerance is absolute and applies to each element separately, so large translations may need
// a wider one.
bool Matrix4x4::ApproxEquals(const Matrix4x4& o, float tolerance) const {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m[i] - o.m[i]) > tolerance) return false;
  return true;
}

// Grows the box to reach p and leaves it unchanged when p is already inside, apart from rounding.
// A default Bounds is a point at the origin, which stays included: adding (4, 0, 0) gives centre 2
// and extent 2 on x.
void Bounds::Encapsulate(Vector3 p) {
  // Both corners are copied first because min() and max() are computed from center and extents,
  // which are overwritten below.
  const Vector3 lo = min(), hi = max();
  const Vector3 newLo{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  const Vector3 newHi{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  center = (newLo + newHi) * 0.5f;
  extents = (newHi - newLo) * 0.5f;
}

// Two opposite corners are enough, since they hold the lowest and highest value on each axis.
void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min());
  Encapsulate(b.max());
}

}  // namespace engine
