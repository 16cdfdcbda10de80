// Value types of the game world: vectors, rotations, matrices, rectangles, bounds and colours.
// Plain aggregates with value semantics; angles in the API are in degrees.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Small values are passed and returned by copy, and the arithmetic on them keeps no state between
// calls. Rotations are built as quaternions from angles, an axis or a direction, then joined with
// a position and scale in Matrix4x4::TRS; inverting a camera's matrix gives its view, and a
// projection goes in front of that. Products of quaternions and of matrices apply the right-hand
// factor first. World axes are +X right, +Y up and +Z forward, and a turn of +90 degrees about Y
// takes +Z to +X.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// An absolute length limit shared by the Normalized methods and LookRotation, and the default
// tolerance of ApproxEquals. Changing it moves all of these together.
inline constexpr float kEpsilon = 1e-5f;

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero: dividing by 0 gives infinities or NaN, which is why Normalized
  // tests the length first.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of each component, so values that went through different arithmetic may
  // differ in the last bit.
  constexpr bool operator==(const Vector2&) const = default;

  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when just comparing distances; compare it with the squared radius.
  [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y; }
  // A vector no longer than kEpsilon gives exactly zero, so the result has length 1 or 0 and
  // callers can test for the zero case.
  [[nodiscard]] Vector2 Normalized() const {
    const float l = Length();
    return l > kEpsilon ? *this / l : Vector2{};
  }
  [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // t is not clamped here, unlike the scalar Lerp in mathf.h: going from 0 to 10 with t = 1.5
  // gives 15.
  [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  /// Signed angle in degrees from a to b, counter-clockwise positive.
  [[nodiscard]] static float SignedAngle(Vector2 a, Vector2 b) {
    // The two arguments are the sine and cosine of the angle, both scaled by the two lengths, so
    // the inputs need not be normalised. From (1, 0) to (0, 1) this is atan2(1, 0), which is 90.
    return std::atan2(a.x * b.y - a.y * b.x, Dot(a, b)) * kRad2Deg;
  }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // z may be left out, so a pair of floats makes a point on the z = 0 plane.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 does not turn into a Vector3 unnoticed when passed to a function.
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }

  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
  [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // Returns exactly zero for lengths up to kEpsilon. AngleAxis and LookRotation depend on that
  // when they compare SqrLength() with 0.
  [[nodiscard]] Vector3 Normalized() const {
    const float l = Length();
    return l > kEpsilon ? *this / l : Vector3{};
  }
  [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Right x Up is Forward, and swapping the operands flips the sign. Parallel or zero inputs give
  // the zero vector, which LookRotation uses to detect an unusable up.
  [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  // Objects and cameras face +Z, while GL eye space looks down -Z; Matrix4x4::View makes that
  // change.
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// In matrix products w = 1 marks a point, which translation moves, and w = 0 a direction, which it
// does not.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
};

struct Vector2Int {
  int x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2Int&) const = default;
  // Whole numbers beyond 16777216 may be rounded, as a float has 24 bits of precision.
  [[nodiscard]] constexpr Vector2 ToFloat() const { return {float(x), float(y)}; }
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vector3Int&) const = default;
};

// x, y, z hold the rotation axis times the sine of half the angle, and w the cosine of that half.
// The constructor does not normalise, but Inverse and the rotation of vectors are right only at
// length 1.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares components, so q and -q are unequal although they rotate alike. Use Angle to compare
  // rotations.
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion Identity() { return {}; }
  /// Rotation by z degrees about Z, then x about X, then y about Y (the usual yaw-pitch-roll order).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  /// Rotation that turns +Z towards `forward` with +Y as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // t is clamped to [0, 1] and the shorter arc is taken.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  /// Euler angles in degrees, each in [0, 360), the inverse of Euler().
  [[nodiscard]] Vector3 EulerAngles() const;
  // This is the conjugate, which equals the inverse at unit length alone: (0, 0, 0, 2) comes back
  // unchanged, where the true inverse has w = 0.5.
  [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Quaternion Normalized() const;

  // Combines two rotations so that (a * b) * v equals a * (b * v). Order matters, and rounding
  // slowly moves the length off 1 over long chains of products.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v with two cross products instead of building a matrix. For 90 degrees about Y and v =
  // (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross product adds (0, 0,
  // -1), leaving (1, 0, 0).
  Vector3 operator*(Vector3 v) const {
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
};

/// Column-major 4x4 matrix (m[column * 4 + row]), as GL expects.
struct Matrix4x4 {
  // Starts as the identity, and the factory functions rely on it by writing just the elements that
  // differ. Translation sits in m[12], m[13] and m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  /// GL projections: eye space looks down -Z, clip z runs -1 (near) to +1 (far); fov is vertical.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  /// A camera's view matrix for a camera placed by `cameraToWorld`, looking down its +Z.
  /// The result is GL eye space (the camera's +Z becomes -Z, its +X stays screen right and +Y screen up),
  /// so clip = Perspective(...) * View(cameraToWorld) * model needs no further flip.
  static Matrix4x4 View(const Matrix4x4& cameraToWorld);

  // Takes the row first although storage goes by column: (0, 3) is m[12]. Indices are not checked
  // and must be 0 to 3.
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
  [[nodiscard]] Vector3 MultiplyPoint3x4(Vector3 p) const;
  [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const;
  /// A singular matrix has no inverse and gives the all-zero matrix.
  [[nodiscard]] Matrix4x4 Inverse() const;
  // For a pure rotation this equals the inverse at far less cost; with scale or translation it
  // does not.
  [[nodiscard]] Matrix4x4 Transposed() const;
  /// Exact, like the other value types; use ApproxEquals after arithmetic.
  bool operator==(const Matrix4x4& o) const;
  [[nodiscard]] bool ApproxEquals(const Matrix4x4& o, float tolerance = kEpsilon) const;
};

// x and y are the minimum corner. Width and height are expected to be non-negative, since Contains
// finds no point in a negative range.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  [[nodiscard]] constexpr float xMin() const { return x; }
  [[nodiscard]] constexpr float yMin() const { return y; }
  [[nodiscard]] constexpr float xMax() const { return x + width; }
  [[nodiscard]] constexpr float yMax() const { return y + height; }
  [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
  // The minimum edges are inside and the maximum edges outside, so a point on the border of two
  // adjoining rectangles belongs to one of them: a Rect from 0 to 10 holds 0 but not 10.
  [[nodiscard]] constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // Strict comparisons, so rectangles that merely share an edge do not overlap.
  [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

/// Axis-aligned box by centre and half extents.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  constexpr Bounds() = default;
  // Takes the full size and stores half of it: a size of 2 around centre 0 spans -1 to 1.
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  [[nodiscard]] constexpr Vector3 size() const { return extents * 2.0f; }
  [[nodiscard]] constexpr Vector3 min() const { return center - extents; }
  [[nodiscard]] constexpr Vector3 max() const { return center + extents; }
  // Both faces are inside, unlike Rect::Contains, so a point on the shared face of two boxes is in
  // both.
  [[nodiscard]] constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  void Encapsulate(Vector3 p);
  void Encapsulate(const Bounds& b);
  constexpr bool operator==(const Bounds&) const = default;
};

/// Linear RGBA, each channel 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Arithmetic works on alpha too and does not clamp: White() + White() has 2 in each channel.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Multiplies channel by channel, which tints one colour by the other; White() leaves a colour as
  // it is.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  // t is not clamped, so values outside 0 to 1 extrapolate past a or b.
  static constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// 0xRRGGBB or 0xRRGGBBAA style bytes.
  static constexpr Color FromBytes(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
    // A plain scale with no gamma conversion: 255 becomes 1 and 128 about 0.502.
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
};

}  // namespace engine
