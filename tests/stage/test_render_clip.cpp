// Rectangle clips: upright on the frame they are plain rectangle clips
// (and the quick picture painting stays on inside them); the pixels must be
// those of the same rectangle drawn as a stencil, within rounding. Turned
// rectangles still go through the stencil.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/render/RenderContext.h"
#include "stage/render/Texture2D.h"
#include "stage/scene/ClippingNode.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Sprite.h"
#include "test_render_util.h"

using namespace stage;
using namespace rendertest;

namespace {

// Draws one scene through two clipping routes, a rectangle clip and a stencil of the same shape,
// and expects matching pixels. The first group drives RenderContext directly: a case's push
// function takes a flag choosing the route, frame() draws the content inside and pops the clips,
// and a third frame without content shows whether anything was visible at all. The second group
// reaches the same two routes through ClippingNode, by giving it a bare colour layer or that layer
// inside a plain node. A separate test counts painted pixels to check that a large picture stays
// within its clip.
constexpr int kW = 80, kH = 60;

// A 12 x 12 picture: a soft disc over a two-colour check.
RefPtr<Texture2D> disc() {
    // Cells with an odd x + y are opaque and the others have alpha 0.8, so the picture tests
    // blending as well as plain copying. The disc on top is see-through too.
    RefPtr<Texture2D> t = Texture2D::create(12, 12);
    RenderContext::drawToTexture(t.get(), [](RenderContext& ctx) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                ctx.fillRect(AffineTransform{}, Rect(static_cast<float>(x), static_cast<float>(y), 1, 1),
                             (x + y) % 2 ? Color4F(0.9f, 0.3f, 0.1f, 1) : Color4F(0.1f, 0.5f, 0.9f, 0.8f));
        ctx.fillCircle(AffineTransform{}, Vec2(6, 6), 4, Color4F(1, 1, 0.2f, 0.7f));
    });
    return t;
}

AffineTransform placed(float x, float y, float degrees, float scale) {
    // The angle is negated, so positive degrees turn clockwise with y pointing up. For 90 degrees
    // the cosine comes out as a tiny value rather than exact zero, so a quarter turn is upright
    // only within rounding.
    const float r = -degrees * static_cast<float>(M_PI) / 180;
    const float c = std::cos(r) * scale, s = std::sin(r) * scale;
    return AffineTransform{c, s, -s, c, x, y};
}

// What every case draws inside its clip: pictures on both quick paths
// (turned; small and magnified), a cairo-drawn shape and a soft dot, laid
// across the whole frame so every clip edge cuts something.
void drawContent(RenderContext& ctx, Texture2D* tex) {
    // The quad is centred on its own origin, so placed() turns and scales it about the point it is
    // given.
    TextureQuad q;
    q.texture = tex;
    q.texRect = Rect(0, 0, 12, 12);
    q.dest = Rect(-6, -6, 12, 12);
    // Both rows run to x = 74.5 at i = 5 (8 + 5 * 13.3 and 6 + 5 * 13.7). The lower row is
    // unturned at scale 1.9, while the upper one turns from 20 to 175 degrees at scale 1.4.
    for (int i = 0; i < 6; ++i) {
        ctx.drawTexture(placed(8.0f + static_cast<float>(i) * 13.3f, 15.5f, 20.0f + static_cast<float>(i) * 31, 1.4f),
                        q);
        ctx.drawTexture(placed(6.0f + static_cast<float>(i) * 13.7f, 42.25f, 0, 1.9f), q);
    }
    // Reaches from -5 to 85, past both sides of the 80-wide frame, and its half-pixel edges at
    // 27.5 and 32.5 give partly covered rows.
    ctx.fillRect(AffineTransform{}, Rect(-5, 27.5f, 90, 5), Color4F(0.2f, 0.8f, 0.3f, 0.6f));
    ctx.drawSoftDot(AffineTransform{1, 0, 0, 1, 40, 30}, 9, Color4F(1, 1, 1, 0.5f));
}

