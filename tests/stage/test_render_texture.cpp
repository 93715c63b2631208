// Render textures: drawing trees into them, erasing with the replace blend,
// reading back and saving.
#include "test_render_util.h"

#include <cmath>

#include "stage/render/Texture2D.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Sprite.h"

using namespace stage;
using namespace rendertest;

namespace {

// Draws nodes into render textures and checks the outcome by counting pixels by alpha, reading
// single pixels back and loading saved files. Most tests go the same way: create a texture, clear
// or draw into it, usually between begin and end, then take an image with newImage or count in
// place. Expected counts come from the geometry drawn, such as the area of a polygon or the
// overlap of two rectangles. Saving with a callback has one more step, as the callback arrives
// only when a later frame runs.
class RenderTextures : public RenderTest {};

// An eraser as the kitchen makes it: one transparent 20-segment circle drawn
// with source ONE, destination ZERO.
DrawNode* makeEraser(float radius) {
    DrawNode* d = DrawNode::create();
    d->drawSolidCircle(Vec2(0, 0), radius, 0, 20, Color4F(0, 0, 0, 0));
    // The result is source * 1 + destination * 0, so the circle's transparent colour replaces what
    // was there. With ordinary blending it would leave the texture as it was.
    d->setBlendFunc(BlendFunc{GL_ONE, GL_ZERO});
    return d;
}

int transparentPixels(RenderTexture* rt) {
    // newImage hands over a reference that adopt takes on, so the image goes away on return.
    // Passing true to countAlpha counts the fully transparent pixels, and false counts the others.
    RefPtr<Image> img = RefPtr<Image>::adopt(rt->newImage(true));
    return countAlpha(*img, true);
}

TEST_F(RenderTextures, CreateRejectsBadSizes) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
    RenderTexture* rt = RenderTexture::create(7, 5);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelsWide(), 7);
    EXPECT_EQ(rt->getPixelsHigh(), 5);
    EXPECT_EQ(rt->getContentSize(), Size(7, 5));
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(7, 5));
    // 7 * 5 = 35, so every pixel is counted.
    EXPECT_EQ(transparentPixels(rt), 35);  // starts transparent
}

TEST_F(RenderTextures, ErasingCirclesWithReplaceBlendClearsTheirArea) {
    const float r = 10;
    // Area of the 20-sided polygon inscribed in the circle.
    const double polygon = 0.5 * 20 * r * r * std::sin(2 * M_PI / 20);
    struct Case {
        int circles;
    };
    for (int circles : {1, 4, 9}) {
        RenderTexture* rt = RenderTexture::create(100, 100);
        // A clear with nothing drawn makes all pixels opaque, so those found transparent later are
        // the erasers' work.
        rt->beginWithClear(1, 1, 1, 1);
        rt->end();
        ASSERT_EQ(transparentPixels(rt), 0);
        // Erasers reused at several places in one pass, as a drag does.
        std::vector<RefPtr<DrawNode>> pool;
        for (int i = 0; i < circles; ++i) pool.emplace_back(makeEraser(r));
        rt->begin();
        for (int i = 0; i < circles; ++i) {
            // Centres lie at 15, 45 and 75 both ways, so circles of radius 10 neither touch each
            // other nor leave the texture, and their areas simply add up.
            pool[i]->setPosition(15.f + 30.f * static_cast<float>(i % 3), 15.f + 30.f * static_cast<float>(i / 3));
            rt->draw(pool[i]);
        }
        rt->end();
        const double want = polygon * circles;
        // The margin is 4 percent plus two pixels for edge pixels that are only partly covered:
        // about 14 for one circle (309 * 0.04 + 2) and 113 for nine.
        EXPECT_NEAR(transparentPixels(rt), want, want * 0.04 + 2) << circles << " circles";
    }
}

TEST_F(RenderTextures, OverlappingErasersCountOnceAndNormalBlendErasesNothing) {
    RenderTexture* rt = RenderTexture::create(50, 50);
    rt->beginWithClear(0, 0, 1, 1);
    DrawNode* normal = DrawNode::create();
    // The same transparent colour with the default blend adds nothing and takes nothing away, so
    // it is the blend that erases, not the colour.
    normal->drawSolidCircle(Vec2(25, 25), 10, 0, 20, Color4F(0, 0, 0, 0));
    rt->draw(normal);
    rt->end();
    EXPECT_EQ(transparentPixels(rt), 0);

    DrawNode* e = makeEraser(10);
    e->setPosition(25, 25);
    rt->begin();
    rt->draw(e);
    // Read between two draws of the same pass, so the count has to include drawing done before
    // end().
    const int once = transparentPixels(rt);
    rt->draw(e);
    rt->end();
    // The polygon's area is about 309, so a floor of 280 leaves room for its edge pixels.
    EXPECT_GT(once, 280);
    // A second replacement by the same colour at the same place must clear no further pixels, not
    // even along the soft edge.
    EXPECT_EQ(transparentPixels(rt), once);
}

