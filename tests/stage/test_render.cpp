// Pixel tests of the software renderer: sprites under transforms, colour
// layers, opacity cascade, clipping, blend modes, nine-slice, progress.
#include "test_render_util.h"

#include "stage/render/Texture2D.h"
#include "stage/scene/ClippingNode.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/ProgressTimer.h"
#include "stage/scene/Scale9Sprite.h"
#include "stage/scene/Scene.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/scene/Sprite.h"

using namespace stage;
using namespace rendertest;

namespace {

// Builds small scenes of known colours, draws them in software and compares single pixels, or
// counts of drawn pixels, with values worked out by hand. Typically a test writes its pictures
// under path(), creates nodes that find them by bare name, and passes the root node and a canvas
// size to render(). worldPixel counts y from the bottom, while getPixel on the image counts rows
// from the top, so the two must not be mixed up.
class RenderPixels : public RenderTest {
protected:
    // 4 x 4 picture: quadrants red (top-left), green (top-right), blue
    // (bottom-left), white (bottom-right).
    std::string quadrants() {
        std::vector<Color4B> px(16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                px[static_cast<size_t>(y * 4 + x)] = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
        writePng(path("quad.png"), 4, 4, px);
        return "quad.png";
    }
};

// At scale 5 the sprite spans 22 to 42 on both axes, so pixels 11 away from the middle are clear.
// A clockwise quarter turn takes an offset (x, y) to (y, -x): red, centred at (-5, 5), moves to
// (5, 5), world pixel (37, 37).
TEST_F(RenderPixels, SpriteRotatedAndScaledLandsOnExpectedPixels) {
    Sprite* s = Sprite::create(quadrants());
    ASSERT_TRUE(s->hasPicture());
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    // Smooth sampling would mix colours along the quadrant borders when the picture is scaled up.
    s->setTextureFilter(TextureFilter::NEAREST);
    s->setPosition(32, 32);
    s->setScale(5);      // 20 x 20
    s->setRotation(90);  // clockwise: the top-left quadrant goes to the top-right
    Node* root = Node::create();
    root->addChild(s);
    auto img = render(root, 64, 64);

    struct Case {
        int x, y;
        Color4B want;
    };
    // World pixels (y up) at the quadrant centres, 5 units from the middle.
    const Case cases[] = {
        {37, 37, kRed},    // was top-left
        {37, 27, kGreen},  // was top-right
        {27, 37, kBlue},   // was bottom-left
        {27, 27, kWhite},  // was bottom-right
        {32 + 11, 32, kClear}, {32 - 11, 32, kClear}, {32, 32 + 11, kClear},
        {32, 32 - 11, kClear}, {23, 23, kWhite},      {40, 40, kRed},  // just inside the corners
    };
    for (const Case& c : cases) {
        Color4B got = worldPixel(img, c.x, c.y);
        EXPECT_TRUE(near(got, c.want)) << "at " << c.x << "," << c.y << " got " << str(got);
    }
}

TEST_F(RenderPixels, FlippedAndTintedSprite) {
    Sprite* s = Sprite::create(quadrants());
    s->setTextureFilter(TextureFilter::NEAREST);
    s->setAnchorPoint(Vec2(0, 0));
    s->setScale(2);
    s->setFlippedX(true);
    // The tint multiplies the channels and leaves alpha alone: green (0, 255, 0) times (255, 0, 0)
    // is black with alpha 255, not a clear pixel.
    s->setColor(Color3B(255, 0, 0));  // white becomes red, green black
    auto img = render(s, 8, 8);
    EXPECT_TRUE(near(worldPixel(img, 1, 6), Color4B(0, 0, 0, 255))) << str(worldPixel(img, 1, 6));  // green, tinted
    EXPECT_TRUE(near(worldPixel(img, 6, 6), kRed));                                                 // red stays red
    EXPECT_TRUE(near(worldPixel(img, 1, 1), kRed));                                                 // white tinted
    EXPECT_TRUE(near(worldPixel(img, 6, 1), Color4B(0, 0, 0, 255)));                                // blue tinted
}

// Node points count y from the bottom, so (1, 3) lies in the red upper half. A point exactly on
// the far edge still reads the last pixel; one beyond it, such as x = 4.5, reads clear.
TEST_F(RenderPixels, PixelAtNodePointFollowsFlipsAndFrames) {
    Sprite* s = Sprite::create(quadrants());
    EXPECT_EQ(s->getPixelAtNodePoint(Vec2(1, 3)), kRed);
    EXPECT_EQ(s->getPixelAtNodePoint(Vec2(3.5f, 0.5f)), kWhite);
    EXPECT_EQ(s->getPixelAtNodePoint(Vec2(4, 4)), kGreen);  // the far edge belongs to the last pixel
    EXPECT_EQ(s->getPixelAtNodePoint(Vec2(4.5f, 1)), kClear);
    s->setFlippedX(true);
    EXPECT_EQ(s->getPixelAtNodePoint(Vec2(1, 3)), kGreen);
    // The rectangle counts from the top-left of the picture. The flip is still on and must mirror
    // inside the new rectangle; mirrored over the whole picture, this would read blue.
    s->setTextureRect(Rect(2, 2, 2, 2));  // the white quadrant only
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    EXPECT_EQ(s->getPixelAtNodePoint(Vec2(0.5f, 1.5f)), kWhite);
}

// The halves are 4 * 1.5 = 6 wide and meet at x = 6; the nine-slice fills y 6 to 13 above them, so
// the 12 x 13 canvas is covered exactly. Edges faded by smooth sampling would leave
// half-transparent pixels at the joins.
TEST_F(RenderPixels, UprightPiecesMeetWithoutSeams) {
    // Two smooth-scaled halves of a background, and a stretched nine-slice.
    writePng(path("half.png"), 4, 4, std::vector<Color4B>(16, kWhite));
    Node* root = Node::create();
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::create("half.png");
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(1.5f);
        s->setPosition(6.f * static_cast<float>(i), 0);
        root->addChild(s);
    }
    Scale9Sprite* nine = Scale9Sprite::create("half.png", Rect(1, 1, 2, 2));
    nine->setAnchorPoint(Vec2(0, 0));
    nine->setContentSize(Size(12, 7));
    nine->setPosition(0, 6);
    root->addChild(nine);
    auto img = render(root, 12, 13);
    EXPECT_EQ(countAlpha(img, true), 0);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(worldPixel(img, x, 3).a, 255) << x;
}

// Content larger than the texture rectangle repeats it instead of stretching it: column 6 reads
// picture column 6 - 4 = 2 and row 4 reads row 0, which is green.
TEST_F(RenderPixels, RepeatTilesTheTextureRect) {
    Sprite* s = Sprite::create(quadrants());
    s->setTextureFilter(TextureFilter::NEAREST);
    s->setTextureRepeat(true);
    s->setAnchorPoint(Vec2(0, 0));
    s->setContentSize(Size(8, 8));
    auto img = render(s, 8, 8);
    // Rows from the top: red green red green / blue white blue white, twice.
    EXPECT_TRUE(near(img->getPixel(0, 0), kRed));
    EXPECT_TRUE(near(img->getPixel(4, 0), kRed));
    EXPECT_TRUE(near(img->getPixel(6, 4), kGreen));
    EXPECT_TRUE(near(img->getPixel(1, 7), kBlue));
    EXPECT_TRUE(near(img->getPixel(7, 7), kWhite));
}

// The 8 x 4 layer at (2, 3) covers x 2 to 9 and y 3 to 6. Two opposite corner pixels are checked,
// then the first pixel outside on the right, top and left, where a fill that is one too large
// would show.
TEST_F(RenderPixels, LayerColorFillsItsBox) {
    struct Case {
        uint8_t alpha;
    };
    for (uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
        LayerColor* l = LayerColor::create(Color4B(10, 200, 30, alpha), 8, 4);
        l->setPosition(2, 3);
        auto img = render(l, 16, 16);
        EXPECT_TRUE(near(worldPixel(img, 2, 3), Color4B(10, 200, 30, alpha), 3)) << str(worldPixel(img, 2, 3));
        EXPECT_TRUE(near(worldPixel(img, 9, 6), Color4B(10, 200, 30, alpha), 3));
        EXPECT_EQ(worldPixel(img, 10, 3).a, 0);
        EXPECT_EQ(worldPixel(img, 2, 7).a, 0);
        EXPECT_EQ(worldPixel(img, 1, 3).a, 0);
        EXPECT_EQ(countAlpha(img, false), 8 * 4);
    }
}

// The parent draws nothing itself, so the pixel shows what reaches the child: 255 * 128 / 255 =
// 128 with the cascade, an untouched 255 without. The child is added before the opacity is set, so
// the change must reach existing children.
TEST_F(RenderPixels, OpacityCascadesOnlyWhenEnabled) {
    struct Case {
        bool cascade;
        uint8_t parentOpacity;
        int wantAlpha;
    };
    const Case cases[] = {{true, 128, 128}, {false, 128, 255}, {true, 0, 0}, {true, 255, 255}};
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(c.cascade);
        LayerColor* child = LayerColor::create(Color4B(255, 255, 255, 255), 4, 4);
        parent->addChild(child);
        parent->setOpacity(c.parentOpacity);
        auto img = render(parent, 4, 4);
        EXPECT_NEAR(worldPixel(img, 1, 1).a, c.wantAlpha, 1) << "cascade " << c.cascade;
    }
}

