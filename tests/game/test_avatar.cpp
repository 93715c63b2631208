// The avatar drawn from the saved outfit and the outfit rules, its face and
// hair animations, and the tiled picture of walls and floors.
#include <gtest/gtest.h>

#include "Data/SaveManage.h"
#include "Entity/Avatar.h"
#include "Entity/ItemList.h"
#include "Hall/AvatarRender.h"
#include "Hall/RepeatSprite.h"
#include "stage/render/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/scene/RenderTexture.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/ImageView.h"
#include "test_hall_support.h"

using namespace stage;

namespace {

// Checks two drawing classes against a live scene. The avatar tests pass ids to setAvatarItem or
// write them to the save, then compare three views of the same outfit: the id fields, the saved
// values and the picture slots. The enum numbers those slots, which are not the AVATAR_CLASS
// values that setAvatarItem takes. The tile tests write a small picture to disk in SetUp, build
// RepeatSprite objects from it, and check sizes, placement and, in one case, the rendered pixels.
enum { DEFAULT = 0, SUIT, COAT, PANTS, HAT, ITEM };

class AvatarTest : public hall_test::HallTestBase {
protected:
    // Adding the new avatar to the scene lets the scene hold it, so the returned pointer stays
    // valid only while it remains there.
    AvatarRender* avatar() {
        AvatarRender* a = AvatarRender::create();
        EXPECT_TRUE(a);
        scene->addChild(a);
        return a;
    }
    // A slot with no picture counts as not shown, so a false result alone does not prove that the
    // picture exists.
    static bool shown(AvatarRender* a, int slot) { return a->getPicture(slot) && a->getPicture(slot)->isVisible(); }
    static std::string picture(AvatarRender* a, int slot) { return a->getPicture(slot)->getRenderFile(); }
    // The id must have a record, because the lookup result is dereferenced unchecked.
    static std::string aniIcon(int id) { return ItemList::getInstance()->getAvatarByID(id)->AniIcon; }
    // The fallback of -1 tells a value never saved from a saved 0, which means nothing is worn.
    static int saved(SAVE_ID id) { return SaveManage::getInstance()->getIntSave(id, -1); }
    // The first record of a class is the one the outfit rules fall back on. The class must not be
    // empty, since front() needs an element.
    static int firstOf(int classId) { return ItemList::getInstance()->getAvatarClass(classId).front()->AvatarID; }
};

TEST_F(AvatarTest, AFreshSaveShowsTheDefaultOutfitShoesAndHat) {
    AvatarRender* a = avatar();
    ASSERT_TRUE(a->getAvatarNode() && a->getFaceNode() && a->getHairNode());
    for (int slot = 0; slot < AvatarRender::kPictureCount; ++slot) ASSERT_TRUE(a->getPicture(slot)) << slot;
    EXPECT_TRUE(shown(a, DEFAULT));
    EXPECT_TRUE(a->getShoePicture()->isVisible());
    EXPECT_FALSE(shown(a, SUIT));
    EXPECT_FALSE(shown(a, COAT));
    EXPECT_FALSE(shown(a, PANTS));
    EXPECT_FALSE(shown(a, ITEM));
    EXPECT_TRUE(shown(a, HAT));
    // The hat slot is filled even with hat id 0: it then shows a default picture, while the item
    // slot stays hidden.
    EXPECT_EQ(picture(a, HAT), AvatarRender::kDefaultHat);
    // The hair is drawn behind the body.
    EXPECT_LT(a->getHairNode()->getLocalZOrder(), a->getAvatarNode()->getLocalZOrder());
    // Redrawing saves the five ids.
    EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_SUITID), 0);
    EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_ITEMID), 0);
}

TEST_F(AvatarTest, ACoatBringsTheFirstPantsAndASuitTakesBothOff) {
    AvatarRender* a = avatar();
    // An explicit id must be kept as given, while the matching pants are picked by the avatar
    // itself.
    const int coat = 13;
    a->setAvatarItem(AVATAR_CLASS_COAT, coat);
    EXPECT_EQ(a->coatId, coat);
    EXPECT_EQ(a->pantsId, firstOf(AVATAR_CLASS_PANTS));
    EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_COATID), coat);
    EXPECT_EQ(saved(SAVE_ID_INT_AVATAR_PANTSID), firstOf(AVATAR_CLASS_PANTS));
    EXPECT_FALSE(shown(a, DEFAULT));
    EXPECT_TRUE(shown(a, COAT));
    EXPECT_EQ(picture(a, COAT), aniIcon(coat));
    EXPECT_TRUE(shown(a, PANTS));
    EXPECT_TRUE(a->getShoePicture()->isVisible());

    // The suit covers the whole body, so coat and pants ids must both drop to 0 and the separate
    // shoe picture must go too.
    a->setAvatarItem(AVATAR_CLASS_SUIT, 3);
    EXPECT_EQ(a->coatId, 0);
    EXPECT_EQ(a->pantsId, 0);
    EXPECT_TRUE(shown(a, SUIT));
    EXPECT_EQ(picture(a, SUIT), aniIcon(3));
    EXPECT_FALSE(shown(a, COAT));
    EXPECT_FALSE(shown(a, PANTS));
    EXPECT_FALSE(a->getShoePicture()->isVisible());

    // Pants without a coat bring the first coat and take the suit off.
    a->setAvatarItem(AVATAR_CLASS_PANTS, 24);
    EXPECT_EQ(a->suitId, 0);
    EXPECT_EQ(a->coatId, firstOf(AVATAR_CLASS_COAT));
    EXPECT_FALSE(shown(a, SUIT));
}