TEST_F(RenderTextures, CountsPixelsWithAlphaInPlaceByTextureRectangles) {
    RenderTexture* rt = RenderTexture::create(40, 30);
    EXPECT_EQ(rt->countPixelsWithAlpha(), 0u);
    // The lower-left 10 x 5 block only (texture space, y up).
    LayerColor* block = LayerColor::create(kRed, 10, 5);
    // Drawn without begin and end around it; the count that follows must include it.
    rt->draw(block);
    EXPECT_EQ(rt->countPixelsWithAlpha(), 50u);
    struct Case {
        Rect rect;
        size_t want;
    };
    // The block fills columns 0 to 9 and rows 0 to 4. A rectangle from row 3 up meets rows 3 and
    // 4, giving 2 * 10 = 20, and the one starting at -20 keeps only 5 x 5 = 25. The span 0.6 to
    // 1.6 misses column 0's centre at 0.5 and holds column 1's at 1.5.
    const Case cases[] = {
        {Rect(0, 0, 40, 30), 50},      // whole texture
        {Rect(0, 0, 10, 5), 50},       // exactly the block
        {Rect(0, 0, 5, 5), 25},        // its left half
        {Rect(0, 3, 10, 10), 20},      // its top two rows
        {Rect(0, 10, 40, 20), 0},      // above it
        {Rect(-20, -20, 25, 25), 25},  // clipped to the texture
        {Rect(0.6f, 0, 1.0f, 5), 5},   // whole pixels whose centre lies inside: column 1 only
        {Rect(100, 100, 5, 5), 0},     // outside
        {Rect(5, 2, 0, 0), 0},         // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt->countPixelsWithAlpha(c.rect), c.want)
            << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width << "x" << c.rect.size.height;
    // The count matches a full read-back after erasing.
    rt->beginWithClear(1, 1, 1, 1);
    DrawNode* e = makeEraser(8);
    e->setPosition(20, 15);
    rt->draw(e);
    rt->end();
    RefPtr<Image> img = RefPtr<Image>::adopt(rt->newImage(true));
    EXPECT_EQ(rt->countPixelsWithAlpha(), static_cast<size_t>(countAlpha(*img, false)));
    // An eraser of radius 8 at (20, 15) lies wholly within 12 to 28 by 7 to 23. The whole hole is
    // therefore inside this rectangle, and 256 less all transparent pixels is what remains.
    EXPECT_EQ(rt->countPixelsWithAlpha(Rect(12, 7, 16, 16)),
              static_cast<size_t>(16 * 16) - static_cast<size_t>(countAlpha(*img, true)));
}

TEST_F(RenderTextures, DrawsDetachedAndAttachedTreesInTextureSpace) {
    RenderTexture* rt = RenderTexture::create(20, 10);
    // Attached somewhere far away: the tree's parents do not matter.
    Node* holder = Node::create();
    // If the parent's place and scale counted, the layer would land at 500, far outside the 20 x
    // 10 texture, and nothing red would show.
    holder->setPosition(500, 500);
    holder->setScale(3);
    scene->addChild(holder);
    LayerColor* inTree = LayerColor::create(kRed, 5, 5);
    holder->addChild(inTree);
    LayerColor* loose = LayerColor::create(kGreen, 5, 5);
    loose->setPosition(15, 5);
    rt->begin();
    rt->draw(inTree);
    rt->draw(loose);
    rt->end();
    RefPtr<Image> img = RefPtr<Image>::adopt(rt->newImage(true));
    EXPECT_TRUE(near(worldPixel(*img, 2, 2), kRed));
    EXPECT_TRUE(near(worldPixel(*img, 17, 7), kGreen));
    // Two separate 5 x 5 squares, 25 + 25, so neither was scaled or cut off.
    EXPECT_EQ(countAlpha(*img, false), 50);
}

TEST_F(RenderTextures, NewImageFlipSwitch) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    LayerColor* top = LayerColor::create(kBlue, 4, 1);
    // A single row at y = 3, the top one with y up. The flipped image has it in row 0 and the raw
    // one in row 3, so the two settings cannot be mixed up.
    top->setPosition(0, 3);
    rt->draw(top);
    RefPtr<Image> shown = RefPtr<Image>::adopt(rt->newImage(true));
    RefPtr<Image> raw = RefPtr<Image>::adopt(rt->newImage(false));
    // newImage returns an image with one reference and adopt adds none; a higher count would mean
    // the image is never freed.
    EXPECT_EQ(shown->getReferenceCount(), 1u);
    EXPECT_TRUE(near(shown->getPixel(0, 0), kBlue));
    EXPECT_EQ(shown->getPixel(0, 3).a, 0);
    EXPECT_TRUE(near(raw->getPixel(0, 3), kBlue));
    EXPECT_EQ(raw->getPixel(0, 0).a, 0);
}