TEST_F(RenderPixels, ColorCascadeTintsChildren) {
    Node* parent = Node::create();
    parent->setCascadeColorEnabled(true);
    LayerColor* child = LayerColor::create(Color4B(255, 255, 255, 255), 4, 4);
    parent->addChild(child);
    parent->setColor(Color3B(0, 128, 255));
    auto img = render(parent, 4, 4);
    EXPECT_TRUE(near(worldPixel(img, 1, 1), Color4B(0, 128, 255, 255)));
}

TEST_F(RenderPixels, ClippingNodeNormalAndInverted) {
    struct Case {
        bool inverted;
        Color4B left, right;
    };
    const Case cases[] = {{false, kRed, kClear}, {true, kClear, kRed}};
    for (const Case& c : cases) {
        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidRect(Vec2(0, 0), Vec2(10, 20), Color4F(1, 1, 1, 1));  // the left half
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->addChild(LayerColor::create(kRed, 20, 20));
        auto img = render(clip, 20, 20);
        EXPECT_TRUE(near(worldPixel(img, 3, 10), c.left)) << "inverted " << c.inverted;
        EXPECT_TRUE(near(worldPixel(img, 16, 10), c.right)) << "inverted " << c.inverted;
        // The stencil covers half of the 20 x 20 fill, so both modes draw 200 pixels. The count
        // catches a lost or extra edge column that the two sample points would miss.
        EXPECT_EQ(countAlpha(img, false), 200);
    }
}