TEST_F(AvatarTest, HatAndItemComeAndGo) {
    AvatarRender* a = avatar();
    a->setAvatarItem(AVATAR_CLASS_HAT, 34);
    EXPECT_EQ(picture(a, HAT), aniIcon(34));
    // Id 0 takes a hat off, which brings back the default picture instead of hiding the slot. For
    // the item below, the same 0 hides the slot.
    a->setAvatarItem(AVATAR_CLASS_HAT, 0);
    EXPECT_EQ(picture(a, HAT), AvatarRender::kDefaultHat);
    a->setAvatarItem(AVATAR_CLASS_ITEM, 43);
    EXPECT_TRUE(shown(a, ITEM));
    EXPECT_EQ(picture(a, ITEM), aniIcon(43));
    a->setAvatarItem(AVATAR_CLASS_ITEM, 0);
    EXPECT_FALSE(shown(a, ITEM));
    // A class that does not exist changes nothing.
    a->setAvatarItem(9, 11);
    EXPECT_EQ(a->coatId, 0);
}

TEST_F(AvatarTest, AnIdWithoutARecordLeavesItsPictureAsItWas) {
    AvatarRender* a = avatar();
    a->setAvatarItem(AVATAR_CLASS_HAT, 34);
    // No record has id 3999. The picture of hat 34 must survive, still visible, rather than turn
    // blank or fall back to the default hat.
    a->setAvatarItem(AVATAR_CLASS_HAT, 3999);
    EXPECT_TRUE(shown(a, HAT));
    EXPECT_EQ(picture(a, HAT), aniIcon(34));
}

TEST_F(AvatarTest, TheSavedOutfitIsReadAgainOnEveryRedraw) {
    AvatarRender* a = avatar();
    // This writes the save behind the avatar's back, so suitId can only become 2 if refreshAvatar
    // reads the save again instead of trusting its own fields.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_AVATAR_SUITID, 2);
    a->refreshAvatar();
    EXPECT_EQ(a->suitId, 2);
    EXPECT_TRUE(shown(a, SUIT));
    EXPECT_EQ(picture(a, SUIT), aniIcon(2));
}

TEST_F(AvatarTest, FaceAndHairStartHalfASecondAfterEnteringAndAgainAfterARemoval) {
    AvatarRender* a = AvatarRender::create();
    // The animation is asked for before the avatar is in the scene, so the request has to be
    // remembered until it enters.
    a->playActorArmAnimation();
    scene->addChild(a);
    auto running = [](Node* n) { return n->getNumberOfRunningActions() > 0; };
    // The two steps bracket the half second: nothing runs at 0.45 s, and both animations run by
    // 0.55 s.
    advance(0.45);
    EXPECT_FALSE(running(a->getFaceNode()));
    EXPECT_FALSE(running(a->getHairNode()));
    advance(0.1);
    EXPECT_TRUE(running(a->getFaceNode()));
    EXPECT_TRUE(running(a->getHairNode()));
    // A removal with cleanup stops both; entering again starts both.
    RefPtr<AvatarRender> keep(a);
    // The keep pointer holds a reference across this call. Without it, losing the parent could
    // free the avatar before it is added again.
    a->removeFromParent();
    EXPECT_FALSE(running(a->getFaceNode()));
    scene->addChild(a);
    advance(0.55);
    EXPECT_TRUE(running(a->getFaceNode()));
    EXPECT_TRUE(running(a->getHairNode()));
    // Exactly one action means the second start did not stack a new animation on an old one.
    EXPECT_EQ(a->getFaceNode()->getNumberOfRunningActions(), 1u);
}

// ---------------------------------------------------------------- tiles

class RepeatSpriteTest : public hall_test::HallTestBase {
protected:
    // A failed save here is fatal, so the test body does not run without its tile.
    void SetUp() override {
        HallTestBase::SetUp();
        // A 64 x 64 tile: red left half, blue right half; the bottom half darker.
        Image* image = Image::create();
        image->initWithSize(64, 64);
        // Each quarter gets its own colour, so one pixel tells which part of the tile was drawn.
        // For example, (0, 0) is red 255, while (40, 50) is blue 128.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image->setPixel(x, y,
                                Color4B(x < 32 ? (y < 32 ? 255 : 128) : 0, 0, x < 32 ? 0 : (y < 32 ? 255 : 128), 255));
        tile = data.str() + "/tile64.png";
        ASSERT_TRUE(image->saveToPNG(tile));
    }
    std::string tile;
};