TEST_F(RenderTextures, DisplaySpriteShowsTheTextureAndTakesChildren) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    rt->setPosition(10, 10);  // centred on its position
    LayerColor* piece = LayerColor::create(kGreen, 2, 2);
    piece->setPosition(8, 8);  // texture space
    // The texture's 10 x 10 sprite spans 5 to 15 in the scene, so a piece at 8 in texture space
    // covers 13 to 15. Pixel 14 must be green, and 15 is already outside.
    rt->getSprite()->addChild(piece, 10);
    scene->addChild(rt);
    auto img = render(scene, 20, 20);
    EXPECT_TRUE(near(worldPixel(img, 5, 5), kRed));
    EXPECT_TRUE(near(worldPixel(img, 14, 14), kGreen));
    EXPECT_EQ(worldPixel(img, 4, 4).a, 0);
    EXPECT_EQ(worldPixel(img, 15, 15).a, 0);
}

TEST_F(RenderTextures, SavedJpegHasTheSizeAndNoAlpha) {
    RenderTexture* rt = RenderTexture::create(33, 17);
    rt->beginWithClear(0, 0, 0, 0);
    rt->draw(LayerColor::create(Color4B(0, 200, 0, 255), 33, 8));
    rt->end();
    std::string gotPath;
    int calls = 0;
    bool gotOk = false;
    EXPECT_TRUE(rt->saveToFile("photo.jpg", RenderTexture::Format::JPEG, false,
                               [&](RenderTexture* who, const std::string& full, bool ok) {
                                   EXPECT_EQ(who, rt);
                                   gotPath = full;
                                   gotOk = ok;
                                   ++calls;
                               }));
    // saveToFile has returned true, yet the callback must not have run inside the call; frames(1)
    // is what delivers it.
    EXPECT_EQ(calls, 0);  // on the game thread, next frame
    frames(1);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(gotOk);
    EXPECT_EQ(gotPath, FileUtils::getInstance()->getWritablePath() + "photo.jpg");
    Image back;
    ASSERT_TRUE(back.initWithImageFile(gotPath));
    EXPECT_EQ(back.getWidth(), 33);
    EXPECT_EQ(back.getHeight(), 17);
    EXPECT_FALSE(back.hasAlpha());
    // File rows count from the top: row 14 is y = 2, inside the green lower 8 rows, and row 2 is y
    // = 14, never drawn and so black without alpha. The tolerance of 12 allows for JPEG's lossy
    // coding.
    EXPECT_TRUE(near(back.getPixel(16, 14), Color4B(0, 200, 0, 255), 12)) << str(back.getPixel(16, 14));
    EXPECT_TRUE(near(back.getPixel(16, 2), Color4B(0, 0, 0, 255), 12)) << str(back.getPixel(16, 2));
    // Two more frames show that the callback is delivered once and not again.
    frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(RenderTextures, SavedPngKeepsAlphaAndFailuresReachTheCallback) {
    // Held by a reference because the test uses it again after a frame has run.
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    rt->draw(LayerColor::create(Color4B(255, 0, 0, 128), 2, 4));
    // This form takes no callback, and the file is read straight afterwards without running a
    // frame.
    ASSERT_TRUE(rt->saveToFile("sub/pic.png", true));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(FileUtils::getInstance()->getWritablePath() + "sub/pic.png"));
    EXPECT_TRUE(near(back.getPixel(0, 0), Color4B(255, 0, 0, 128), 3)) << str(back.getPixel(0, 0));
    EXPECT_EQ(back.getPixel(3, 0).a, 0);

    // A path that cannot be written: the callback hears about it.
    writeText(path("out/blocker"), "a file, not a folder");
    // Both start at the opposite of what is expected, so a callback that never runs cannot pass
    // the checks.
    bool called = false, result = true;
    EXPECT_FALSE(rt->saveToFile("blocker/pic.png", RenderTexture::Format::PNG, true,
                                [&](RenderTexture*, const std::string&, bool ok) {
                                    called = true;
                                    result = ok;
                                }));
    frames(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
    called = false;
    // called turns true only if the callback runs and reports failure, so one flag checks both.
    EXPECT_FALSE(rt->saveToFile("", RenderTexture::Format::PNG, true,
                                [&](RenderTexture*, const std::string&, bool ok) { called = !ok; }));
    frames(1);
    EXPECT_TRUE(called);
}

TEST_F(RenderTextures, TextureChangesReachSpritesThatShowIt) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    // The sprite shows the render texture's own texture, so later drawing has to appear without
    // setting it again.
    Sprite* viewer = Sprite::createWithTexture(rt->getTexture());
    viewer->setAnchorPoint(Vec2(0, 0));
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    EXPECT_TRUE(near(worldPixel(render(viewer, 2, 2), 0, 0), kRed));
    viewer->setColor(Color3B(0, 255, 0));  // tinted copy is refreshed too
    // Red times a green tint leaves nothing in any colour channel: opaque black.
    EXPECT_TRUE(near(worldPixel(render(viewer, 2, 2), 0, 0), Color4B(0, 0, 0, 255)));
    rt->clear(1, 1, 1, 1);
    // White under the green tint gives green; black here would mean the tinted copy still held the
    // old red.
    EXPECT_TRUE(near(worldPixel(render(viewer, 2, 2), 0, 0), kGreen));
}

}  // namespace