TEST_F(RenderPixels, ClippingStencilMovesWithTheClippingNode) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(5, 5), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(10, 10);
    LayerColor* fill = LayerColor::create(kGreen, 40, 40);
    // The fill now covers the whole canvas, so the stencil is the only limit. It lives in the
    // clipping node's space: its 5 x 5 square shows at world 10 to 14.
    fill->setPosition(-10, -10);
    clip->addChild(fill);
    auto img = render(clip, 20, 20);
    EXPECT_TRUE(near(worldPixel(img, 12, 12), kGreen));
    EXPECT_EQ(worldPixel(img, 8, 8).a, 0);
    EXPECT_EQ(countAlpha(img, false), 25);
}

TEST_F(RenderPixels, ClippingAlphaThresholdIgnoresFaintStencilPixels) {
    // Stencil picture: left column alpha 60, right column alpha 200.
    writePng(path("mask.png"), 2, 1, {Color4B(255, 255, 255, 60), Color4B(255, 255, 255, 200)});
    struct Case {
        float threshold;
        int wantLeft, wantRight;
    };
    // The stencil alphas are 60 / 255 = 0.24 and 200 / 255 = 0.78, so 0.5 passes the right half
    // and 0.9 neither. 1.0 turns the alpha test off. Where the stencil passes, content keeps its
    // full alpha.
    const Case cases[] = {{1.0f, 255, 255}, {0.5f, 0, 255}, {0.9f, 0, 0}};
    for (const Case& c : cases) {
        Sprite* st = Sprite::create("mask.png");
        st->setTextureFilter(TextureFilter::NEAREST);
        st->setAnchorPoint(Vec2(0, 0));
        st->setScale(5);
        ClippingNode* clip = ClippingNode::create(st);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(LayerColor::create(kBlue, 10, 5));
        auto img = render(clip, 10, 5);
        EXPECT_EQ(worldPixel(img, 2, 2).a, c.wantLeft) << "threshold " << c.threshold;
        EXPECT_EQ(worldPixel(img, 7, 2).a, c.wantRight) << "threshold " << c.threshold;
    }
}

