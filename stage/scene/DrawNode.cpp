/*
 * Records shapes in a list and replays them in the order they were added each time the node is
 * drawn, so later shapes cover earlier ones. The drawing calls just append to shapes_, with
 * rectangles, lines and circles reduced to polygons or polylines, and the list grows until
 * clear(). draw() applies the node's opacity at replay, which leaves the recorded colours
 * untouched. drawStamp() hashes the same list so that a change in the drawing can be noticed.
 */
#include "stage/scene/DrawNode.h"

#include <cmath>

#include "stage/render/RenderContext.h"

namespace stage {

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* d = new DrawNode(defaultLineWidth);
    d->autorelease();
    return d;
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    // The radius travels in the width field and the colour in fill, which is where draw() looks
    // for a dot.
    shapes_.push_back(Shape{Kind::Dot, {pos}, color, {}, radius, true});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Fewer than three points enclose no area, and zero would divide by zero below.
    if (segments < 3) segments = 3;
    std::vector<Vec2> pts;
    pts.reserve(segments);
    const float step = static_cast<float>(2 * M_PI / segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float r = i * step + angle;
        // Scaling comes after the angle, so the ellipse stays aligned to the node's axes and the
        // angle just shifts the points along it. Radius 10, scale 2 by 1, angle 0 and 4 segments
        // give (20,0), (0,10), (-20,0), (0,-10).
        pts.emplace_back(center.x + radius * std::cos(r) * scaleX, center.y + radius * std::sin(r) * scaleY);
    }
    shapes_.push_back(Shape{Kind::Polygon, std::move(pts), color, {}, 0, true});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& color) {
    if (segments < 3) segments = 3;
    std::vector<Vec2> pts;
    const float step = static_cast<float>(2 * M_PI / segments);
    // Runs one step past the last segment to repeat the first point, because the polyline is
    // stored as open. Four segments give 5 points, or 6 with the centre, which then joins on as a
    // radius at the start angle.
    for (unsigned i = 0; i <= segments; ++i) {
        const float r = i * step + angle;
        pts.emplace_back(center.x + radius * std::cos(r), center.y + radius * std::sin(r));
    }
    if (drawLineToCenter) pts.push_back(center);
    // Outlines keep their colour in border, not fill. The line width is copied now, so a later
    // setLineWidth leaves this shape as it is.
    shapes_.push_back(Shape{Kind::Polyline, std::move(pts), {}, color, lineWidth_, false});
}

void DrawNode::drawSolidPoly(const Vec2* verts, unsigned count, const Color4F& color) {
    if (!verts || count < 3) return;
    shapes_.push_back(Shape{Kind::Polygon, std::vector<Vec2>(verts, verts + count), color, {}, 0, true});
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // The signed count also turns away negative values here, before it is used as a pointer
    // offset.
    if (!verts || count < 3) return;
    shapes_.push_back(
        Shape{Kind::Polygon, std::vector<Vec2>(verts, verts + count), fillColor, borderColor, borderWidth, true});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Walks around the corners so the edges do not cross: (0,0) and (4,3) give (0,0), (4,0),
    // (4,3), (0,3). Swapped corners work too.
    const Vec2 v[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawSolidPoly(v, 4, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 v[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(v, 4, true, color);
}

void DrawNode::drawPoly(const Vec2* verts, unsigned count, bool closePolygon, const Color4F& color) {
    if (!verts || count < 2) return;
    shapes_.push_back(
        Shape{Kind::Polyline, std::vector<Vec2>(verts, verts + count), {}, color, lineWidth_, closePolygon});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    // Uses the given radius, so the node's line width has no effect on segments.
    shapes_.push_back(Shape{Kind::Segment, {from, to}, color, {}, radius, false});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Vec2 v[2] = {from, to};
    drawPoly(v, 2, false, color);
}

void DrawNode::clear() { shapes_.clear(); }

void DrawNode::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (shapes_.empty()) return;
    const float a = getDisplayedOpacity() / 255.f;
    auto fade = [a](Color4F c) {
        // Colours are not premultiplied, so fading touches alpha alone: opacity 128 turns alpha
        // 0.5 into about 0.25.
        c.a *= a;
        return c;
    };
    const bool customBlend = !(blend_ == BlendFunc::ALPHA_PREMULTIPLIED);
    // Pushed once for the whole list. The pop after the loop must stay under the same condition to
    // keep the context's stack balanced.
    if (customBlend) ctx.pushBlendFunc(blend_);
    for (const Shape& s : shapes_) {
        switch (s.kind) {
            case Kind::Dot: ctx.fillCircle(nodeToWorld, s.points[0], s.width, fade(s.fill)); break;
            case Kind::Polygon:
                ctx.drawPolygon(nodeToWorld, s.points.data(), s.points.size(), fade(s.fill), s.width, fade(s.border));
                break;
            case Kind::Polyline:
                ctx.strokePolyline(nodeToWorld, s.points.data(), s.points.size(), s.closed, s.width, fade(s.border));
                break;
            case Kind::Segment: ctx.drawSegment(nodeToWorld, s.points[0], s.points[1], s.width, fade(s.fill)); break;
        }
    }
    if (customBlend) ctx.popBlendFunc();
}

uint64_t DrawNode::drawStamp() const {
    // With another blend function no hash is made, and the node reports itself as changing.
    if (!(blend_ == BlendFunc::ALPHA_PREMULTIPLIED)) return kDrawChanging;
    uint64_t h = stampMix(0, static_cast<uint64_t>(shapes_.size()));
    for (const Shape& s : shapes_) {
        // The kind sits in the low bits and closed in bit 8, so they cannot collide: a closed
        // polyline gives 2 | 256 = 258. A new Shape field that affects the look must be mixed in
        // here as well. Opacity is left out of this stamp.
        h = stampMix(h, static_cast<uint64_t>(s.kind) | (static_cast<uint64_t>(s.closed) << 8));
        for (float v :
             {s.fill.r, s.fill.g, s.fill.b, s.fill.a, s.border.r, s.border.g, s.border.b, s.border.a, s.width})
            h = stampMix(h, v);
        for (const Vec2& p : s.points) h = stampMix(stampMix(h, p.x), p.y);
    }
    return stampMix(h, lineWidth_);
}

}  // namespace stage
