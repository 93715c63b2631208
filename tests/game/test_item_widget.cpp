// The item widget and its factory on small fixture rows (tests/fixtures/item):
// each trigger kind, gestures, collisions, going home and flying off, the
// ingredient particles, and rows that cannot work.
#include <string>
#include <vector>

#include "Entity/ItemList.h"
#include "GUI/CTouchManager.h"
#include "GUI/Item/IngredientWidget.h"
#include "GUI/Item/ItemFactory.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "test_form_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Fixture for the item tests. SetUp loads a layout and keeps pointers to the image and the two
// targets; build() puts an item on that image and wires its callbacks to append names to `calls`,
// which the tests then compare by order or by count. Touches are queued and then given a frame to
// arrive, and clips and flights move on through frames() and advance(), so a check placed before
// enough time has run sees the earlier state.
class ItemTest : public forms_test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The small fixture rows stand ahead of the real resources, so a row file found in both
        // places should come from the fixtures, while res supplies what the fixtures lack.
        FileUtils::getInstance()->setSearchPaths(
            {std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/item", std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        // The lists and the JSON cache are dropped after the search paths change and before the
        // layout or an item is made. An instance kept from earlier would go on serving the rows it
        // had already read.
        ItemList::destroyInstance();
        AniList::destroyInstance();
        JsonReader::getInstance()->clear();
        root = ui::LayoutReader::createNode("ui/UI_ItemTest.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        image = dynamic_cast<ui::ImageView*>(widget(root, "Img_Item"));
        target = widget(root, "Panel_Target");
        far = widget(root, "Panel_Far");
        ASSERT_NE(image, nullptr);
    }
    void TearDown() override {
        // Drops the fixture rows, so that a later suite reads its own data instead of these.
        ItemList::destroyInstance();
        FormTest::TearDown();
    }

    // Builds the item and records every callback by name.
    ItemWidget* build(int itemId, int type = EGameItemType_Normal, int uses = 1) {
        ItemWidget* item = ItemFactory::getInstance()->create(image, type, itemId);
        // When the factory refuses, the test gets null before any callback or target is set, which
        // is why callers assert on the result first.
        if (!item) return nullptr;
        // The lambdas write into this fixture, so order across different callbacks is kept in one
        // list. A test may replace one after build(), as the fly-off test does; that name then no
        // longer appears in `calls`.
        item->touchCallback = [this](ItemWidget*) { calls.push_back("touch"); };
        item->triggerCallback = [this](ItemWidget*) { calls.push_back("trigger"); };
        item->finishTriggerCallback = [this](ItemWidget*) { calls.push_back("finish"); };
        item->releaseCallback = [this](ItemWidget*) { calls.push_back("release"); };
        item->hitCallback = [this](ItemWidget*) { calls.push_back("hit"); };
        item->hitBeganCallback = [this](ItemWidget*) { calls.push_back("hitBegan"); };
        item->hitEndCallback = [this](ItemWidget*) { calls.push_back("hitEnd"); };
        // The target's tag is the number of uses it still accepts, and each use takes one off. It
        // is set on each build, so a target spent by an earlier item in the same test is refilled.
        target->setTag(uses);
        item->setTargetWidget(target);
        return item;
    }
    int count(const std::string& name) const {
        int n = 0;
        // Adds 1 for each entry equal to the whole name, so count("hit") leaves out "hitBegan" and
        // "hitEnd".
        for (const std::string& c : calls) n += c == name;
        return n;
    }

    void down(Vec2 p) { touch(TouchPhase::Began, p); }
    void move(Vec2 p) { touch(TouchPhase::Moved, p); }
    void up(Vec2 p) { touch(TouchPhase::Ended, p); }
    // Every phase uses finger 1, so Began, Moved and Ended belong to one touch. The frame
    // afterwards delivers the queued event, so each call also moves game time on by one frame.
    void touch(TouchPhase phase, Vec2 p) {
        dispatcher()->queueTouch(phase, 1, p);
        frames(1);
    }
    // Drags the item from its place onto the target.
    void dragOntoTarget() {
        // The finger is not lifted here. Kinds that react to the target end the drag themselves on
        // contact, so callers go straight on to timing or tapping without an up().
        down(centreOf(image));
        move(centreOf(image) + Vec2(20, 0));
        move(centreOf(target));
    }
    // A short tap on the item where it stands, then the double-tap wait.
    void tapItem() {
        tapAt(centreOf(image));
        // A single tap is not settled until a second one can no longer arrive, so checking before
        // this wait would miss the use. Clips also run on during the wait.
        advance(CTouchManager::kDoubleTapSeconds + 0.05);
    }
    // A held stroke across the item.
    void strokeItem() {
        // The centre is read once, before the finger goes down, so the stroke stays straight even
        // if the image moves or scales under it.
        const Vec2 c = centreOf(image);
        down(c);
        // Eight steps of (12, 6) end at (96, 48) after at least 0.32 s, which makes the touch too
        // long and too far to pass for a tap.
        for (int i = 1; i <= 8; ++i) {
            advance(0.04);
            move(c + Vec2(i * 12.0f, i * 6.0f));
        }
        up(c + Vec2(100, 50));
    }
    // Runs frames until the current clip stops, and returns at once if none is playing. The limit
    // of 600 frames keeps a looping clip from hanging the test. Where one clip starts another,
    // tests call this twice, since the first call may return between the two.
    void waitForClip(ItemWidget* item) {
        for (int i = 0; i < 600 && item->getTimeline()->isPlaying(); ++i) frames(1);
    }
    // Looks at Debug entries alone; a message logged at another level does not count.
    static bool has(const services_test::LogCapture& log, const std::string& text) {
        return log.count(LogLevel::Debug, text) > 0;
    }
    // A fresh layout image for the next item of a test.
    void freshImage() {
        // Running actions are stopped first, or a flight home from the last item could move the
        // image again after the reset. Removing the children takes the previous ItemWidget off the
        // image, so its pointer must not be used afterwards. Opacity and touch are left as they
        // are, because creating the next item sets them; the target's scale is not restored
        // either.
        image->stopAllActions();
        image->removeAllChildren();
        image->setPosition(Vec2(200, 300));
        image->setScale(1.0f);
        image->setVisible(true);
        image->setLocalZOrder(0);
        calls.clear();
    }
    int particlesOn(Node* node) const {
        int n = 0;
        // Counts direct children of the node, not particles nested deeper.
        for (Node* child : node->getChildren()) n += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return n;
    }

    Node* root = nullptr;
    ui::ImageView* image = nullptr;
    Widget* target = nullptr;
    Widget* far = nullptr;
    // Callback names in the order they fired since the test began or since freshImage().
    std::vector<std::string> calls;
};

TEST_F(ItemTest, BuildsOnTheLayoutImageAsAnInvisibleTouchArea) {
    ItemWidget* item = build(2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), image);
    // The image is transparent but still takes touches. Cascading has to be off, or its zero
    // opacity would pass down to the item drawn inside it.
    EXPECT_EQ(image->getOpacity(), 0);
    EXPECT_FALSE(image->isCascadeOpacityEnabled());
    EXPECT_TRUE(image->isTouchEnabled());
    EXPECT_EQ(item->getDefaultPosition(), Vec2(200, 300));
    EXPECT_FLOAT_EQ(item->getTouchScale(), 1.2f);
    ASSERT_NE(item->getRender(), nullptr);
    EXPECT_EQ(item->getRender()->getPosition(), Vec2(50, 50));
    ASSERT_NE(item->getTimeline(), nullptr);
    EXPECT_TRUE(item->getTimeline()->isPlaying());
    EXPECT_TRUE(item->getTimeline()->isLoop());  // "aniStand"
    ASSERT_NE(item->getTipsNode(), nullptr);
    EXPECT_FALSE(item->getTipsNode()->isVisible());
    EXPECT_EQ(item->getTipsNode()->getPosition(), Vec2(30, 30));  // "Img_Dot_Tips"
    ASSERT_NE(item->getTouchManager(), nullptr);
    // Gestures are not heard while the item stands at home; listening starts once it has flown
    // onto a target.
    EXPECT_FALSE(item->getTouchManager()->isListening());
}

