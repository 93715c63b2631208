// The customer node: creation, walking its paths step by step with the door
// notifications, arriving with its bubble, taps, reactions, the out walk,
// ending a walk at once, animations by action number and the home screen's
// stroll. Timed behaviour runs on the virtual clock; the small paths of
// tests/fixtures/hall give exact distances and waits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Entity/Path.h"
#include "Entity/Role.h"
#include "Utils/Notifications.h"
#include "stage/ui/ImageView.h"
#include "test_hall_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// A counter of the customer's notifications for one test.
struct NoticeCounterHolder {
    // Counting starts when the holder is constructed, so a test declares it before startGo() or it
    // would miss early notices. Besides a count for each name, order() gives the sequence in which
    // they arrived.
    hall_test::NoticeCounter notices{notify::kOpenDoor, notify::kCloseDoor, notify::kShowRoleGuid};
};

class RoleArmatureTest : public hall_test::HallTestBase {
protected:
    // The fixture paths are put in after the base setup, so the path numbers used below refer to
    // the small test paths.
    void SetUp() override {
        HallTestBase::SetUp();
        useFixturePaths();
    }
    // A customer of role 1 on the scene that walks the path in.
    RoleArmature* walker(int inPath, int outPath = 8, int roleId = 1) {
        // The customer is prepared but not started: the caller still has to call startGo(). Demand
        // 1 gives the plain bubble, and the default out path 8 ends at (-200, 100).
        RoleArmature* c = addCustomer(roleId, 0.65f);
        c->inPathId = inPath;
        c->outPathId = outPath;
        c->demand = 1;
        return c;
    }
    // One tap on the customer's touch box.
    void tapBody(RoleArmature* c) { tap(c->body); }
};

TEST_F(RoleArmatureTest, CreationHidesTheBubbleAndFitsTheTouchBoxToTheRole) {
    RoleArmature* c = addCustomer(3, 0.65f);
    ASSERT_TRUE(c);
    const Role* r = role(3);
    EXPECT_EQ(c->role, r);
    EXPECT_FLOAT_EQ(c->roleScale, 0.65f);
    EXPECT_FLOAT_EQ(c->getScaleX(), 0.65f);
    ASSERT_TRUE(c->body && c->dialog && c->dialogItem && c->tip);
    // The touch box takes the role's size unscaled; the 0.65 on the customer node applies to it
    // through the parent.
    EXPECT_EQ(c->body->getContentSize().width, r->Size.width);
    EXPECT_EQ(c->body->getContentSize().height, r->Size.height);
    // The bubble layout sits half the role's width to the left: the box is centred on the feet.
    EXPECT_FLOAT_EQ(c->body->getParent()->getPositionX(), -0.5f * r->Size.width);
    EXPECT_FALSE(c->dialog->isVisible());
    EXPECT_FALSE(c->dialog->isTouchEnabled());
    EXPECT_FALSE(c->tip->isVisible());
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_CREATED);
    EXPECT_EQ(c->inPathId, -1);
    EXPECT_EQ(c->outPathId, -1);
    EXPECT_TRUE(c->touchable);
    EXPECT_FALSE(c->waiting);
    EXPECT_EQ(animationOf(c), "idle");
    ASSERT_TRUE(c->curAction);
    EXPECT_EQ(c->curAction->ActionID, 0);
}

// A missing role is refused at creation, so callers have to check the result for null.
TEST_F(RoleArmatureTest, CreateWithoutARoleGivesNull) { EXPECT_EQ(RoleArmature::create(nullptr, 1.0f), nullptr); }

TEST_F(RoleArmatureTest, AWalkTakesItsDistanceAtAHundredUnitsASecondThenWaitsTheStepsDelay) {
    RoleArmature* c = walker(1);
    c->startGo();
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    EXPECT_FALSE(c->canWalk);
    frames(2);
    EXPECT_EQ(animationOf(c), "walk_happy");
    // The drawing order comes from the step in progress: 7 during this walk, 8 once the stand step
    // takes over.
    EXPECT_EQ(c->getLocalZOrder(), 7);
    advance(1.0);
    // The walk runs from x 100 to x 300, so one second at 100 units a second gives about 200. The
    // tolerance covers the frames already run above.
    EXPECT_NEAR(c->getPositionX(), 200.0f, 3.0f);  // half of the 200 units
    advance(1.0);
    EXPECT_NEAR(c->getPositionX(), 300.0f, 0.01f);
    // At the spot, the step's 1 s wait before the stand step.
    advance(0.9);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    advance(0.15);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_TRUE(c->canWalk);
    EXPECT_EQ(c->getLocalZOrder(), 8);
}

