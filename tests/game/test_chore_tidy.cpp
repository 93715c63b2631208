// Tidy the counter (window 41): the deal, the drop rule of both halves, the
// belt and the popup.
#include <set>

#include "Entity/Images.h"
#include "Entity/ItemList.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/ListView.h"
#include "test_chore_support.h"

using namespace stage;
using stage::ui::ImageView;
using stage::ui::Widget;

namespace {

// Pizzas, slots and spots carry a code as their user int: 551 to 556 for good pizzas, 561 to 566
// for bad ones, and 0 for a place that is filled or takes nothing. The helpers search by that
// code, so what they return changes as the chore goes on.
class TidyTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        // Seeded before the form is built, so a deal drawn from rand() comes out the same on each
        // run.
        srand(41);
        form = addChore<CleanUpDeskForm>();
        ASSERT_NE(form, nullptr);
    }

    std::vector<ImageView*> badPizzas() const {
        std::vector<ImageView*> bad;
        for (ImageView* p : form->getShowPizzas())
            if (p->getUserInt() > CleanUpDeskForm::kBadCodeBase) bad.push_back(p);
        return bad;
    }
    // Both bounds are strict, so a code of 0 and the codes of the bad pizzas are left out. The
    // result keeps the order of the counter.
    std::vector<ImageView*> goodPizzas() const {
        std::vector<ImageView*> good;
        for (ImageView* p : form->getShowPizzas())
            if (p->getUserInt() > CleanUpDeskForm::kGoodCodeBase && p->getUserInt() < CleanUpDeskForm::kBadCodeBase)
                good.push_back(p);
        return good;
    }
    // Finds open slots only: a filled slot has code 0, so asking again for a pizza that has landed
    // gives null.
    Widget* slotWithCode(int code) const {
        for (Widget* slot : form->getOutgoingList()->getItems())
            if (slot->getUserInt() == code) return slot;
        return nullptr;
    }
    static std::string picturePath(int imagesId) {
        Images* record = ItemList::getInstance()->getImagesByID(imagesId);
        return record ? record->Path : "";
    }
    // Drags a pizza from its centre onto the target's world position.
    void dropOn(Widget* pizza, Node* target) { drag(centreOf(pizza), world(target), 8); }

    // Drops every bad pizza; the sixth lands on a move and the finger stays
    // down (no frame runs after the landing).
    void clearFirstHalf() {
        // The list is taken once, before the first drop. With six bad pizzas the loop drops five
        // in full; the sixth gets just a down and a move, which leaves the form on the frame where
        // the landing sets off the belt.
        std::vector<ImageView*> bad = badPizzas();
        for (size_t i = 0; i + 1 < bad.size(); ++i) dropOn(bad[i], slotWithCode(bad[i]->getUserInt()));
        ImageView* last = bad.back();
        Widget* slot = slotWithCode(last->getUserInt());
        down(centreOf(last));
        // Read before the landing and kept for the tests, which lift the finger there without
        // going back to the slot. The outgoing list is empty once the belt has run.
        lastSlot = world(slot);
        move(lastSlot);
    }
    Vec2 lastSlot;

    CleanUpDeskForm* form = nullptr;
};

TEST_F(TidyTest, DealsSixBadPizzasWithTheirSlotsAndSixGoodOnes) {
    ASSERT_EQ(form->getShowPizzas().size(), 12u);
    std::vector<ImageView*> bad = badPizzas();
    std::vector<ImageView*> good = goodPizzas();
    ASSERT_EQ(bad.size(), 6u);
    ASSERT_EQ(good.size(), 6u);
    // k counts separately in counter order.
    for (int k = 1; k <= 6; ++k) {
        // The codes run along the counter whatever mix was dealt: the third bad pizza met is 563
        // and the third good one 553, wherever they lie.
        EXPECT_EQ(bad[k - 1]->getUserInt(), 560 + k);
        EXPECT_EQ(bad[k - 1]->getRenderFile(), picturePath(560 + k));
        EXPECT_TRUE(bad[k - 1]->getChildByName("Particle_1")->isVisible());
        EXPECT_EQ(good[k - 1]->getUserInt(), 550 + k);
        EXPECT_EQ(good[k - 1]->getRenderFile(), picturePath(550 + k));
        EXPECT_FALSE(good[k - 1]->getChildByName("Particle_1")->isVisible());
    }
    const auto& slots = form->getOutgoingList()->getItems();
    ASSERT_EQ(slots.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        auto* slot = dynamic_cast<ImageView*>(slots[k - 1]);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getUserInt(), 560 + k);
        EXPECT_FALSE(slot->isVisible());
        EXPECT_EQ(slot->getOpacity(), CleanUpDeskForm::kSlotOpacity);
        EXPECT_EQ(slot->getRenderFile(), picturePath(560 + k));
    }
    for (ImageView* p : form->getShowPizzas()) {
        EXPECT_TRUE(p->isTouchEnabled());
        EXPECT_FALSE(p->getUserString().empty());  // home point
    }
}