TEST_F(ItemTest, RubbingKindUsesTheTargetOncePerMoveUntilItsTagIsSpent) {
    ItemWidget* item = build(1, EGameItemType_Normal, 3);
    ASSERT_NE(item, nullptr);
    down(centreOf(image));
    EXPECT_EQ(calls, std::vector<std::string>{"touch"});
    EXPECT_TRUE(item->isTouched());
    EXPECT_FLOAT_EQ(image->getScale(), 1.2f);
    const Vec2 over = centreOf(target);
    // Four moves over a target with three uses: the tag goes 3, 2, 1, 0 and the fourth move finds
    // nothing left. The one-unit shift makes each a real change of position.
    for (int i = 0; i < 4; ++i) move(over + Vec2(i, 0));
    EXPECT_EQ(count("trigger"), 3);
    EXPECT_EQ(target->getTag(), 0);
    // Held with kind 1: "aniTouch" gave way to the looping "aniDraging".
    advance(0.2);
    EXPECT_TRUE(item->getTimeline()->isLoop());
    // The start frame tells which clip is running; the loop flag alone would also fit the standing
    // clip.
    EXPECT_EQ(item->getTimeline()->getStartFrame(), 36);
}

TEST_F(ItemTest, TapKindFliesOnAndTakesOneTapPerUseAfterEachClip) {
    ItemWidget* item = build(2, EGameItemType_Normal, 2);
    ASSERT_NE(item, nullptr);
    dragOntoTarget();
    EXPECT_FALSE(image->isTouchEnabled());  // the drag ended at the fly-on
    // Released at the target's centre: the fly-on itself is short.
    advance(0.05);
    EXPECT_NEAR(image->getPositionX(), 600, 0.5);
    EXPECT_TRUE(item->getTouchManager()->isListening());
    ASSERT_TRUE(item->getTimeline()->isPlaying());  // "aniTrigger"
    tapItem();                                      // too early: nothing
    EXPECT_EQ(count("hitBegan"), 0);
    waitForClip(item);
    EXPECT_TRUE(item->getTipsNode()->isVisible());

    tapItem();
    EXPECT_EQ(count("hitBegan"), 1);
    // Two uses were left when this tap began, so input is not locked yet, although a gesture is
    // under way until the clip ends.
    EXPECT_FALSE(item->isGestureLocked());
    EXPECT_TRUE(item->isGesturing());
    waitForClip(item);  // "aniHit"
    EXPECT_EQ(count("hit"), 1);
    EXPECT_EQ(count("hitEnd"), 1);
    EXPECT_FALSE(item->isGesturing());
    EXPECT_TRUE(item->getTipsNode()->isVisible());
    EXPECT_EQ(target->getTag(), 1);
    waitForClip(item);  // "aniTriggerStand"

    tapItem();
    EXPECT_TRUE(item->isGestureLocked());  // the last use locks at its start
    waitForClip(item);
    EXPECT_EQ(count("hit"), 2);
    EXPECT_EQ(count("finish"), 1);
    EXPECT_EQ(target->getTag(), 0);
    EXPECT_FALSE(item->getTouchManager()->isListening());
    EXPECT_FALSE(item->getTipsNode()->isVisible());
    // Leaves ample time for the flight home, so the position can be compared exactly.
    advance(2.0);
    EXPECT_EQ(image->getPosition(), Vec2(200, 300));  // home

    // A tap on the spent item at home must not start a third use.
    tapItem();
    waitForClip(item);
    EXPECT_EQ(count("hit"), 2);
    // Hit order inside one use.
    const std::vector<std::string> firstUse(calls.begin(), calls.begin() + 4);
    // One "touch" from the drag and then the use itself: neither the early tap nor the tap that
    // counted added a "touch" of its own.
    EXPECT_EQ(firstUse, (std::vector<std::string>{"touch", "hitBegan", "hit", "hitEnd"}));
}