TEST_F(RoleArmatureTest, AWalkOfNoDistanceTakesNoTimeButTheWaitStillComes) {
    RoleArmature* c = walker(3);
    c->startGo();
    // No division by a zero distance and no skipped wait: the step's delay still holds the
    // customer past 0.4 s and lets it go before 0.55 s.
    advance(0.4);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    advance(0.15);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
}

TEST_F(RoleArmatureTest, AWalkAsTheLastStepArrivesWhenItGetsThere) {
    NoticeCounterHolder holder;
    RoleArmature* c = walker(2);
    c->startGo();
    // The 200 units take 2 s, so 1.9 s is just before the end and 2.05 s just after. With no stand
    // step behind it, the end of the walk itself has to trigger the arrival.
    advance(1.9);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    EXPECT_EQ(holder.notices[notify::kShowRoleGuid], 0);
    advance(0.15);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_NEAR(c->getPositionX(), 300.0f, 0.01f);
    EXPECT_TRUE(c->waiting);
    EXPECT_TRUE(c->dialog->isVisible());
    EXPECT_TRUE(c->dialog->isTouchEnabled());
    EXPECT_EQ(holder.notices[notify::kShowRoleGuid], 1);
    // Arrival gesture once, then idle.
    EXPECT_EQ(animationOf(c), "greet");
    EXPECT_EQ(queuedAfter(c), "idle");
}

TEST_F(RoleArmatureTest, DoorStepsPostOpenAndCloseInPathOrder) {
    NoticeCounterHolder holder;
    RoleArmature* c = walker(7);
    c->startGo();
    advance(4.0);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    // The whole sequence is compared, so a repeated door notice would fail here as well as a
    // swapped one. The guide notice comes last because it belongs to the arrival.
    EXPECT_EQ(holder.notices.order(),
              (std::vector<std::string>{notify::kOpenDoor, notify::kCloseDoor, notify::kShowRoleGuid}));
}

TEST_F(RoleArmatureTest, StepsComeInIndexOrderAndABackStepWalksWithTheBackView) {
    RoleArmature* c = walker(6);
    c->startGo();
    frames(2);
    EXPECT_EQ(animationOf(c), "walk_back");
    advance(2.1);
    EXPECT_NEAR(c->getPositionX(), 300.0f, 0.01f);
}

TEST_F(RoleArmatureTest, StartingAWalkWhileWalkingDoesNothing) {
    RoleArmature* c = walker(1);
    c->startGo();
    advance(0.5);
    const float x = c->getPositionX();
    // The changed path number would send a restarted walk elsewhere. Both start calls have to
    // leave the step index and the direction of the running walk alone.
    c->inPathId = 2;
    c->startGo();
    c->startGoBack();
    EXPECT_EQ(c->stepIndex, 2);
    EXPECT_FALSE(c->returning);
    frames(1);
    EXPECT_GT(c->getPositionX(), x);
}

TEST_F(RoleArmatureTest, ASingleStandStepArrivesAtOnceWithItsBubbleShown) {
    RoleArmature* c = walker(5);
    c->startGo();
    // The status is checked without advancing the clock: a path made of one stand step is
    // completed inside startGo() itself.
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_TRUE(c->dialog->isVisible());
    EXPECT_TRUE(c->waiting);
}

TEST_F(RoleArmatureTest, AnEmptyPathNeverEndsAndFinishingItArrivesWhereItStands) {
    RoleArmature* c = walker(99);
    c->setPosition(42, 17);
    c->startGo();
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    advance(5.0);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    // With no step to end the walk, the status would stay at walking for good. Finishing it is the
    // way out, and as no step gives a place, the position set above is kept.
    c->finishWalkInstance();
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_EQ(c->getPosition(), Vec2(42, 17));
}

TEST_F(RoleArmatureTest, FinishingAWalkStandsAtItsEndAtOnce) {
    NoticeCounterHolder holder;
    RoleArmature* c = walker(1);
    c->startGo();
    advance(0.5);
    c->finishWalkInstance();
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_EQ(c->getPosition(), Vec2(300, 100));
    EXPECT_EQ(c->getLocalZOrder(), 8);
    EXPECT_TRUE(c->waiting);
    EXPECT_TRUE(c->dialog->isVisible());
    // The bubble is at full size at once; on a normal arrival it grows over time.
    EXPECT_FLOAT_EQ(c->dialog->getScaleX(), 1.0f);
    EXPECT_EQ(holder.notices[notify::kShowRoleGuid], 1);
    // Nothing of the walk is left to run.
    advance(5.0);
    EXPECT_EQ(c->getPosition(), Vec2(300, 100));
    EXPECT_EQ(holder.notices[notify::kShowRoleGuid], 1);
}

