// Pictures, caches, sprite sheets, frame animations and text.
#include "test_render_util.h"

#include "stage/anim/Animate.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/Texture2D.h"
#include "stage/scene/Label.h"
#include "stage/scene/Sprite.h"

using namespace stage;
using namespace rendertest;

namespace {

// Checks how pictures become sprites and frames: loading and caching of textures, sheets read from
// property lists, frame animation and text layout. Tests write their own files under path() and
// then load them by bare name through shared caches, so a frame or texture left in a cache would
// be visible to later code. Failures are checked through the collected log lines, which must name
// a missing or broken file once, however often it is asked for.
class RenderAssets : public RenderTest {
protected:
    // 6 x 4 sheet. "a": 2 x 2 red at (0,0). "b": a 2 wide, 4 tall picture,
    // green top half and blue bottom half, stored turned clockwise at (2,0)
    // as 4 wide x 2 tall. Everything else white.
    void writeSheet(const std::string& plistName, int format, const std::string& metaTexture = "sheet.png") {
        std::vector<Color4B> px(24, kWhite);
        // Returns a reference into px, row 0 at the top, so the loops below can assign pixels by
        // sheet position.
        auto at = [&](int x, int y) -> Color4B& { return px[static_cast<size_t>(y * 6 + x)]; };
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) at(x, y) = kRed;
        // Turned clockwise: the picture's top edge becomes the stored right edge.
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 6; ++x) at(x, y) = x >= 4 ? kGreen : kBlue;
        writePng(path("sheet.png"), 6, 4, px);
        std::string frames;
        // Both formats describe the same two pictures under different keys. The size of b.png is
        // given upright, {2,4}, although it occupies 4 x 2 in the sheet because it is turned.
        if (format == 2) {
            frames = R"(<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>
                <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
                <key>sourceSize</key><string>{2,2}</string></dict>
              <key>b.png</key><dict><key>frame</key><string>{{2,0},{2,4}}</string>
                <key>offset</key><string>{0,0}</string><key>rotated</key><true/>
                <key>sourceSize</key><string>{2,4}</string></dict>)";
        } else {
            // Only here is a.png trimmed: a 2 x 2 rest of a 4 x 4 original, with an offset that
            // counts y upwards, and a second name.
            frames = R"(<key>a.png</key><dict><key>textureRect</key><string>{{0,0},{2,2}}</string>
                <key>spriteOffset</key><string>{1,-1}</string><key>textureRotated</key><false/>
                <key>spriteSourceSize</key><string>{4,4}</string>
                <key>aliases</key><array><string>alias_a</string></array></dict>
              <key>b.png</key><dict><key>textureRect</key><string>{{2,0},{2,4}}</string>
                <key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><true/>
                <key>spriteSourceSize</key><string>{2,4}</string></dict>)";
        }
        // An empty metaTexture leaves the key out altogether, which makes the loader work out the
        // picture's name from the plist's own.
        std::string meta =
            "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) + "</integer>" +
            (metaTexture.empty() ? "" : "<key>textureFileName</key><string>" + metaTexture + "</string>") + "</dict>";
        writeText(path(plistName), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" +
                                       frames + "</dict>" + meta + "</dict></plist>");
    }
};