TEST_F(ItemTest, GestureKindChoosesWhatInputUsesTheItem) {
    struct Case {
        int itemId;
        bool tapUses;
        bool strokeUses;
    };
    for (const Case c : {Case{2, true, false}, Case{3, false, true}, Case{4, false, false}}) {
        SCOPED_TRACE(c.itemId);
        freshImage();
        // Five uses, so neither the tap nor the stroke can be the last one and lock the item
        // before both have been tried.
        ItemWidget* item = build(c.itemId, EGameItemType_Normal, 5);
        ASSERT_NE(item, nullptr);
        dragOntoTarget();
        advance(0.6);
        waitForClip(item);
        tapItem();
        EXPECT_EQ(count("hitBegan"), c.tapUses ? 1 : 0);
        // The first wait covers the hit clip and the second the clip that follows it. For kinds
        // that ignored the tap, nothing new has started.
        waitForClip(item);
        waitForClip(item);
        // Taken after the tap, so the difference below measures the stroke alone.
        const int before = count("hitBegan");
        strokeItem();
        EXPECT_EQ(count("hitBegan") - before, c.strokeUses ? 1 : 0);
        waitForClip(item);
        waitForClip(item);
    }
}

TEST_F(ItemTest, ReleasedAwayFromTargetsGoesHomeAtItsSpeedAndSnapsBack) {
    ItemWidget* item = build(2);
    ASSERT_NE(item, nullptr);
    item->touchZOrder = 7;
    down(centreOf(image));
    EXPECT_EQ(image->getLocalZOrder(), 7);
    move(Vec2(200, 500));
    up(Vec2(200, 500));
    EXPECT_EQ(calls, (std::vector<std::string>{"touch", "release"}));
    // 200 units at 1000 per second: half-way after 0.1 s.
    advance(0.1);
    EXPECT_NEAR(image->getPositionY(), 400, 20);
    // The flight takes 200 / 1000 = 0.2 s, of which 0.1 s has passed. The rest is added here, then
    // the scale-back, then a small margin.
    advance(0.1 + ItemWidget::kScaleTime + 0.05);
    EXPECT_EQ(image->getPosition(), Vec2(200, 300));
    EXPECT_EQ(image->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(image->getScale(), 1.0f);
    EXPECT_FALSE(item->isTouched());
}

TEST_F(ItemTest, AUsedUpItemFliesOffWhenTheFormAsksAndStaysHidden) {
    ItemWidget* item = build(2);
    ASSERT_NE(item, nullptr);
    // The form's answer is given inside the finish callback, in time for the item to choose
    // between flying home and flying off.
    item->finishTriggerCallback = [](ItemWidget* w) { w->flyOffOnRestore = true; };
    dragOntoTarget();
    advance(0.6);
    waitForClip(item);
    tapItem();
    waitForClip(item);
    advance(2.0);
    EXPECT_FLOAT_EQ(image->getPositionX(), -960);
    EXPECT_FALSE(image->isVisible());
    EXPECT_FALSE(image->isTouchEnabled());
}

TEST_F(ItemTest, InstantTriggerFiresBothCallbacksGoesHomeAndLocksForASecond) {
    ItemWidget* item = build(5);
    ASSERT_NE(item, nullptr);
    dragOntoTarget();
    EXPECT_EQ(calls, (std::vector<std::string>{"touch", "trigger", "finish"}));
    EXPECT_FALSE(image->isTouchEnabled());
    // Still locked after 0.5 s and open again after 0.5 + 0.6 = 1.1 s, which brackets the
    // one-second lock.
    advance(0.5);
    EXPECT_FALSE(image->isTouchEnabled());
    advance(0.6);
    EXPECT_TRUE(image->isTouchEnabled());
    EXPECT_EQ(image->getPosition(), Vec2(200, 300));
}

TEST_F(ItemTest, FlyInVanishesIntoTheTargetItTouched) {
    ItemWidget* item = build(6);
    ASSERT_NE(item, nullptr);
    // Two targets: the one touched decides where the item lands and its scale.
    target->setScale(0.5f);
    // build() gives uses to `target` alone, so this second target needs its own tag to accept
    // anything.
    far->setTag(1);
    far->setScale(1.5f);
    // Drops the target set by build(), so that the indices follow the calls below: `far` is 0 and
    // `target` is 1.
    item->clearTargets();
    item->setTargetWidget(far);
    item->setTargetWidget(target);
    dragOntoTarget();
    EXPECT_EQ(item->getCollideIndex(), 1);
    EXPECT_FALSE(image->isTouchEnabled());
    advance(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"touch", "trigger", "finish"}));
    EXPECT_NEAR(image->getPositionX(), 600, 0.5);
    EXPECT_NEAR(image->getPositionY(), 300, 0.5);
    // 0.5 is the scale of the touched target; landing by the other one would give 1.5.
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.5f);
    EXPECT_FALSE(image->isVisible());
}

