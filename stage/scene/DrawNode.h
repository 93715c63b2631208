#pragma once
// Shapes recorded once and drawn every frame in node space: dots, circles,
// polygons, rectangles, segments and lines. Colours are straight RGBA. The
// blend function applies to every shape; {GL_ONE, GL_ZERO} replaces the
// target's pixels (a transparent colour erases), drawn without
// antialiasing so erased edges are whole pixels.
#include <vector>

#include "stage/render/RenderTypes.h"
#include "stage/scene/Node.h"

namespace stage {

class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 2);
    bool init() override { return true; }

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX, float scaleY,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
    // A smooth circle (64 segments).
    void drawSolidCircle(const Vec2& center, float radius, const Color4F& color) {
        drawSolidCircle(center, radius, 0, 64, color);
    }
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidPoly(const Vec2* verts, unsigned count, const Color4F& color);
    void drawSolidPoly(const std::vector<Vec2>& verts, const Color4F& color) {
        drawSolidPoly(verts.data(), static_cast<unsigned>(verts.size()), color);
    }
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Outline of the rectangle, default line width.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const Vec2* verts, unsigned count, bool closePolygon, const Color4F& color);
    // Thick segment with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void clear();
    size_t getShapeCount() const { return shapes_.size(); }

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setLineWidth(float w) { lineWidth_ = w; }
    float getLineWidth() const { return lineWidth_; }

    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    explicit DrawNode(float lineWidth = 2) : lineWidth_(lineWidth) {}

private:
    enum class Kind { Dot, Polygon, Polyline, Segment };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;
        Color4F fill;
        Color4F border;
        float width = 0;  // border / line width, or segment radius, or dot radius
        bool closed = false;
    };
    std::vector<Shape> shapes_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    float lineWidth_ = 2;
};

}  // namespace stage