using Clips = std::function<void(RenderContext&, bool rectangles)>;

// The frame drawn with the clips pushed by `push` (as rectangles or as
// stencils), the content inside (none without a picture), then popped
// `depth` times.
RefPtr<Image> frame(Texture2D* tex, const Clips& push, int depth, bool rectangles) {
    // adopt takes over the reference that new already gave, so the image is freed when the last
    // RefPtr lets go.
    auto img = RefPtr<Image>::adopt(new Image());
    img->initWithSize(kW, kH);
    RenderContext::drawToImage(*img, Rect(0, 0, kW, kH), [&](RenderContext& ctx) {
        ctx.fillRect(AffineTransform{}, Rect(0, 0, kW, kH), Color4F(0.3f, 0.3f, 0.35f, 1));
        // push must open exactly depth clips, as the loop below closes that many; with too few
        // pops the corner square would still be clipped.
        push(ctx, rectangles);
        if (tex) drawContent(ctx, tex);
        for (int i = 0; i < depth; ++i) ctx.popClip();
        // Drawing after the clips are gone reaches the whole frame again.
        ctx.fillRect(AffineTransform{}, Rect(0, 0, 3, 3), Color4F(1, 0, 1, 1));
    });
    return img;
}

// Either branch pushes exactly one clip, so the caller pops the same number of times whichever
// route was chosen.
void clipRect(RenderContext& ctx, bool rectangle, const AffineTransform& t, const Rect& r) {
    if (rectangle)
        ctx.pushClipRect(t, r);
    else
        ctx.pushClip([&](RenderContext& sub) { sub.fillRect(t, r, Color4F(1, 1, 1, 1)); }, 1.0f, false);
}

struct ClipCase {
    std::string name;
    Clips push;
    int depth;
    // Compared with what was actually seen, so two routes that both wrongly show nothing cannot
    // pass by agreeing.
    bool shows;  // some of the content is inside
};

// gtest finds this by argument lookup and prints the case's name in failures instead of a dump of
// its bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class RectangleClip : public RenderTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RectangleClip, MatchesTheStencil) {
    const ClipCase& c = GetParam();
    RefPtr<Texture2D> tex = disc();
    RefPtr<Image> rect = frame(tex.get(), c.push, c.depth, true);
    RefPtr<Image> stencil = frame(tex.get(), c.push, c.depth, false);
    // The same clips and background without content: a pixel that differs from this frame shows
    // some of the content.
    RefPtr<Image> plain = frame(nullptr, c.push, c.depth, true);
    int differ = 0, shown = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color4B a = rect->getPixel(x, y), b = stencil->getPixel(x, y);
            // The counter goes up for each mismatch, but only the first three are reported in
            // detail.
            if (!near(a, b) && ++differ < 4)
                ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << str(a) << " vs " << str(b);
            shown += a != plain->getPixel(x, y);
        }
    EXPECT_EQ(differ, 0) << c.name;
    EXPECT_EQ(shown > 0, c.shows) << c.name << ": " << shown << " pixels show the content";
    // After the clips the corner square is drawn where it falls.
    EXPECT_TRUE(near(rect->getPixel(0, kH - 1), Color4B(255, 0, 255, 255))) << c.name;
}

// The rectangle and transform are captured by value because the case is run long after this call
// has returned.
ClipCase one(std::string name, AffineTransform t, Rect r, bool shows = true) {
    return ClipCase{std::move(name), [t, r](RenderContext& ctx, bool rect) { clipRect(ctx, rect, t, r); }, 1, shows};
}