TEST_F(RenderAssets, SpriteFramesFromPlistFormats) {
    for (int format : {2, 3}) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        writeSheet("sheet.plist", format);
        cache->addSpriteFramesWithFile("sheet.plist");
        ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
        SpriteFrame* a = cache->getSpriteFrameByName("a.png");
        SpriteFrame* b = cache->getSpriteFrameByName("b.png");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
        EXPECT_EQ(a->getRect(), Rect(0, 0, 2, 2));
        EXPECT_TRUE(b->isRotated());
        EXPECT_NE(a->getTexture(), nullptr);

        // The turned frame draws upright: green on top, blue below.
        Sprite* sb = Sprite::createWithSpriteFrameName("b.png");
        ASSERT_TRUE(sb->hasPicture());
        // The size is that of the upright picture, not the 4 x 2 area stored in the sheet.
        EXPECT_EQ(sb->getContentSize(), Size(2, 4));
        sb->setTextureFilter(TextureFilter::NEAREST);
        sb->setAnchorPoint(Vec2(0, 0));
        auto img = render(sb, 2, 4);
        EXPECT_TRUE(near(worldPixel(img, 0, 3), kGreen)) << str(worldPixel(img, 0, 3));
        EXPECT_TRUE(near(worldPixel(img, 1, 2), kGreen));
        EXPECT_TRUE(near(worldPixel(img, 0, 0), kBlue)) << str(worldPixel(img, 0, 0));
        EXPECT_TRUE(near(worldPixel(img, 1, 1), kBlue));

        if (format == 3) {
            // Trimmed: 2 x 2 inside a 4 x 4 original, moved right 1 and down 1.
            EXPECT_EQ(cache->getSpriteFrameByName("alias_a"), a);
            // The sprite takes the untrimmed size. The offset moves the piece's centre from (2, 2)
            // to (2 + 1, 2 - 1) = (3, 1), so its four pixels fill x 2 to 3 and y 0 to 1, and the
            // rest stays clear.
            Sprite* sa = Sprite::createWithSpriteFrame(a);
            EXPECT_EQ(sa->getContentSize(), Size(4, 4));
            sa->setAnchorPoint(Vec2(0, 0));
            auto ia = render(sa, 4, 4);
            EXPECT_EQ(countAlpha(ia, false), 4);
            EXPECT_TRUE(near(worldPixel(ia, 2, 0), kRed));
            EXPECT_TRUE(near(worldPixel(ia, 3, 1), kRed));
        }

        cache->removeSpriteFramesFromFile("sheet.plist");
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
        EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    }
}

TEST_F(RenderAssets, SheetTextureDefaultsToThePlistNameWithPng) {
    // The sheet picture is always written as sheet.png, so the plist has to be called sheet.plist
    // for the derived name to match.
    writeSheet("sheet.plist", 2, "");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    SpriteFrame* a = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->getTexture(), nullptr);
}

TEST_F(RenderAssets, RemovingASheetKeepsFramesReplacedSince) {
    writeSheet("sheet.plist", 2);
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheet.plist");
    SpriteFrame* mine = SpriteFrame::create("sheet.png", Rect(0, 0, 1, 1));
    // Puts another frame under a name the sheet also loaded. Removing the sheet must not go by the
    // name alone, or this frame would be dropped along with the sheet's own.
    cache->addSpriteFrame(mine, "a.png");
    cache->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), mine);
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
}

TEST_F(RenderAssets, BadSheetsLogOnceAndAddNothing) {
    struct Case {
        const char* name;
        const char* text;
        const char* logged;
    };
    // The three cases fail at different stages: no file (a null text means none is written), text
    // that does not parse, and a parsed list without frames.
    const Case cases[] = {
        {"missing.plist", nullptr, "not found"},
        {"broken.plist", "<plist><dict><key>frames</key><dict>", "not a property list"},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames"},
    };
    for (const Case& c : cases) {
        // Cleared per case so that the total of one line below also rules out extra messages.
        loggedLines().clear();
        if (c.text) writeText(path(c.name), c.text);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.name);
        EXPECT_EQ(countLogged(c.logged), 1) << c.name;
        EXPECT_EQ(loggedLines().size(), 1u) << c.name;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(c.name));
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    }
}