TEST_F(RenderPixels, ClippingWithoutStencilShowsAllOnlyWhenInverted) {
    for (bool inverted : {false, true}) {
        ClippingNode* clip = ClippingNode::create();
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(kRed, 4, 4));
        auto img = render(clip, 4, 4);
        // A missing stencil is an empty area: normal mode finds nothing inside it to show,
        // inverted mode shows the whole outside, 4 x 4 = 16 pixels.
        EXPECT_EQ(countAlpha(img, false), inverted ? 16 : 0);
    }
}

TEST_F(RenderPixels, BlendModes) {
    struct Case {
        BlendFunc blend;
        Color4F top;
        Color4B want;
    };
    // The result is top * src + below * dst, over opaque red. With {GL_ONE, GL_ZERO} the red is
    // dropped, so even a fully clear top colour erases it, while the normal mode leaves it alone.
    const Case cases[] = {
        {BlendFunc::ALPHA_PREMULTIPLIED, Color4F(0, 0, 1, 1), kBlue},
        {BlendFunc::ALPHA_PREMULTIPLIED, Color4F(0, 0, 1, 0), kRed},  // transparent: nothing
        {BlendFunc::ADDITIVE, Color4F(0, 0, 1, 1), Color4B(255, 0, 255, 255)},
        {BlendFunc{GL_ONE, GL_ZERO}, Color4F(0, 0, 1, 0.5f), Color4B(0, 0, 255, 128)},  // replaces
        {BlendFunc{GL_ONE, GL_ZERO}, Color4F(0, 0, 0, 0), kClear},                      // erases
        {BlendFunc{GL_ZERO, GL_ONE}, Color4F(0, 0, 1, 1), kRed},                        // draws nothing
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        root->addChild(LayerColor::create(kRed, 8, 8));
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(Vec2(0, 0), Vec2(8, 8), c.top);
        d->setBlendFunc(c.blend);
        root->addChild(d);
        auto img = render(root, 8, 8);
        EXPECT_TRUE(near(worldPixel(img, 4, 4), c.want, 3))
            << "blend " << c.blend.src << "/" << c.blend.dst << " got " << str(worldPixel(img, 4, 4));
    }
}

TEST_F(RenderPixels, Scale9KeepsCornersAndStretchesMiddle) {
    // 3 x 3: red corners, green edges, blue middle.
    const Color4B R = kRed, G = kGreen, B = kBlue;
    writePng(path("nine.png"), 3, 3, {R, G, R, G, B, G, R, G, R});
    Scale9Sprite* s = Scale9Sprite::create("nine.png", Rect(1, 1, 1, 1));
    ASSERT_TRUE(s->hasPicture());
    // The filter is set on the inner sprite. Smooth sampling would bleed the green edges into the
    // stretched blue middle.
    s->getSprite()->setTextureFilter(TextureFilter::NEAREST);
    s->setAnchorPoint(Vec2(0, 0));
    // Borders stay one pixel, so the middle is 28 x 18 and runs from (1, 1) to (28, 18); both ends
    // are checked below.
    s->setContentSize(Size(30, 20));
    auto img = render(s, 30, 20);
    EXPECT_TRUE(near(worldPixel(img, 0, 0), R));
    EXPECT_TRUE(near(worldPixel(img, 29, 19), R));
    EXPECT_TRUE(near(worldPixel(img, 1, 1), B));    // corners stay one pixel
    EXPECT_TRUE(near(worldPixel(img, 15, 0), G));   // bottom edge stretched
    EXPECT_TRUE(near(worldPixel(img, 0, 10), G));   // left edge stretched
    EXPECT_TRUE(near(worldPixel(img, 15, 10), B));  // middle
    EXPECT_TRUE(near(worldPixel(img, 28, 18), B));
}