TEST_F(ItemTest, AnchorCollisionNeedsTheItemsPositionInsideTheTarget) {
    // Boxes that overlap by 30 units, the item's anchor outside the target.
    const Vec2 edge = Vec2(600 - 75 - 20, 300);
    // The target's left edge is at 600 - 75 = 525 and the item is held at 505. Item 6 goes by
    // overlapping boxes and collides with index 0; item 7 needs its position inside and keeps -1.
    for (int itemId : {6, 7}) {
        SCOPED_TRACE(itemId);
        freshImage();
        ItemWidget* item = build(itemId);
        ASSERT_NE(item, nullptr);
        down(centreOf(image));
        move(edge);
        // A collision starts the fly-in, which ends the drag.
        EXPECT_EQ(image->isTouchEnabled(), itemId == 7);
        EXPECT_EQ(item->getCollideIndex(), itemId == 6 ? 0 : -1);
        up(edge);
        advance(1.0);
    }
}

TEST_F(ItemTest, HeldSoundLoopsWhileHeldAndStopsAtRelease) {
    ItemWidget* item = build(10);
    ASSERT_NE(item, nullptr);
    down(centreOf(image));
    EXPECT_EQ(effectCount(57), 1);
    EXPECT_TRUE(SoundManage::getInstance()->isRememberedLoop());
    up(centreOf(image));
    // A handle of 0 means no loop is remembered, so nothing is left playing after the release.
    EXPECT_EQ(SoundManage::getInstance()->getRememberedHandle(), 0u);

    // A held-sound row with one sound id: no sound, and the item still works.
    freshImage();
    // Clears the sound played for item 10; otherwise the count of 0 for the next item could not
    // hold.
    audio()->clearCalls();
    ItemWidget* quiet = build(14);
    ASSERT_NE(quiet, nullptr);
    down(centreOf(image));
    move(Vec2(200, 450));
    up(Vec2(200, 450));
    EXPECT_EQ(effectCount(57), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"touch", "release"}));
    advance(1.0);
    EXPECT_EQ(image->getPosition(), Vec2(200, 300));
}

