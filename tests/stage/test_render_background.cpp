// A window frame's first fill (black, or a plain opaque colour over the
// whole frame) waits until something is drawn over it and is left out when
// an opaque kept picture covers the frame: the frames must show what
// painting the frame black and drawing everything over it shows.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/render/RenderContext.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Sprite.h"
#include "test_render_util.h"

using namespace stage;
using namespace rendertest;

namespace {

// Draws the same calls twice, once through RenderContext::drawFrame and once over a surface
// blackened by hand, and compares the two surfaces pixel by pixel. Frame is the surface both ways
// use, prefilled with a leftover pattern so that a pixel nobody painted shows up as a difference.
// The table test runs single drawings with set viewports. The KeptCover tests run 50 frames of a
// node tree per viewport, because the fill can go away only once the still part comes from a
// picture, and they read RenderContext's counters around the drawing to see that it did.
constexpr int kW = 48, kH = 32;

struct Frame {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    Frame() {
        // What the last frame left: the new one must not show it.
        auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        // The pattern is opaque and never black: its red, green and blue bytes are 0x20, 0xa0 and
        // 0xc0 to 0xc6. As 48 leaves 6 over when divided by 7, each row starts one step back from
        // the row above, so neither rows nor columns are uniform.
        for (int i = 0; i < kW * kH; ++i) px[i] = 0xff20a0c0u + static_cast<uint32_t>(i % 7);
        // The bytes were written without cairo's knowledge, so it has to be told before it draws
        // on the surface.
        cairo_surface_mark_dirty(s);
    }
    ~Frame() { cairo_surface_destroy(s); }
    // The struct owns its surface, so a copy would destroy the same surface twice.
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    uint32_t at(int x, int y) const {
        // The flush finishes pending drawing before the bytes are read. Indexing by kW relies on
        // rows without padding, which holds for ARGB32 because its four-byte pixels already meet
        // cairo's row alignment.
        cairo_surface_flush(s);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))[y * kW + x];
    }
};

// The frame the plain way: painted black, then everything drawn over it.
void plainFrame(Frame& f, const Rect& viewport, const RenderContext::DrawCall& draw) {
    cairo_t* cr = cairo_create(f.s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The source operator replaces the leftover pattern outright instead of blending with it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    RenderContext ctx(f.s, Rect(0, 0, kW, kH), viewport);
    draw(ctx);
}

// Counts the pixels where at least one of the four 8-bit channels is off by more than the
// tolerance. All of them are counted but only the first three are printed, so one wrong fill does
// not give 1536 messages.
int differing(const Frame& a, const Frame& b, int tolerance, const std::string& what) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            bool same = true;
            for (int shift = 0; shift < 32; shift += 8)
                same = same && std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)) <=
                                   tolerance;
            if (!same && n++ < 3)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << std::hex << " frame " << p << " plain " << q;
        }
    return n;
}

const AffineTransform kId = AffineTransform::identity();
const Rect kWhole(0, 0, kW, kH);
const Color4F kSky(0.3f, 0.6f, 0.9f, 1), kSoft(0.9f, 0.4f, 0.1f, 0.5f);

TEST(RenderBackground, FramesShowWhatThePlainWayShows) {
    struct Case {
        const char* what;
        Rect viewport;
        std::function<void(RenderContext&)> draw;
        int tolerance = 0;
    };
    const Vec2 tri[3] = {{4, 4}, {30, 6}, {12, 28}};
    auto shape = [&](RenderContext& c) { c.drawPolygon(kId, tri, 3, kSoft); };
    // The cases differ in whether the first fill can stand in for the black one. A fill that is
    // see-through, half a row short (31.5 of 32), additive or clipped still needs black beneath or
    // around it; without that black the leftover pattern would show.
    const std::vector<Case> cases = {
        {"nothing drawn", Rect::ZERO, [](RenderContext&) {}},
        {"a shape on black", Rect::ZERO, shape},
        {"an opaque colour over the frame, then a shape", Rect::ZERO,
         [&](RenderContext& c) {
             c.fillRect(kId, kWhole, kSky);
             shape(c);
         }},
        {"two colours over the frame", Rect::ZERO,
         [&](RenderContext& c) {
             c.fillRect(kId, kWhole, kSky);
             // Runs from -5 to 53 across and -5 to 37 in height, so covering is tried with a
             // rectangle larger than the frame as well as an exact one.
             c.fillRect(kId, Rect(-5, -5, kW + 10, kH + 10), Color4F(0.1f, 0.8f, 0.2f, 1));
         }},
        {"an opaque colour alone", Rect::ZERO, [&](RenderContext& c) { c.fillRect(kId, kWhole, kSky); }},
        {"a colour over the frame after a shape", Rect::ZERO,
         [&](RenderContext& c) {
             // With the shape first, the sky colour is no longer the frame's first drawing, though
             // it still covers everything.
             shape(c);
             c.fillRect(kId, kWhole, kSky);
         }},
        {"a see-through colour over the frame", Rect::ZERO, [&](RenderContext& c) { c.fillRect(kId, kWhole, kSoft); }},
        {"an opaque colour short of the frame", Rect::ZERO,
         [&](RenderContext& c) { c.fillRect(kId, Rect(0, 0, kW, kH - 0.5f), kSky); }},
        {"an opaque colour added", Rect::ZERO,
         [&](RenderContext& c) {
             // Sky added to black gives the sky itself, so the pixels come out right only if black
             // was really there.
             c.pushBlendFunc(BlendFunc::ADDITIVE);
             c.fillRect(kId, kWhole, kSky);
             c.popBlendFunc();
         }},
        {"an opaque colour inside a clip", Rect::ZERO,
         [&](RenderContext& c) {
             c.pushClipRect(kId, Rect(5, 5, 20, 10));
             c.fillRect(kId, kWhole, kSky);
             c.popClip();
         }},
        {"an opaque colour inside a stencil", Rect::ZERO,
         [&](RenderContext& c) {
             c.pushClip([&](RenderContext& s) { s.drawPolygon(kId, tri, 3, Color4F(1, 1, 1, 1)); }, 1, false);
             c.fillRect(kId, kWhole, kSky);
             c.popClip();
         }},
        {"an opaque colour in a letterbox", Rect(0, 4, kW, kH - 8),
         [&](RenderContext& c) {
             c.fillRect(kId, kWhole, kSky);
             shape(c);
         }},
        {"an opaque colour in a letterbox cut mid-pixel", Rect(0, 3.5f, kW, kH - 7),
         [&](RenderContext& c) { c.fillRect(kId, kWhole, kSky); }},
        // A viewport a rounding away from the frame's edge (as window
        // scaling gives) still counts as the whole frame.
        {"an opaque colour in a viewport a rounding off", Rect(0, 6.1e-5f, kW, kH - 6.1e-5f),
         [&](RenderContext& c) { c.fillRect(kId, kWhole, kSky); }, 1},
    };
    // Two new surfaces per case give both ways the same leftover pattern to start from.
    for (const Case& c : cases) {
        Frame frame, plain;
        RenderContext::drawFrame(frame.s, kWhole, c.viewport, c.draw);
        plainFrame(plain, c.viewport, c.draw);
        EXPECT_EQ(differing(frame, plain, c.tolerance, c.what), 0) << c.what;
    }
}