TEST_F(RenderPixels, ProgressTimerBarAndRadial) {
    writePng(path("white.png"), 20, 20, std::vector<Color4B>(400, kWhite));
    struct Case {
        ProgressTimer::Type type;
        float percent;
        Vec2 mid, rate;
        bool reverse;
        int x, y;
        bool visible;
    };
    // Half a bar from midpoint (0, 0) cuts only the axis whose rate is 1: rate (1, 0) shows x
    // below 10, rate (0, 1) shows y below 10. A radial quarter starts at 12 o'clock, so it shows
    // (15, 15), or (5, 15) when reversed.
    const Case cases[] = {
        {ProgressTimer::Type::BAR, 50, {0, 0}, {1, 0}, false, 5, 10, true},
        {ProgressTimer::Type::BAR, 50, {0, 0}, {1, 0}, false, 15, 10, false},
        {ProgressTimer::Type::BAR, 50, {0, 0}, {0, 1}, false, 15, 5, true},
        {ProgressTimer::Type::BAR, 50, {0, 0}, {0, 1}, false, 15, 15, false},
        {ProgressTimer::Type::RADIAL, 25, {0.5f, 0.5f}, {1, 1}, false, 15, 15, true},  // 12 to 3 o'clock
        {ProgressTimer::Type::RADIAL, 25, {0.5f, 0.5f}, {1, 1}, false, 5, 15, false},
        {ProgressTimer::Type::RADIAL, 25, {0.5f, 0.5f}, {1, 1}, false, 15, 5, false},
        {ProgressTimer::Type::RADIAL, 25, {0.5f, 0.5f}, {1, 1}, true, 5, 15, true},  // counter-clockwise
        {ProgressTimer::Type::RADIAL, 0, {0.5f, 0.5f}, {1, 1}, false, 15, 15, false},
        {ProgressTimer::Type::RADIAL, 100, {0.5f, 0.5f}, {1, 1}, false, 5, 5, true},
    };
    for (const Case& c : cases) {
        ProgressTimer* p = ProgressTimer::create(Sprite::create("white.png"));
        p->setType(c.type);
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        p->setAnchorPoint(Vec2(0, 0));
        auto img = render(p, 20, 20);
        EXPECT_EQ(worldPixel(img, c.x, c.y).a != 0, c.visible)
            << "type " << int(c.type) << " " << c.percent << "% at " << c.x << "," << c.y;
    }
}

TEST_F(RenderPixels, SceneIsLetterboxedInAWiderFrame) {
    // A 960 x 640 design shown in 300 x 100: 150 x 100 in the middle, black sides.
    scene->addChild(LayerColor::create(kWhite, 960, 640));
    std::string out = path("frame.png");
    // The scale is the smaller of 300 / 960 and 100 / 640 = 0.15625, so the scene is 150 wide with
    // (300 - 150) / 2 = 75 columns on each side. Columns 73 and 76 sit just outside and inside
    // that edge.
    ASSERT_TRUE(captureScene(out, 300, 100));
    Image img;
    ASSERT_TRUE(img.initWithImageFile(out));
    EXPECT_EQ(img.getWidth(), 300);
    EXPECT_EQ(img.getHeight(), 100);
    EXPECT_TRUE(near(img.getPixel(10, 50), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(img.getPixel(290, 50), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(img.getPixel(150, 50), kWhite));
    EXPECT_TRUE(near(img.getPixel(76, 2), kWhite));
    EXPECT_TRUE(near(img.getPixel(73, 2), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderPixels, CaptureWithoutSceneFails) {
    // With no running scene the capture must return false, log the reason once and leave no file
    // behind.
    director->reset();
    EXPECT_FALSE(captureScene(path("none.png"), 10, 10));
    EXPECT_FALSE(fs::exists(path("none.png")));
    EXPECT_EQ(countLogged("no running scene"), 1);
}

TEST_F(RenderPixels, DegenerateTransformsDrawNothingAndDoNotBreakLaterDrawing) {
    Node* root = Node::create();
    LayerColor* flat = LayerColor::create(kRed, 8, 8);
    // A zero scale cannot be inverted, so there is no way from a pixel back to the node. It is
    // added first to show that the 2 x 2 green square after it still draws.
    flat->setScale(0);
    root->addChild(flat);
    root->addChild(LayerColor::create(kGreen, 2, 2));
    auto img = render(root, 8, 8);
    EXPECT_TRUE(near(worldPixel(img, 1, 1), kGreen));
    EXPECT_EQ(countAlpha(img, false), 4);
}

}  // namespace
