/*
 * Holds small copyable values with public fields, no shared state and no ownership, so they can be
 * copied and compared freely. Vec2 and Size make up a Rect, whose edges are computed from origin
 * and size on each call. Transforms are built by the static factories, chained with the product,
 * and used on points through apply or on whole rectangles through applyRect, which yields a plain
 * Rect again. The inverse leads back from the outer coordinates to the inner ones.
 */
#pragma once
// Plain value types of the engine: points, sizes, rectangles, colours and the
// 2D affine transform used to place nodes. World (design) coordinates have
// their origin at the bottom-left corner, x to the right and y upward.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares the floats exactly, without a tolerance, so results of different calculations may
  // differ by a rounding step.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
  float width = 0;
  float height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
  // A zero or negative length on either side is enough: 5 x 0 is empty.
  constexpr bool empty() const { return width <= 0 || height <= 0; }
};

struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  // Asks for an all-zero rectangle, which is stricter than an empty size: one at (3, 0) with size
  // 0 x 0 gives false.
  constexpr bool equalsZero() const { return origin.x == 0 && origin.y == 0 && size.width == 0 && size.height == 0; }
  // Edges count as inside.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  constexpr bool intersectsRect(const Rect& r) const {
    // Touching edges count as meeting here, yet the overlap then has no area. For x ranges 0..2
    // and 2..4 this is true while intersection returns a 0 x 0 rectangle.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
  }
  // The overlap of two rectangles; an empty rectangle when they do not meet.
  Rect intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // The smallest rectangle holding both.
  Rect unionWith(const Rect& r) const {
    // No side is skipped for being empty: a 0 x 0 rectangle at (0, 0) still stretches the result
    // to the origin.
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  // Not explicit, so a Color3B converts by itself to an opaque Color4B.
  constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B&) const = default;
  constexpr Color3B rgb() const { return {r, g, b}; }
};

// Affine transform  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct Transform {
  // The defaults form the identity, so the factories below set only the fields that differ from
  // it.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Transform identity() { return {}; }
  static Transform translation(float x, float y) { Transform t; t.tx = x; t.ty = y; return t; }
  static Transform scaling(float sx, float sy) { Transform t; t.a = sx; t.d = sy; return t; }
  // Rotation by `degrees` clockwise (the engine's rotation sense).
  static Transform rotation(float degrees) {
    // The minus sign turns the usual counterclockwise angle clockwise with y upward: 90 degrees
    // gives a = 0, b = -1, c = 1, d = 0 up to rounding, which sends (1, 0) to (0, -1).
    float r = -degrees * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    Transform t;
    t.a = cs; t.b = sn; t.c = -sn; t.d = cs;
    return t;
  }
  // this * o: apply o first, then this.
  Transform operator*(const Transform& o) const {
    // Order matters: translation(10, 0) * scaling(2, 2) sends (1, 1) to (12, 2), the reverse
    // product sends it to (22, 2).
    Transform t;
    t.a = a * o.a + c * o.b;
    t.b = b * o.a + d * o.b;
    t.c = a * o.c + c * o.d;
    t.d = b * o.c + d * o.d;
    t.tx = a * o.tx + c * o.ty + tx;
    t.ty = b * o.tx + d * o.ty + ty;
    return t;
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Transform inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0, cannot be undone; the identity
    // comes back instead of a division by zero.
    if (det == 0) return {};
    float inv = 1.0f / det;
    Transform t;
    t.a = d * inv; t.b = -b * inv; t.c = -c * inv; t.d = a * inv;
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
  }
  // Axis-aligned bounding box of a rectangle after the transform.
  Rect applyRect(const Rect& r) const {
    // All four corners are needed, because a rotation can make any of them the outermost. A 2 x 1
    // rectangle at the origin, turned 90 degrees clockwise, becomes origin (0, -2) with size 1 x
    // 2.
    Vec2 p0 = apply({r.getMinX(), r.getMinY()}), p1 = apply({r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply({r.getMinX(), r.getMaxY()}), p3 = apply({r.getMaxX(), r.getMaxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // True when the transform keeps edges parallel to the axes (no rotation).
  bool isAxisAligned() const { return b == 0 && c == 0; }
};

constexpr int kInvalidTag = -1;

}  // namespace engine