TEST_F(RenderAssets, MissingPictureGivesPlaceholderAndOneLogLine) {
    Sprite* a = Sprite::create("imgs/none.png");
    Sprite* b = Sprite::create("imgs/none.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->hasPicture());
    EXPECT_EQ(a->getContentSize(), Size::ZERO);
    EXPECT_EQ(countLogged("imgs/none.png"), 1);
    EXPECT_EQ(loggedLines().size(), 1u);
    // Nothing to draw at size 0; a placeholder box once sized.
    a->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(countAlpha(render(a, 20, 10), false), 0);
    a->setContentSize(Size(20, 10));
    // The box is 20 x 10 = 200 pixels; asking for more than 150 leaves the look of the placeholder
    // open but rejects a thin outline.
    EXPECT_GT(countAlpha(render(a, 20, 10), false), 150);
    // An unknown frame name is a placeholder too, logged once.
    Sprite* c = Sprite::createWithSpriteFrameName("ghost.png");
    Sprite::createWithSpriteFrameName("ghost.png");
    EXPECT_FALSE(c->hasPicture());
    EXPECT_EQ(countLogged("ghost.png"), 1);
}

TEST_F(RenderAssets, PictureAppearingLaterLoads) {
    // A failed load may be remembered for logging but not as a final answer: the next create has
    // to look for the file again.
    EXPECT_FALSE(Sprite::create("late.png")->hasPicture());
    writePng(path("late.png"), 1, 1, {kRed});
    EXPECT_TRUE(Sprite::create("late.png")->hasPicture());
}

TEST_F(RenderAssets, CorruptPictureIsLoggedNotCrashed) {
    // The text begins with the PNG signature, so a check of the first bytes accepts it and the
    // failure comes only when the rest is decoded.
    writeText(path("bad.png"), "\x89PNG\r\n\x1a\n garbage");
    Image img;
    EXPECT_FALSE(img.initWithImageFile("bad.png"));
    EXPECT_TRUE(img.isEmpty());
    EXPECT_EQ(img.getPixel(0, 0), kClear);
    // Drops what the direct load above logged, so the count covers only the two sprites.
    loggedLines().clear();
    Sprite* s = Sprite::create("bad.png");
    Sprite::create("bad.png");
    EXPECT_FALSE(s->hasPicture());
    EXPECT_EQ(countLogged("bad.png"), 1);
}

TEST_F(RenderAssets, ImagePixelAccessOutOfRangeIsTransparent) {
    Image img;
    ASSERT_TRUE(img.initWithSize(2, 2));
    img.setPixel(1, 0, kRed);
    img.setPixel(5, 5, kRed);  // ignored
    EXPECT_EQ(img.getPixel(1, 0), kRed);
    // The first element spells out std::pair so that the plain braces after it convert to the same
    // type. The points step over one border at a time, then far over both.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1000000, 1000000}})
        EXPECT_EQ(img.getPixel(x, y), kClear);
}

TEST_F(RenderAssets, TextureCacheSharesAndRemovesUnused) {
    writePng(path("one.png"), 2, 2, std::vector<Color4B>(4, kRed));
    writePng(path("two.png"), 2, 2, std::vector<Color4B>(4, kBlue));
    auto* cache = TextureCache::getInstance();
    Texture2D* one = cache->addImage("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(cache->addImage("one.png"), one);
    EXPECT_EQ(cache->getTextureForKey("one.png"), one);
    EXPECT_EQ(one->getContentSize(), Size(2, 2));
    EXPECT_EQ(one->getPixelsWide(), 2);
    EXPECT_EQ(one->getPixel(0, 0), kRed);
    // The RefPtr keeps the sprite, and through it the texture, in use. one.png is held by the
    // cache alone, so the cleanup below drops it and the pointer one must not be used after that.
    RefPtr<Sprite> user = Sprite::create("two.png");
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("one.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("two.png"), nullptr);
    cache->removeTexture(cache->getTextureForKey("two.png"));
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_TRUE(user->hasPicture());  // the sprite still holds its texture
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(countLogged("missing.png"), 1);
}

TEST_F(RenderAssets, AnimateSwitchesFramesOnTheVirtualClock) {
    writePng(path("f.png"), 3, 1, {kRed, kGreen, kBlue});
    std::vector<SpriteFrame*> list;
    // Frame i starts at x = i, so the origin of the texture rectangle read by shown() tells which
    // frame is up.
    for (int i = 0; i < 3; ++i) list.push_back(SpriteFrame::create("f.png", Rect(static_cast<float>(i), 0, 1, 1)));
    Animation* anim = Animation::createWithSpriteFrames(list, 0.1f, 2);
    AnimationCache::getInstance()->addAnimation(anim, "walk");
    ASSERT_EQ(AnimationCache::getInstance()->getAnimation("walk"), anim);
    // One pass of 3 * 0.1 s; the loop count of 2 is not included.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);

    Sprite* s = Sprite::create("f.png");
    scene->addChild(s);
    SpriteFrame* original = s->getSpriteFrame();
    // Takes effect although the animation is already cached, because the cache hands back the same
    // object.
    anim->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(AnimationCache::getInstance()->getAnimation("walk")));
    auto shown = [&] { return s->getTextureRect().origin.x; };
    // A tick is 1/60 s. The later checks fall one tick past a 0.1 s border, at 7/60, 13/60 and
    // 19/60, so rounding cannot put them in the wrong frame; 49/60 is well past the full 0.6 s.
    frames(1);
    EXPECT_EQ(shown(), 0);
    frames(6);  // 0.1166 s: second frame
    EXPECT_EQ(shown(), 1);
    frames(6);  // 0.2166 s: third
    EXPECT_EQ(shown(), 2);
    frames(6);  // 0.3166 s: second loop, first frame
    EXPECT_EQ(shown(), 0);
    frames(30);  // done: the original frame is back
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(s->isFrameDisplayed(original));
    EXPECT_EQ(s->getContentSize(), Size(3, 1));

    AnimationCache::getInstance()->removeAnimation("walk");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(RenderAssets, LabelMeasuresWithFallbackFont) {
    Label* l = Label::createWithTTF("Hello pizza", "fonts/not_there.ttf", 24);
    ASSERT_NE(l, nullptr);
    EXPECT_GT(l->getContentSize().width, 40);
    EXPECT_GT(l->getContentSize().height, 20);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(countLogged("fonts/not_there.ttf"), 1);
    Label::createWithTTF("again", "fonts/not_there.ttf", 24);
    EXPECT_EQ(countLogged("fonts/not_there.ttf"), 1);

    const float oneLine = l->getContentSize().height;
    l->setString("Hello pizza Hello pizza Hello pizza");
    // Height 0 leaves the height free, so it grows with the wrapped lines; with both values set,
    // the size is the box itself.
    l->setDimensions(100, 0);
    EXPECT_GT(l->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 100);
    EXPECT_NEAR(l->getContentSize().height, oneLine * static_cast<float>(l->getStringNumLines()), 0.5);
    l->setDimensions(120, 80);
    EXPECT_EQ(l->getContentSize(), Size(120, 80));
    l->setString("");
    // The fixed box has to go too, or the empty label would still measure 120 x 80.
    l->setDimensions(0, 0);
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
}

TEST_F(RenderAssets, LabelDrawsColouredTextWithOutline) {
    Label* l = Label::createWithSystemFont("WWW", "Arial", 30);
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->setAnchorPoint(Vec2(0, 0));
    const Size s = l->getContentSize();
    // Measured once, before the outline, so that the three renders share one canvas and their
    // pixel counts can be compared.
    const int w = static_cast<int>(s.width) + 4, h = static_cast<int>(s.height) + 4;
    auto plain = render(l, w, h);
    // Counts nearly pure red only, so the soft edges of the letters are left out.
    int red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) red += near(plain->getPixel(x, y), Color4B(255, 0, 0, 255), 10);
    EXPECT_GT(red, 50);
    l->enableOutline(Color4B(0, 0, 255, 255), 3);
    auto outlined = render(l, w, h);
    EXPECT_GT(countAlpha(outlined, false), countAlpha(plain, false));
    l->disableEffect();
    EXPECT_EQ(countAlpha(render(l, w, h), false), countAlpha(plain, false));
}

TEST_F(RenderAssets, LabelBreaksWithoutSpaces) {
    Label* l = Label::createWithTTF("abcdefghijklmnopqrstuvwxyz", "", 20, Size(60, 0));
    EXPECT_GT(l->getStringNumLines(), 1);  // a long word breaks between characters
    for (const auto& line : l->getLayout().getLines()) EXPECT_LE(line.width, 60.5f);
    l->setLineBreakWithoutSpace(true);
    EXPECT_GT(l->getStringNumLines(), 1);
    // Invalid UTF-8 is drawn as '?' rather than refused.
    l->setString("ok \xff\xfe end");
    // The bytes 0xFF and 0xFE never occur in valid UTF-8; the text must still be laid out rather
    // than come out empty.
    EXPECT_GT(l->getContentSize().height, 0);
}

}  // namespace