TEST_F(TidyTest, AGoodPizzaShowsNoSlotLandsNowhereAndGlidesHome) {
    ImageView* good = goodPizzas()[0];
    const Vec2 home = good->getPosition();
    Widget* slot = form->getOutgoingList()->getItems()[0];
    down(centreOf(good));
    move(world(slot));
    for (Widget* s : form->getOutgoingList()->getItems()) EXPECT_FALSE(s->isVisible());
    up(world(slot));
    EXPECT_TRUE(good->isVisible());
    advance(0.25);
    EXPECT_NEAR(good->getPositionX(), home.x, 0.01);
    EXPECT_NEAR(good->getPositionY(), home.y, 0.01);
    EXPECT_EQ(slot->getUserInt(), 561);
}

TEST_F(TidyTest, ABadPizzaShowsOnlyItsOwnSlotWhileDraggedAndHidesItOnRelease) {
    ImageView* first = badPizzas()[0];
    Widget* own = slotWithCode(561);
    Widget* other = slotWithCode(562);
    // Over another slot: only the pizza's own slot shows, and nothing lands.
    down(centreOf(first));
    move(world(other));
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->getUserInt(), 562);
    // Short of its slot: released, it goes home and its slot hides again.
    move(world(own) + Vec2(0, 300));
    // 300 units off the slot is out of its reach, so the pizza goes home. The slot's code stays
    // 561, which keeps it open for another try.
    up(world(own) + Vec2(0, 300));
    EXPECT_FALSE(own->isVisible());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isTouchEnabled());
    EXPECT_EQ(own->getUserInt(), 561);
}

TEST_F(TidyTest, ADropCountsDuringTheDragAndFillsTheSlot) {
    ImageView* first = badPizzas()[0];
    Widget* own = slotWithCode(561);
    down(centreOf(first));
    move(world(own));
    // Landed on the move, finger still down.
    EXPECT_EQ(own->getUserInt(), 0);
    EXPECT_EQ(own->getOpacity(), 255);
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->isTouchEnabled());
    EXPECT_FALSE(first->getChildByName("Particle_1")->isVisible());
    EXPECT_EQ(particlesOn(own, CleanUpDeskForm::kLandEffect), 1);
    EXPECT_EQ(played(CleanUpDeskForm::kLandSound), 1);
    up(world(own));
    // One of six has landed, so the first half goes on; the belt needs the sixth.
    EXPECT_EQ(form->getPhase(), CleanUpDeskForm::Phase::TO_BELT);
}

TEST_F(TidyTest, TheSixthBadPizzaRunsTheBeltAndBringsTheGoodOnes) {
    clearFirstHalf();
    EXPECT_EQ(form->getPhase(), CleanUpDeskForm::Phase::BELT_RUNNING);
    for (ImageView* p : form->getShowPizzas()) EXPECT_FALSE(p->isTouchEnabled());
    Widget* belt = form->getBelt();
    // The belt waits 0.5 s, then moves for 2 s to x = -W.
    up(lastSlot);
    // 0.4 s lies inside the wait. Another 1.1 s makes 1.5 s, halfway through the slide, so the
    // belt is somewhere between its two ends. The last second reaches 2.5 s, where the slide is
    // over.
    advance(0.4);
    EXPECT_FLOAT_EQ(belt->getPositionX(), 0);
    advance(1.1);
    EXPECT_LT(belt->getPositionX(), -100);
    EXPECT_GT(belt->getPositionX(), -960);
    advance(1.0);
    EXPECT_FLOAT_EQ(belt->getPositionX(), -960);
    EXPECT_EQ(form->getPhase(), CleanUpDeskForm::Phase::TO_COUNTER);
    EXPECT_TRUE(form->getOutgoingList()->getItems().empty());

    // The k-th empty spot and the k-th incoming pizza share code and picture.
    const auto& incoming = form->getIncomingList()->getItems();
    ASSERT_EQ(incoming.size(), 6u);
    int k = 0;
    for (ImageView* p : form->getShowPizzas()) {
        // A visible pizza is a good one that stayed on the counter; its code is now 0, so it is
        // not a place to fill. The hidden ones are the empty spots, and k counts only those.
        if (p->isVisible()) {
            EXPECT_EQ(p->getUserInt(), 0);
            continue;
        }
        ++k;
        auto* in = dynamic_cast<ImageView*>(incoming[k - 1]);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(p->getUserInt(), 550 + k);
        EXPECT_EQ(p->getOpacity(), CleanUpDeskForm::kSpotOpacity);
        EXPECT_EQ(in->getUserInt(), 550 + k);
        EXPECT_EQ(in->getRenderFile(), picturePath(550 + k));
        EXPECT_EQ(p->getRenderFile(), in->getRenderFile());
        EXPECT_TRUE(in->isTouchEnabled());
    }
    EXPECT_EQ(k, 6);
}