std::vector<ClipCase> clipCases() {
    const AffineTransform id{};
    // The rectangles go from whole-pixel edges to edges inside a pixel, such as 10.5 to 43.8
    // across, where partial coverage must agree too. The two empty ones have zero width, once on a
    // pixel boundary and once at 20.5, where rounding outwards would let a column through.
    return {
        one("whole pixels", id, Rect(10, 8, 40, 30)),
        one("fractional edges", id, Rect(10.5f, 7.25f, 33.3f, 29.6f)),
        one("scaled and moved node", placed(12.4f, 6.6f, 0, 1.5f), Rect(0, 0, 30, 20)),
        one("quarter turn", placed(60.5f, 10, 90, 1), Rect(0, 0, 25, 40)),
        one("partly outside the frame", id, Rect(-20, 30, 70, 60)),
        one("wholly outside the frame", id, Rect(100, 100, 20, 20), false),
        one("empty", id, Rect(20, 20, 0, 15), false),
        one("empty at a fractional place", id, Rect(20.5f, 20.25f, 0, 15), false),
        one("turned: drawn as a stencil", placed(40, 30, 30, 1), Rect(-15, -10, 30, 20)),
        ClipCase{"nested rectangles",
                 [](RenderContext& ctx, bool rect) {
                     clipRect(ctx, rect, AffineTransform{}, Rect(5, 5, 50, 40));
                     // The two overlap from 30.5 to 55 across and 20 to 45 in height, so only that
                     // part may show content.
                     clipRect(ctx, rect, AffineTransform{}, Rect(30.5f, 20, 45, 35));
                 },
                 2, true},
        ClipCase{"nested rectangles that do not meet",
                 [](RenderContext& ctx, bool rect) {
                     clipRect(ctx, rect, AffineTransform{}, Rect(0, 0, 20, 20));
                     // The first ends at 20 and this one starts at 40, so nothing is left to draw
                     // in, yet both clips still have to be popped.
                     clipRect(ctx, rect, AffineTransform{}, Rect(40, 30, 20, 20));
                 },
                 2, false},
        ClipCase{"a rectangle inside a round stencil",
                 [](RenderContext& ctx, bool rect) {
                     ctx.pushClip(
                         [](RenderContext& sub) {
                             sub.fillCircle(AffineTransform{}, Vec2(40, 30), 22, Color4F(1, 1, 1, 1));
                         },
                         1.0f, false);
                     // Only this rectangle changes with the flag; the round clip is a stencil in
                     // both frames. The circle spans 18 to 62 across and the rectangle 25 to 75,
                     // so each cuts the other.
                     clipRect(ctx, rect, AffineTransform{}, Rect(25, 10, 50, 30));
                 },
                 2, true},
        ClipCase{"a round stencil inside a rectangle",
                 [](RenderContext& ctx, bool rect) {
                     // The same two shapes in the opposite order, so the stencil is now pushed
                     // while a rectangle clip is in force.
                     clipRect(ctx, rect, AffineTransform{}, Rect(25, 10, 50, 30));
                     ctx.pushClip(
                         [](RenderContext& sub) {
                             sub.fillCircle(AffineTransform{}, Vec2(40, 30), 22, Color4F(1, 1, 1, 1));
                         },
                         1.0f, false);
                 },
                 2, true},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, RectangleClip, ::testing::ValuesIn(clipCases()), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores, so "fractional edges" becomes
    // "fractional_edges". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Inside an upright rectangle clip the quick painting writes only the
// clip's pixels: a turned picture far larger than the clip changes nothing
// outside it.
TEST_F(RenderTest, UprightRectangleClipBoundsTheQuickPainting) {
    RefPtr<Texture2D> tex = disc();
    auto img = RefPtr<Image>::adopt(new Image());
    img->initWithSize(kW, kH);
    RenderContext::drawToImage(*img, Rect(0, 0, kW, kH), [&](RenderContext& ctx) {
        ctx.pushClipRect(AffineTransform{}, Rect(20, 15, 10, 12));
        TextureQuad q;
        q.texture = tex.get();
        q.texRect = Rect(0, 0, 12, 12);
        q.dest = Rect(-6, -6, 12, 12);
        // At scale 9 the picture is 108 pixels on a side and centred on the clip's own centre (25,
        // 21). The clip's corners lie under 8 pixels from there, so the picture covers all of it
        // at any angle.
        ctx.drawTexture(placed(25, 21, 17, 9), q);
        ctx.popClip();
    });
    int outside = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Turns the image row back into y-up space: y from 15 up to 27 means image rows 33 to
            // 44.
            const bool in = x >= 20 && x < 30 && kH - 1 - y >= 15 && kH - 1 - y < 27;
            const bool painted = img->getPixel(x, y).a != 0;
            (in ? inside : outside) += painted;
        }
    EXPECT_EQ(outside, 0);
    // Every pixel of the clip must be painted as well, so an empty result cannot pass. No cell of
    // the picture is fully transparent, so a painted pixel has non-zero alpha.
    EXPECT_EQ(inside, 10 * 12);
}

// A clipping node whose stencil is a plain colour layer (a progress bar's)
// clips as a rectangle; the same layer wrapped in a node goes through the
// stencil. Both must give the same pixels.
struct LayerCase {
    std::string name;
    Vec2 layerAt;
    Size layerSize;
    uint8_t opacity;
    float rotation;  // of the clipping node
    bool inverted;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerStencil : public RenderTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerStencil, MatchesTheWrappedLayer) {
    const LayerCase& c = GetParam();
    RefPtr<Texture2D> tex = disc();
    // Builds the whole scene anew for each route; the only difference between the two is the node
    // around the layer.
    auto draw = [&](bool wrapped) {
        RefPtr<Scene> scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(60, 60, 70, 255), kW, kH));
        LayerColor* layer =
            LayerColor::create(Color4B(255, 255, 255, c.opacity), c.layerSize.width, c.layerSize.height);
        layer->setPosition(c.layerAt);
        Node* stencil = layer;
        if (wrapped) {
            // A plain node with default settings adds no movement of its own, so the layer keeps
            // its place and size.
            stencil = Node::create();
            stencil->addChild(layer);
        }
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setPosition(Vec2(7.5f, 9));
        clip->setScale(1.2f);
        clip->setRotation(c.rotation);
        // Sprites step across the clip while growing from scale 1.5 to 3 and turning from 0 to 75
        // degrees, so its edges cut upright and turned pictures alike.
        for (int i = 0; i < 4; ++i) {
            Sprite* s = Sprite::createWithTexture(tex.get());
            s->setPosition(Vec2(8.0f + static_cast<float>(i) * 14.5f, 12.0f + static_cast<float>(i) * 6.25f));
            s->setScale(1.5f + static_cast<float>(i) * 0.5f);
            s->setRotation(static_cast<float>(i) * 25);
            clip->addChild(s);
        }
        scene->addChild(clip);
        return render(scene.get(), kW, kH);
    };
    RefPtr<Image> rect = draw(false), stencil = draw(true);
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!near(rect->getPixel(x, y), stencil->getPixel(x, y)) && ++differ < 4)
                ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << str(rect->getPixel(x, y)) << " vs "
                              << str(stencil->getPixel(x, y));
    EXPECT_EQ(differ, 0) << c.name;
}

// Opacities of 10 and 0 out of 255 check that both routes treat a faint and a fully clear layer
// alike. The others vary the edges, a zero width, the clipping node's turn and the inverted
// setting.
INSTANTIATE_TEST_SUITE_P(Cases, LayerStencil,
                         ::testing::Values(LayerCase{"bar", {2.5f, 1.25f}, {33.3f, 20}, 255, 0, false},
                                           LayerCase{"faint layer", {0, 0}, {30, 30}, 10, 0, false},
                                           LayerCase{"empty bar", {12.5f, 3}, {0, 20}, 255, 0, false},
                                           LayerCase{"clear layer", {0, 0}, {30, 30}, 0, 0, false},
                                           LayerCase{"turned", {2, 2}, {30, 20}, 255, 35, false},
                                           LayerCase{"inverted", {2, 2}, {30, 20}, 255, 0, true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