TEST_F(RoleArmatureTest, FinishingAWalkThatEndsOnADoorStepKeepsThePlaceOfTheLastWalk) {
    RoleArmature* c = walker(4);
    c->startGo();
    advance(0.3);
    c->finishWalkInstance();
    // The door step names no dot: the customer stands where the walk ends, not at (0, 0).
    EXPECT_EQ(c->getPosition(), Vec2(300, 100));
    EXPECT_EQ(c->getLocalZOrder(), 9);
    // The sign of the x scale carries the facing and its size stays the role scale, so finishing
    // early must apply the mirroring without losing the 0.65.
    EXPECT_FLOAT_EQ(c->getScaleX(), -0.65f);
    EXPECT_FLOAT_EQ(c->getScaleY(), 0.65f);
}

TEST_F(RoleArmatureTest, FinishingIsIgnoredWhenNotWalking) {
    RoleArmature* c = walker(1);
    c->setPosition(5, 5);
    // The call is guarded by the walking status; otherwise a newly created customer would jump to
    // the end of a path it never started.
    c->finishWalkInstance();
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_CREATED);
    EXPECT_EQ(c->getPosition(), Vec2(5, 5));
}

TEST_F(RoleArmatureTest, AWaitingCustomerAnswersATapOnItsBodyOrItsBubble) {
    RoleArmature* c = walker(5);
    c->setPosition(480, 200);
    int taps = 0;
    c->setTouchCallback([&](Ref* sender, Widget::TouchEventType type) {
        // Whichever part is touched, the callback receives the customer as sender, so the listener
        // need not know about the body or the bubble.
        EXPECT_EQ(sender, c);
        EXPECT_EQ(type, Widget::TouchEventType::ENDED);
        ++taps;
    });
    c->startGo();
    c->setPosition(480, 200);
    advance(1.0);  // the bubble has grown
    tapBody(c);
    EXPECT_EQ(taps, 1);
    tap(c->dialog);
    EXPECT_EQ(taps, 2);
    // The tap leaves no press scaling behind on the touch box.
    EXPECT_FLOAT_EQ(c->body->getScaleX(), 1.0f);
}

TEST_F(RoleArmatureTest, TapsAreIgnoredWhileWalkingUntouchableOrLeaving) {
    RoleArmature* c = walker(1);
    int taps = 0;
    c->setTouchCallback([&](Ref*, Widget::TouchEventType) { ++taps; });
    c->startGo();
    // At 2.5 s the customer has reached its spot but is still in the step's 1 s wait. The status
    // is walking until that wait ends, so the tap is ignored though nothing moves.
    advance(2.5);
    tapBody(c);  // walking
    EXPECT_EQ(taps, 0);
    advance(1.0);
    ASSERT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    c->touchable = false;
    tapBody(c);
    EXPECT_EQ(taps, 0);
    c->touchable = true;
    tapBody(c);
    EXPECT_EQ(taps, 1);
    // Served: it stays in place for a second, and takes no second order meanwhile.
    c->happyAndGoBack();
    tapBody(c);
    tap(c->dialog);
    EXPECT_EQ(taps, 1);
}

TEST_F(RoleArmatureTest, AServedCustomerWalksOutASecondLaterAndIsNotWaitingAtTheEnd) {
    NoticeCounterHolder holder;
    RoleArmature* c = walker(5, 8);
    c->setPosition(100, 100);  // a stand step does not move the customer
    c->startGo();
    ASSERT_EQ(holder.notices[notify::kShowRoleGuid], 1);
    c->happyAndGoBack();
    EXPECT_FALSE(c->waiting);
    EXPECT_TRUE(c->isLeaving());
    EXPECT_EQ(animationOf(c), "nod");
    EXPECT_EQ(queuedAfter(c), "idle");
    // The out walk starts 1 s after serving: 0.9 s is before it and 1.05 s after it.
    advance(0.9);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    advance(0.15);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_WALKING);
    EXPECT_TRUE(c->returning);
    // The leaving state covers just the pause between the reaction and the out walk. From here on,
    // returning tells that the customer is on its way out.
    EXPECT_FALSE(c->isLeaving());
    EXPECT_FALSE(c->dialog->isVisible());
    EXPECT_EQ(animationOf(c), "walk_happy");
    advance(4.0);
    EXPECT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_EQ(c->getPosition(), Vec2(-200, 100));
    EXPECT_FALSE(c->waiting);
    // The end of the out walk shares STATUS_AT_END with an arrival, so the count proves that the
    // arrival steps were not run again.
    EXPECT_EQ(holder.notices[notify::kShowRoleGuid], 1);
    // Gone: still there for the day's records, but not drawn and not tappable.
    EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(c->body->isTouchEnabled());
}