// A tree whose unchanged part is an opaque picture over the whole frame:
// once it is kept, the frame's fill is left out.
class KeptCover : public RenderTest {
protected:
    // root holds the tree; mover is a plain pointer into it, good only while root is held.
    struct Tree {
        RefPtr<Node> root;
        Sprite* mover = nullptr;
    };
    void SetUp() override {
        RenderTest::SetUp();
        writePng(path("wall.png"), 6, 4, std::vector<Color4B>(24, Color4B(180, 120, 60, 255)));
        writePng(path("dot.png"), 3, 3, std::vector<Color4B>(9, Color4B(20, 40, 240, 200)));
    }
    void TearDown() override {
        // gtest destroys the fixture object after TearDown, so without this the trees would
        // outlive the base fixture's teardown.
        kept = plain = Tree();
        RenderTest::TearDown();
    }
    static Tree build() {
        Tree t;
        t.root = Node::create();
        t.root->addChild(LayerColor::create(Color4B(10, 20, 30, 255), kW, kH));
        Sprite* wall = Sprite::create("wall.png");
        wall->setAnchorPoint(Vec2(0, 0));
        // With the anchor in its corner, 6 x 4 pixels scaled by 48 / 6 = 8 and 32 / 4 = 8 cover
        // the frame exactly.
        wall->setScale(kW / 6.0f, kH / 4.0f);
        t.root->addChild(wall);
        DrawNode* marks = DrawNode::create();
        marks->drawSolidRect(Vec2(3, 3), Vec2(20, 9), Color4F(0.2f, 0.9f, 0.3f, 0.7f));
        t.root->addChild(marks);
        Sprite* still = Sprite::create("dot.png");
        still->setPosition(36, 20);
        t.root->addChild(still);
        // Added last, so the still nodes form one unbroken run beneath the only node that moves.
        t.mover = Sprite::create("dot.png");
        t.root->addChild(t.mover);
        return t;
    }
    // The kept frames' tree and the plain frames' (which keep no pictures).
    Tree kept, plain;
};

TEST_F(KeptCover, FramesAgreeWithThePlainWayBeforeAndAfterThePictureIsKept) {
    for (const Rect& viewport : {Rect::ZERO, Rect(0, 3.5f, kW, kH - 7), Rect(2, 3, kW - 4, kH - 6)}) {
        // New trees for each viewport make the path from fresh drawing to a kept picture run
        // again.
        kept = build();
        plain = build();
        const uint64_t before = RenderContext::picturesPainted();
        for (int i = 0; i < 50; ++i) {
            for (Tree* t : {&kept, &plain}) t->mover->setPosition(static_cast<float>(5 + i % 30), 16.5f);
            Frame frame, reference;
            // Read just before drawFrame and compared before plainFrame runs, so a difference
            // belongs to this one frame.
            const uint64_t fills = RenderContext::backgroundsPainted();
            RenderContext::drawFrame(frame.s, kWhole, viewport,
                                     [this](RenderContext& c) { kept.root->visit(c, AffineTransform::identity()); });
            // Only the last five frames, 45 to 49, are checked, which leaves the earlier ones for
            // the picture to be made. The other two viewports leave a border around the tree, so
            // nothing is expected of their count.
            if (i >= 45 && viewport.size.width == 0) {
                EXPECT_EQ(RenderContext::backgroundsPainted(), fills) << "the kept wall hides the frame's fill";
            }
            plainFrame(reference, viewport,
                       [this](RenderContext& c) { plain.root->visit(c, AffineTransform::identity()); });
            ASSERT_EQ(differing(frame, reference, 2, "frame " + std::to_string(i)), 0)
                << "viewport " << viewport.origin.y;
        }
        EXPECT_GT(RenderContext::picturesPainted(), before) << "the still part came from a picture";
    }
}

}  // namespace