TEST_F(ItemTest, APictureItemWithoutPicturesShowsACopyOfItsLayoutImage) {
    ItemWidget* item = build(11);
    ASSERT_NE(item, nullptr);
    auto* picture = dynamic_cast<ui::ImageView*>(item->getRender());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getRenderFile(), image->getRenderFile());
    // The copy is opaque because the layout image itself is transparent, and it takes no touch so
    // that presses still reach the image below it.
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_FALSE(picture->isTouchEnabled());
    EXPECT_EQ(picture->getPosition(), Vec2(50, 50));
}

TEST_F(ItemTest, RowsThatCannotWorkAreLoggedAndNeverLeaveTheItemStuck) {
    // Opened before the first build, so that messages from creating an item as well as from using
    // it are caught. It spans all the rows, which are told apart by their number in the text.
    services_test::LogCapture log;
    {
        // No "aniHit": the tap uses the item at once and it finishes.
        ItemWidget* item = build(8);
        ASSERT_NE(item, nullptr);
        dragOntoTarget();
        advance(0.6);
        waitForClip(item);
        tapItem();
        // With no clip to wait for, the whole use runs within the tap, and "finish" follows since
        // the target had a single use.
        EXPECT_EQ(calls, (std::vector<std::string>{"touch", "hitBegan", "hit", "hitEnd", "finish"}));
        EXPECT_FALSE(item->isGesturing());
        EXPECT_TRUE(has(log, "row 8"));
    }
    freshImage();
    {
        // "aniHit" without "OnHit": the use happens at the clip's end.
        ItemWidget* item = build(9);
        ASSERT_NE(item, nullptr);
        dragOntoTarget();
        advance(0.6);
        waitForClip(item);
        tapItem();
        waitForClip(item);
        EXPECT_EQ(count("hit"), 1);
        EXPECT_EQ(count("finish"), 1);
        EXPECT_TRUE(has(log, "row 9"));
    }
    freshImage();
    {
        // No Ani record, and no row at all: a picture that takes no touch.
        for (int itemId : {13, 77}) {
            ItemWidget* item = build(itemId);
            ASSERT_NE(item, nullptr);
            EXPECT_NE(item->getRender(), nullptr);
            EXPECT_FALSE(image->isTouchEnabled());
            EXPECT_TRUE(has(log, "row " + std::to_string(itemId)));
            // Inside the loop, so the second row starts from a clean image and not from the first
            // row's picture.
            freshImage();
        }
    }
}