TEST_F(RepeatSpriteTest, ATileSizedToARectangleRepeatsWithoutSmoothing) {
    RepeatSprite* floor = RepeatSprite::create(tile, REPEAT_DIRECTION_BOTH);
    ASSERT_TRUE(floor);
    // The anchor goes to the corner so that the sprite covers the 960 x 96 target exactly; a
    // centred anchor would push part of it outside.
    floor->setAnchorPoint(Vec2::ZERO);
    floor->setSize(Size(960, 96));
    EXPECT_EQ(floor->getContentSize(), Size(960, 96));
    RenderTexture* rt = RenderTexture::create(960, 96);
    rt->begin();
    rt->draw(floor);
    rt->end();
    RefPtr<Image> shot(rt->newImage(true));
    // The RefPtr took a reference of its own, so this gives back the one that came with newImage
    // and leaves a single owner.
    shot->release();
    // Fifteen tiles across: the colour switches every 32 pixels, sharply.
    for (int t = 0; t < 15; ++t) {
        // Columns 31 and 32 are the last red and the first blue one. For the last tile, t = 14,
        // they are 927 and 928. A smoothed edge would mix the colours and miss 255.
        EXPECT_EQ(shot->getPixel(t * 64 + 31, 10).r, 255) << t;
        EXPECT_EQ(shot->getPixel(t * 64 + 32, 10).b, 255) << t;
    }
    // One and a half tiles up, from the top: top half, bottom half, top half again.
    EXPECT_EQ(shot->getPixel(5, 31).r, 255);
    // The half tile belongs at the bottom edge. Rows 64 to 95 repeat tile rows 0 to 31 and are
    // bright; tiling from the bottom edge up would make row 64 dark, 128 instead of 255.
    EXPECT_EQ(shot->getPixel(5, 32).r, 128);
    EXPECT_EQ(shot->getPixel(5, 63).r, 128);
    EXPECT_EQ(shot->getPixel(5, 64).r, 255);
    EXPECT_EQ(shot->getPixel(5, 95).r, 255);
}

TEST_F(RepeatSpriteTest, SizeOnlyAppliesToBothDirections) {
    RepeatSprite* strip = RepeatSprite::create(tile, REPEAT_DIRECTION_WIDTH);
    ASSERT_TRUE(strip);
    // A strip that repeats in one direction ignores setSize and keeps its 64 x 64 tile. Only
    // setLength stretches it, and only along its own direction.
    strip->setSize(Size(500, 500));
    EXPECT_EQ(strip->getContentSize(), Size(64, 64));
    strip->setLength(300);
    EXPECT_EQ(strip->getContentSize(), Size(300, 64));
    RepeatSprite* column = RepeatSprite::create(tile, REPEAT_DIRECTION_HEIGHT);
    column->setLength(200);
    EXPECT_EQ(column->getContentSize(), Size(64, 200));
}

TEST_F(RepeatSpriteTest, ANewTextureShowsOneTileUntilSizedAgain) {
    RepeatSprite* wall = RepeatSprite::create(tile, REPEAT_DIRECTION_BOTH);
    wall->setSize(Size(960, 390));
    ASSERT_TRUE(wall->setRepeatTexture("imgs/decoration/wall_dots.png"));
    // A new texture drops the old size of 960 x 390, because the base rectangle changes with the
    // picture, here to 128 x 128. The caller has to set the size again.
    EXPECT_EQ(wall->getContentSize(), wall->getBaseRect().size);
    EXPECT_EQ(wall->getBaseRect().size, Size(128, 128));
    wall->setSize(Size(960, 390));
    EXPECT_EQ(wall->getContentSize(), Size(960, 390));
    // A picture that cannot be had changes nothing.
    EXPECT_FALSE(wall->setRepeatTexture("imgs/decoration/no_such_wall.png"));
    EXPECT_EQ(wall->getContentSize(), Size(960, 390));
    // The path shows that the failed load also kept the earlier texture, not just the size.
    EXPECT_NE(wall->getTexture()->getPath().find("wall_dots.png"), std::string::npos);
}

TEST_F(RepeatSpriteTest, AMissingPictureGivesNoSprite) {
    // Callers must check the result of create for null before using it.
    EXPECT_EQ(RepeatSprite::create("imgs/tile/none.png", REPEAT_DIRECTION_BOTH), nullptr);
}

TEST_F(RepeatSpriteTest, PlacedBetweenTwoPointsItSpansAndFollowsTheLine) {
    RepeatSprite* rope = RepeatSprite::create(tile, REPEAT_DIRECTION_WIDTH);
    rope->setBeginPos(Vec2(10, 10));
    rope->setEndPos(Vec2(110, 110));
    // The offset is 100 across and 100 up, so the length is the square root of 20000, about
    // 141.42. The rotation is -45 for this rising line because positive angles turn clockwise.
    EXPECT_NEAR(rope->getContentSize().width, 141.42f, 0.01f);
    EXPECT_EQ(rope->getPosition(), Vec2(10, 10));
    EXPECT_NEAR(rope->getRotation(), -45.0f, 0.001f);
}

}  // namespace