TEST_F(RoleArmatureTest, OnlyAnArrivedCustomerHoldsTouchesOnItsBody) {
    // A figure in a popup never walks: a tap on it reaches the popup below.
    RoleArmature* figure = addCustomer(1);
    EXPECT_FALSE(figure->body->isTouchEnabled());
    RoleArmature* c = walker(1);
    c->startGo();
    EXPECT_FALSE(c->body->isTouchEnabled());
    // Path 1 needs 3 s including its wait, so at 3.2 s the customer has arrived and its body
    // accepts touches.
    advance(3.2);
    ASSERT_EQ(c->getRoleStatus(), RoleArmature::STATUS_AT_END);
    EXPECT_TRUE(c->body->isTouchEnabled());
}

TEST_F(RoleArmatureTest, ARefusedCustomerLeavesWithTheSadWalk) {
    RoleArmature* c = walker(5, 8);
    c->startGo();
    c->denyAndGoBack();
    // The flag outlives the reaction: it makes the out walk use "walk", where a served customer
    // gets "walk_happy".
    EXPECT_FALSE(c->happy);
    EXPECT_FALSE(c->waiting);
    EXPECT_EQ(animationOf(c), "sad");
    advance(1.05);
    EXPECT_TRUE(c->returning);
    EXPECT_EQ(animationOf(c), "walk");
}

TEST_F(RoleArmatureTest, DeliveryCustomersWalkWithTheirOwnWalk) {
    // The arguments are in path 1, out path 8 and role 5. This customer has not been refused, so
    // the plain "walk" comes from the delivery type and not from its mood.
    RoleArmature* c = walker(1, 8, 5);
    ASSERT_EQ(c->role->Type, E_ROLE_TYPE_DELIVERY);
    c->startGo();
    frames(2);
    EXPECT_EQ(animationOf(c), "walk");
}

TEST_F(RoleArmatureTest, TheBubbleTellsTheKindOfOrder) {
    struct Case {
        int demand;
        bool medal;
        const char* picture;
    } cases[] = {
        {1, false, RoleArmature::kBubblePlain},   {2, true, RoleArmature::kBubbleMedal},
        {2, false, RoleArmature::kBubblePlain},   {3, false, RoleArmature::kBubbleDelivery},
        {3, true, RoleArmature::kBubbleDelivery},
    };
    for (const Case& k : cases) {
        // A new customer for each row, so a picture set by the row before cannot pass for the
        // right one.
        RoleArmature* c = addCustomer(1);
        c->demand = k.demand;
        c->hasMedalCard = k.medal;
        c->refreshRoleStute(nullptr);
        EXPECT_EQ(c->dialogItem->getRenderFile(), k.picture) << "demand " << k.demand << " medal " << k.medal;
    }
    // Any other demand leaves the picture as it was.
    RoleArmature* c = addCustomer(1);
    // Demand 3 comes first to put up the delivery picture. If demand 7 fell back to the plain
    // bubble, the difference would show.
    c->demand = 3;
    c->refreshRoleStute(nullptr);
    c->demand = 7;
    c->refreshRoleStute(nullptr);
    EXPECT_EQ(c->dialogItem->getRenderFile(), RoleArmature::kBubbleDelivery);
}

TEST_F(RoleArmatureTest, AnimationsByActionNumber) {
    RoleArmature* c = addCustomer(1);
    c->playAnimationById(0, true);
    EXPECT_EQ(animationOf(c), "idle");
    // With the second argument true the animation loops on its own track entry; with false, as
    // below, it runs once and "idle" is queued behind it.
    EXPECT_TRUE(c->getCurrent(0)->getLoop());
    c->playAnimationById(7, false);
    EXPECT_EQ(animationOf(c), "pleased");
    EXPECT_EQ(queuedAfter(c), "idle");
    // The actions are chained on one track in list order, with "idle" added at the end: "bite",
    // then "pay", then "idle", which is why the last check follows two next links.
    c->playAnimationByIDs({4, 6});
    EXPECT_EQ(animationOf(c), "bite");
    EXPECT_EQ(queuedAfter(c), "pay");
    EXPECT_EQ(c->getCurrent(0)->getNext()->getNext()->getAnimationName(), "idle");
    // An empty list and an action the role lacks change nothing.
    c->playAnimationByIDs({});
    EXPECT_EQ(animationOf(c), "bite");
    c->playAnimationById(42, false);
    EXPECT_EQ(animationOf(c), "bite");
}