TEST_F(ItemTest, FactoryPicksTheClassForTheTypeAndRefusesOthers) {
    struct Case {
        int type;
        IngredientWidget::Effect effect;
        const char* file;
    };
    const Case cases[] = {
        {11, IngredientWidget::Effect::STREAM, "particle/effect_mianfen.plist"},
        {12, IngredientWidget::Effect::NONE, nullptr},
        {15, IngredientWidget::Effect::STREAM, "particle/effect_you.plist"},
        {17, IngredientWidget::Effect::BURST, "particle/effect_heihujiao.plist"},
        {19, IngredientWidget::Effect::BURST, "particle/effect_yan.plist"},
        {20, IngredientWidget::Effect::STREAM, "particle/effect_zhishi.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The test owns what construct() returns; adopt() takes over that reference without adding
        // one, so the object is released at the end of each pass.
        RefPtr<ItemWidget> made = RefPtr<ItemWidget>::adopt(ItemFactory::construct(c.type));
        auto* ingredient = dynamic_cast<IngredientWidget*>(made.get());
        ASSERT_NE(ingredient, nullptr);
        EXPECT_EQ(ingredient->getItemType(), c.type);
        EXPECT_EQ(ingredient->getEffect(), c.effect);
        // A type without particles has no file to compare, so the string check is skipped for it.
        if (c.file) {
            EXPECT_STREQ(ingredient->getParticleFile(), c.file);
        }
    }
    services_test::LogCapture log;
    // A refused type must also leave nothing behind on the image, which the empty child list
    // shows.
    EXPECT_EQ(ItemFactory::getInstance()->create(image, 5, 2), nullptr);
    EXPECT_TRUE(has(log, "ItemFactory.cpp function:create"));
    EXPECT_TRUE(image->getChildren().empty());
    EXPECT_EQ(ItemFactory::getInstance()->create(nullptr, 0, 2), nullptr);
}

TEST_F(ItemTest, EggHitsHaveNoParticlesAndSaltBurstsAtTheOnePointItHas) {
    ItemWidget* egg = build(12, EGameItemType_Egg);
    ASSERT_NE(egg, nullptr);
    dragOntoTarget();
    advance(0.6);
    waitForClip(egg);
    tapItem();
    waitForClip(egg);
    EXPECT_EQ(count("hit"), 1);
    EXPECT_EQ(particlesOn(egg->getRender()), 0);

    freshImage();
    ItemWidget* salt = build(19, EGameItemType_Salt);
    ASSERT_NE(salt, nullptr);
    dragOntoTarget();
    advance(0.6);
    waitForClip(salt);
    tapItem();
    waitForClip(salt);
    // The burst starts a set delay after the hit, so counting straight after the clip could still
    // find none.
    advance(IngredientWidget::kBurstDelay + 0.05);
    EXPECT_EQ(count("hit"), 1);
    EXPECT_EQ(particlesOn(salt->getRender()), 1);
}

}  // namespace