TEST_F(TidyTest, TheLastGoodPizzaOpensThePopupOnceHalfASecondLater) {
    clearFirstHalf();
    up(lastSlot);
    advance(3.1);
    ASSERT_EQ(form->getPhase(), CleanUpDeskForm::Phase::TO_COUNTER);
    // This is a copy, so the indices hold while pizzas land, whatever the form does with its own
    // list. The spots are gathered in counter order, which is also the order of their codes, so
    // spots[i] fits incoming[i].
    const auto incoming = form->getIncomingList()->getItems();
    std::vector<Widget*> spots;
    for (ImageView* p : form->getShowPizzas())
        if (p->getUserInt() > 0) spots.push_back(p);
    ASSERT_EQ(spots.size(), 6u);
    for (size_t i = 0; i < incoming.size(); ++i) {
        if (i + 1 == incoming.size()) {
            // The last one: finger stays down over the spot for several moves.
            down(centreOf(incoming[i]));
            move(world(spots[i]));  // lands here; 0.5 s to the popup from now
            move(world(spots[i]) + Vec2(1, 0));
            up(world(spots[i]));
            EXPECT_TRUE(popups().empty());
            // The two touches after the landing take about 1/30 s, so the popup is still closed
            // after 0.4 s, and the 0.1 s further down passes the half second.
            advance(0.4);
        } else {
            dropOn(incoming[i], spots[i]);
        }
        EXPECT_EQ(spots[i]->getUserInt(), 0);
        EXPECT_EQ(spots[i]->getOpacity(), 255);
        EXPECT_TRUE(spots[i]->isVisible());
    }
    EXPECT_EQ(form->getPhase(), CleanUpDeskForm::Phase::DONE);
    EXPECT_TRUE(popups().empty());
    advance(0.1);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getCallerId(), WINDOW_ID_CLEAN_UP_DESK);
    // A second popup would show up in this time if the extra move over the spot or the release had
    // counted as another landing.
    advance(2.0);
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(TidyTest, TheIdleHintSlidesFromABadPizzaToTheLastOpenSlot) {
    advance(1.9);
    EXPECT_FALSE(guide->getFinger()->isVisible());
    advance(0.2);
    EXPECT_TRUE(guide->getFinger()->isVisible());
    // A touch hides it and the idle time starts again.
    ImageView* bad = badPizzas()[5];
    down(centreOf(bad));
    EXPECT_FALSE(guide->getFinger()->isVisible());
    up(centreOf(bad));
    // 0.3 s leaves room for the pizza to glide home before the idle time runs again, and 1.9 s is
    // not yet enough for the hint. The loop then stops at the first frame with the finger, so its
    // position is read near the start of the slide.
    advance(0.3 + 1.9);
    EXPECT_FALSE(guide->getFinger()->isVisible());
    for (int i = 0; i < 12 && !guide->getFinger()->isVisible(); ++i) frames(1);
    EXPECT_TRUE(guide->getFinger()->isVisible());
    // The finger runs from the sixth bad pizza towards the sixth slot.
    const Vec2 start = guide->getFinger()->getPosition();
    EXPECT_NEAR(start.x, world(bad).x, 8);
    EXPECT_NEAR(start.y, world(bad).y, 8);
}

TEST_F(TidyTest, TheLayoutHasEveryWidgetTheChoreLooksUp) {
    // The tree has no parent, so the RefPtr is what keeps it alive during the lookups.
    RefPtr<Node> root(ui::LayoutReader::createNode(CleanUpDeskForm::kLayoutFile));
    ASSERT_TRUE(root);
    for (const char* name :
         {"Img_Bg", "Img_Bar", "Panel_ShowPizza", "Img_Transfer1", "ListView_Transfer1", "ListView_Transfer2"})
        EXPECT_NE(ui::Helper::seekWidgetByName(root, name), nullptr) << name;
    for (int n = 1; n <= 12; ++n) {
        Widget* p = ui::Helper::seekWidgetByName(root, "Img_ShowPizza" + std::to_string(n));
        ASSERT_NE(p, nullptr) << n;
        EXPECT_NE(p->getChildByName("Img_ShowPizza_Sd"), nullptr);
        EXPECT_NE(p->getChildByName("Particle_1"), nullptr);
    }
}

}  // namespace
