/*
 * Supplies the small value types for positions, sizes, rectangles and affine maps. They are plain
 * floats copied by value, and most operations are constexpr and return a new value. Rect is built
 * from Vec2 and Size, and AffineTransform carries points and rectangles from one coordinate space
 * to another.
 */
#pragma once
// 2D geometry. The world is y-up with the origin at the bottom-left of the
// design area; rotations are clockwise in degrees.
#include <algorithm>
#include <cmath>

namespace stage {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Tolerance is checked per axis, so points up to eps apart in both x and y still match. Use it
    // for computed values, since operator== is exact.
    bool equals(Vec2 o, float eps = 1e-4f) const { return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps; }
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};
// Defined after the struct because a constexpr member of type Vec2 needs Vec2 to be complete.
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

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
    // Edges included.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the rectangles overlap or touch.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// Affine map p' = (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // The defaults form the identity map, which is why an empty {} serves as identity in inverse()
    // and identity().
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * other): apply `this` first, then `other`.
    constexpr AffineTransform then(const AffineTransform& o) const {
        // Order matters. Scaling by 2 and then moving by 10 gives tx = 10; moving first and then
        // scaling gives tx = 10 * 2 = 20.
        return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as a scale of 0, has no inverse; the result is then
        // the identity, not an error.
        if (det == 0) return {};
        float id = 1.0f / det;
        // The translation is undone in the inverted axes: for scale 2 and tx 10, det is 4, the new
        // scale 0.5 and the new tx -2 * 10 / 4 = -5.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Returns the upright box around the four mapped corners, since a rotated rectangle is no
    // Rect. With a = 0, b = -1, c = 1, d = 0, the rectangle (0, 0, 2, 1) becomes origin (0, -2),
    // size 1 by 2.
    Rect applyRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                     apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    static constexpr AffineTransform identity() { return {}; }
};

}  // namespace stage