TEST_F(RoleArmatureTest, PlayingByNumberStopsTheNodesActions) {
    RoleArmature* c = walker(1);
    c->startGo();
    advance(0.5);
    const Vec2 at = c->getPosition();
    // The walk is a node action, so playing by number halts it where it is. Code that calls this
    // in mid-walk must not expect the customer to go on by itself.
    c->playAnimationById(0, true);
    advance(1.0);
    EXPECT_EQ(c->getPosition(), at);
}

TEST_F(RoleArmatureTest, WaitingCustomersGestureEveryTenSecondsButDeliveryOnesKeepStill) {
    RoleArmature* eatIn = walker(5, 8, 1);
    RoleArmature* courier = walker(5, 8, 5);
    eatIn->startGo();
    courier->startGo();
    // The first gesture is due at 10 s, so 9.9 s is still idle and 10.05 s is past it. Both
    // customers arrive inside startGo(), so their clocks start together.
    advance(9.9);
    EXPECT_EQ(animationOf(eatIn), "idle");
    advance(0.15);
    EXPECT_EQ(animationOf(eatIn), "look_around");
    EXPECT_EQ(animationOf(courier), "idle");
}

TEST_F(RoleArmatureTest, APopupFigureGesturesEveryTenSeconds) {
    // The gesture is picked at random. The seed makes runs repeatable, and the check accepts any
    // of the three gestures so that it does not depend on the platform's rand().
    std::srand(3);
    RoleArmature* c = addCustomer(2);
    c->waitAction();
    advance(10.05);
    const std::string gesture = animationOf(c);
    EXPECT_TRUE(gesture == "wave" || gesture == "greet" || gesture == "look_around") << gesture;
    EXPECT_EQ(queuedAfter(c), "idle");
}

TEST_F(RoleArmatureTest, TheStrollMirrorsTowardsTheRightAndGoesAtTwentyUnitsPerRoleId) {
    RoleArmature* c = addCustomer(2);
    int reached = 0;
    std::srand(1);
    c->moveStart(Vec2(100, 50), Vec2(300, 50), Vec2(500, 50), false, [&] { ++reached; });
    EXPECT_FLOAT_EQ(c->getScaleX(), -1.0f);
    EXPECT_EQ(animationOf(c), "walk_happy");
    // Role 2: 40 units a second, so the 200-unit leg takes 5 s.
    advance(4.95);
    EXPECT_EQ(reached, 0);
    advance(0.1);
    EXPECT_EQ(reached, 1);
    // The second leg, from x 300 to x 500, is also 200 units and takes another 5 s. At its end the
    // figure is hidden and put back at its starting point.
    advance(5.0);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->getPosition(), Vec2(100, 50));

    RoleArmature* left = addCustomer(2);
    left->moveStart(Vec2(500, 50), Vec2(300, 50), Vec2(100, 50), false, nullptr);
    EXPECT_FLOAT_EQ(left->getScaleX(), 1.0f);
}

TEST_F(RoleArmatureTest, TheStrollOfARoleWithoutIdStillMoves) {
    RoleArmature* c = addCustomer(1);
    // A copy is changed, so the shared role keeps its id for other tests.
    Role nameless = *role(1);
    nameless.ID = 0;
    c->role = &nameless;
    // Twenty times an id of 0 would be no speed at all and leave the walk without a usable
    // duration. The fallback of 20 units a second covers the 100-unit leg in 5 s.
    EXPECT_FLOAT_EQ(c->strollSpeed(), 20.0f);
    int reached = 0;
    c->moveStart(Vec2(200, 50), Vec2(100, 50), Vec2(0, 50), false, [&] { ++reached; });
    advance(5.05);
    EXPECT_EQ(reached, 1);
    // The customer still points at the local copy, which dies with this scope. Its actions are
    // stopped and the real role is put back before that happens.
    c->stopAllActions();
    c->role = role(1);
}

}  // namespace
