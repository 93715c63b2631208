// The delivery game (window 66) in a running day: the intro, the van's lane
// moves, the cars' own lane decisions, hits and passes, parking and the way
// on, and the pause panel. Everything runs on the virtual clock with a fixed
// seed; the traffic waves are switched off where a test places its own cars.
#include <cstdlib>

#include "Data/SaveManage.h"
#include "Express/Car.h"
#include "Express/ExpressGameForm.h"
#include "Express/ExpressLevelData.h"
#include "GUI/AlertDialog.h"
#include "stage/scene/Label.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LoadingBar.h"
#include "test_express_support.h"
#include "test_shot_windows.h"

using namespace stage;
using stage::ui::Widget;

namespace {

using express_test::ExpressTest;

// ---------------------------------------------------------------- intro

TEST_F(ExpressTest, CountdownThenTheVanDrivesInAndTheFirstCarComesTwoSecondsLater) {
    // Readings are taken 2.0, 2.45, 3.45, 4.45 and 6.45 s after open(). They fall between the
    // events, so each pair of readings brackets one step: countdown gone, van in place, first car,
    // second car.
    open();
    EXPECT_EQ(form->getState(), ExpressGameForm::STATE_INTRO);
    EXPECT_FLOAT_EQ(van()->getPositionX(), ExpressGameForm::kVanStartX);
    EXPECT_EQ(van()->getUserInt(), 1);
    EXPECT_FLOAT_EQ(van()->getPositionY(), form->laneHeight(1));
    EXPECT_GE(musicPlays("bgm_express"), 1);
    ASSERT_NE(countdown(), nullptr);
    // Kept as the reference for both road checks: the map must still be at this x at 2.0 s and
    // must have moved left of it by 3.45 s.
    const float roadX = form->getMaps().at(0)->getPositionX();
    advance(2.0);
    // The road stands still during the countdown.
    EXPECT_FLOAT_EQ(form->getMaps()[0]->getPositionX(), roadX);
    EXPECT_EQ(played(ExpressGameForm::kStartSound), 0);
    // At 2.45 s the countdown is gone and the start sound has played, yet the state is still the
    // intro because the van is only now driving in.
    advance(0.45);
    EXPECT_EQ(countdown(), nullptr);
    EXPECT_EQ(played(ExpressGameForm::kStartSound), 1);
    EXPECT_EQ(form->getState(), ExpressGameForm::STATE_INTRO);
    advance(1.0);
    EXPECT_EQ(form->getState(), ExpressGameForm::STATE_DRIVING);
    EXPECT_FLOAT_EQ(van()->getPositionX(), ExpressGameForm::kVanX);
    EXPECT_LT(form->getMaps()[0]->getPositionX(), roadX);
    EXPECT_TRUE(form->getTraffic().empty());
    // The road was empty at 3.45 s and holds one car at 4.45 s. Two more seconds bring the spawn
    // count to 2, so this also pins the pace of the waves.
    advance(1.0);
    ASSERT_EQ(form->getTraffic().size(), 1u);
    const Car* first = form->getTraffic()[0].get();
    // The remembered lane starts at 0, so the first car never comes on lane 0.
    EXPECT_NE(first->getTrack(), 0);
    EXPECT_GE(first->getCarID(), 1);
    EXPECT_LE(first->getCarID(), 4);
    EXPECT_TRUE(first->getIsAIEnabeled());
    // The lane of the latest car is remembered by the form, which is what the next choice of lane
    // is compared with.
    EXPECT_EQ(form->getLastLane(), first->getTrack());
    EXPECT_FLOAT_EQ(first->getPositionY(), form->laneHeight(first->getTrack()));
    EXPECT_GT(first->getPositionX(), 960);
    advance(2.0);
    EXPECT_EQ(form->getSpawnCount(), 2);
}

// Lane numbers grow downwards while y grows upwards, so laneHeight(i) - laneHeight(i + 1) must be
// positive. Tests below rely on this when they expect an upward swipe to lower the lane number.
TEST_F(ExpressTest, TheLanesComeFromTheMapTopToBottomAbout120Apart) {
    open();
    for (int i = 0; i + 1 < ExpressGameForm::kLanes; ++i)
        EXPECT_NEAR(form->laneHeight(i) - form->laneHeight(i + 1), 120, 1) << i;
    // Two spots on each of the two map copies make four markers. They stay hidden until parking
    // begins.
    EXPECT_EQ(form->getParkingMarkers().size(), 4u);
    for (Node* marker : form->getParkingMarkers()) EXPECT_FALSE(marker->isVisible());
}

// Entries 0 and 1 are the two copies lying end to end, and entry 2 has to travel with entry 0.
// Parking depends on this, since the spots move with the road.
TEST_F(ExpressTest, TheRoadIsAnEndlessStripOfTwoCopies) {
    drive();
    const auto& maps = form->getMaps();
    ASSERT_EQ(maps.size(), 4u);
    // Thirty seconds at 60 frames a second, checked after every frame, because a gap at the seam
    // could last for a single frame only.
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        // The absolute value is needed because the copies take turns in front: when one has left
        // on the left side it is set down again to the right of the other, and the sign of the
        // difference flips.
        ASSERT_NEAR(std::abs(maps[1]->getPositionX() - maps[0]->getPositionX()), ExpressGameForm::kMapWidth, 0.01f);
        ASSERT_GT(maps[0]->getPositionX(), -ExpressGameForm::kMapWidth - 0.01f);
        ASSERT_NEAR(maps[2]->getPositionX(), maps[0]->getPositionX(), 0.01f);
    }
}

// ---------------------------------------------------------------- the van's lane moves

struct VanCase {
    const char* name;
    int lane;
    // Positive y points up, towards lane 0.
    Vec2 offset;   // where the touch ends, from the van
    int blocker;   // lane of a car standing level with the van; -1 none
    // Equal to the starting lane when the touch is refused, whether by distance, by the road's
    // edge or by a blocking car.
    int expected;  // the van's lane afterwards
    // Signed: 20 is a push up, -20 a push down. The van must be back on its lane 0.45 s after the
    // touch.
    float bump;    // how far it is pushed 0.2 s in; 0 none
};

class VanLanes : public ExpressTest, public ::testing::WithParamInterface<VanCase> {};

// One touch is read twice. At 0.2 s a blocked van is at the far end of its bump; at 0.45 s a move
// or a bump has to be over, with the van exactly on the height of its expected lane.
TEST_P(VanLanes, ATouchEndAboveOrBelowMovesTheVanOneLane) {
    const VanCase& c = GetParam();
    drive();
    putVan(c.lane);
    // The blocker's own decisions are off, so it cannot leave the lane before the van has tried to
    // enter it.
    if (c.blocker >= 0) addCar(4, c.blocker, van()->getPositionX(), false);
    const float base = form->laneHeight(c.lane);
    swipe(c.offset);
    advance(0.2);
    // A bump must be within 4 px of its peak. With no bump the van may be anywhere on a 120 px
    // lane move at this moment, so the wide margin of 200 leaves the verdict to the checks at 0.45
    // s.
    EXPECT_NEAR(van()->getPositionY(), base + c.bump, c.bump != 0 ? 4.0f : 200.0f) << c.name;
    advance(0.25);
    EXPECT_EQ(van()->getUserInt(), c.expected) << c.name;
    EXPECT_FLOAT_EQ(van()->getPositionY(), form->laneHeight(c.expected)) << c.name;
    EXPECT_FALSE(form->isLaneChanging()) << c.name;
}

// The distance limit lies between 30 and 31 px and counts the whole distance, not the height
// alone: {300, 5} is only 5 px up and still moves the van. The direction comes from the height
// alone, so {300, 0} is far enough but moves nothing.
INSTANTIATE_TEST_SUITE_P(Touches, VanLanes,
                         ::testing::Values(VanCase{"up", 1, {0, 100}, -1, 0, 0},
                                           VanCase{"down", 1, {0, -100}, -1, 2, 0},
                                           VanCase{"up at the top", 0, {0, 100}, -1, 0, 0},
                                           VanCase{"down at the bottom", 3, {0, -100}, -1, 3, 0},
                                           VanCase{"30 px is too close", 1, {0, 30}, -1, 1, 0},
                                           VanCase{"31 px is enough", 2, {0, 31}, -1, 1, 0},
                                           VanCase{"far to the side and a little up", 2, {300, 5}, -1, 1, 0},
                                           VanCase{"level with the van", 1, {300, 0}, -1, 1, 0},
                                           VanCase{"a car above: bump up", 1, {0, 100}, 0, 1, 20},
                                           VanCase{"a car below: bump down", 2, {0, -100}, 3, 2, -20},
                                           VanCase{"a car two lanes up does not block", 2, {0, 100}, 0, 1, 0}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "a car above: bump up" becomes
                             // "a_car_above__bump_up". Two case names must not become equal this
                             // way, as duplicates are refused.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// From lane 2 two quick swipes up must end on lane 1; had the second one counted, the van would be
// on lane 0. The second half does the same with a bump: the swipe down that follows it must not
// lead to lane 2.
TEST_F(ExpressTest, ATouchDuringALaneMoveOrABumpIsIgnored) {
    drive();
    putVan(2);
    swipe({0, 100});
    swipe({0, 100});
    advance(0.4);
    EXPECT_EQ(van()->getUserInt(), 1);
    addCar(4, 0, van()->getPositionX(), false);
    swipe({0, 100});
    // A bump keeps the same flag set as a real lane move, and that flag is what turns the next
    // touch away.
    EXPECT_TRUE(form->isLaneChanging());
    swipe({0, -100});
    // Long enough for the bump to run out, so the van has to be back at the exact height of lane
    // 1.
    advance(0.45);
    EXPECT_EQ(van()->getUserInt(), 1);
    EXPECT_FLOAT_EQ(van()->getPositionY(), form->laneHeight(1));
}

// ---------------------------------------------------------------- the cars' own decisions

struct CarCase {
    const char* name;
    int id;          // row: 4 decides every 3 s, 1 every 6 s
    int lane;
    // This is the distance at the start, not at the decision: the car closes in on the van while
    // it waits, so the case names give the smaller distance.
    float ahead;     // x - the van's x at the start
    int vanLane;
    int blocker;     // lane of a car (decisions off) driving level with it; -1 none
    double wait;     // seconds
    int expected;    // its lane afterwards; -2 either neighbour
};

class CarDecisions : public ExpressTest, public ::testing::WithParamInterface<CarCase> {};

// Waits end just before or just after a tick, such as 2.9 and 3.05 s for a pace of 3 s, so at most
// one decision has been taken when the lane is read.
TEST_P(CarDecisions, ACarDecidesOnItsPaceAndNeverIntoACarOrJustInFrontOfTheVan) {
    const CarCase& c = GetParam();
    drive();
    putVan(c.vanLane);
    const float x = van()->getPositionX() + c.ahead;
    Car* car = addCar(c.id, c.lane, x, true);
    // It gets the same x as the deciding car, so the two are still side by side when the decision
    // falls.
    if (c.blocker >= 0) addCar(4, c.blocker, x, false);
    advance(c.wait);
    // A middle lane has two free neighbours and the pick between them is random, so only a move by
    // exactly one lane is required.
    if (c.expected == -2)
        EXPECT_EQ(std::abs(car->getTrack() - c.lane), 1) << c.name;
    else
        EXPECT_EQ(car->getTrack(), c.expected) << c.name;
}

// A row 4 car named "160 ahead" starts at 700, so it gains 540 px in 3 s. The one from 900 is then
// 360 ahead and may enter the van's lane, while the one from 300 is 240 behind and may not. Cars
// on the outer lanes have a single neighbour, which makes their result certain. Row 1 cars start
// at 1200 because they drive twice as long before deciding.
INSTANTIATE_TEST_SUITE_P(
    Rules, CarDecisions,
    ::testing::Values(CarCase{"lane 0 goes down", 4, 0, 700, 3, -1, 3.05, 1},
                      CarCase{"lane 3 goes up", 4, 3, 700, 0, -1, 3.05, 2},
                      CarCase{"a middle lane goes either way", 4, 1, 700, 3, -1, 3.05, -2},
                      CarCase{"every 3 s: not before", 4, 0, 700, 3, -1, 2.9, 0},
                      CarCase{"every 6 s: not at 3 s", 1, 0, 1200, 3, -1, 5.9, 0},
                      CarCase{"every 6 s", 1, 0, 1200, 3, -1, 6.05, 1},
                      CarCase{"the next lane is taken", 4, 0, 700, 3, 1, 3.05, 0},
                      CarCase{"the van's lane, 160 ahead", 4, 0, 700, 1, -1, 3.05, 0},
                      CarCase{"the van's lane, 360 ahead", 4, 0, 900, 1, -1, 3.05, 1},
                      CarCase{"the van's lane, behind it", 4, 3, 300, 2, -1, 3.05, 3}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The car is added with its own decisions off. The tries counted here therefore come from the
// touch alone, which has its own tick of half a second.
TEST_F(ExpressTest, ACarTouchingTheVanStopsAndTriesALaneAtEveryTick) {
    drive();
    putVan(1);
    Car* car = addCar(1, 1, van()->getPositionX() + 120, false);
    // One frame is enough for the touch to be noticed; from then on the car's x must not change.
    frames(1);
    EXPECT_TRUE(car->getIsCollision());
    const float x = car->getPositionX();
    // Both neighbours taken: it stays, and tries again at the next tick.
    Car* above = addCar(4, 0, car->getPositionX(), false);
    Car* below = addCar(4, 2, car->getPositionX(), false);
    advance(0.55);
    EXPECT_EQ(car->getTrack(), 1);
    EXPECT_FLOAT_EQ(car->getPositionX(), x);
    // A try counts even when both neighbours are taken and the car stays, so the counter shows
    // that the ticks go on. Another 0.5 s has to add exactly one.
    const int tries = car->decisionsTaken();
    EXPECT_GE(tries, 1);
    advance(0.5);
    EXPECT_EQ(car->decisionsTaken(), tries + 1);
    // Moving the two blockers far to the right frees both neighbours, and the next tick must use
    // one of them.
    above->setPositionX(2000);
    below->setPositionX(2000);
    advance(0.5);
    EXPECT_EQ(std::abs(car->getTrack() - 1), 1);
    // No decision while its lane move runs.
    const int during = car->decisionsTaken();
    // The track number changes when the move starts, not when it ends. Until the move ends no
    // further try may be counted; 0.1 s later the car has to lie exactly on its new lane.
    advance(0.25);
    EXPECT_TRUE(car->getIsMoving() || car->decisionsTaken() == during);
    advance(0.1);
    EXPECT_FALSE(car->getIsMoving());
    EXPECT_FLOAT_EQ(car->getPositionY(), form->laneHeight(car->getTrack()));
}

// The sound count only grows, so a result that stays at 1 proves that the later moves were silent:
// one too close to the van at 40 px, one by a car already sent away.
TEST_F(ExpressTest, ALaneMoveIsHeardOnlyWellAheadOfTheVanAndBeforeParking) {
    drive();
    putVan(3);
    Car* ahead = addCar(4, 0, van()->getPositionX() + 700, false);
    Car* close = addCar(4, 1, van()->getPositionX() + 40, false);
    ahead->changeTrack(1);
    EXPECT_EQ(played(Car::kLaneSound), 1);
    close->changeTrack(2);
    EXPECT_EQ(played(Car::kLaneSound), 1);
    // Lets both lane moves finish, so that the next calls start from cars at rest.
    advance(0.4);
    // The same mark that the start of parking puts on the traffic. The car is still far ahead, so
    // the mark alone has to silence it.
    ahead->setIsDead(true);
    ahead->changeTrack(0);
    EXPECT_EQ(played(Car::kLaneSound), 1);
    // The same lane: nothing at all.
    close->changeTrack(close->getTrack());
    EXPECT_FALSE(close->getIsMoving());
}

TEST_F(ExpressTest, APauseHoldsTheCarsDecisionClock) {
    drive();
    putVan(3);
    Car* car = addCar(4, 0, van()->getPositionX() + 700, true);
    advance(2.0);
    // Called directly, the panel opens at once, without the short delay that follows a tap on the
    // button.
    form->showPauseLayer(nullptr);
    ASSERT_NE(form->getPauseLayer(), nullptr);
    advance(30);
    EXPECT_EQ(car->getTrack(), 0);
    EXPECT_EQ(car->clockSeconds(), 2);
    tap(widget(form->getPauseLayer(), "Img_Resume"));
    // Still one second to go on its own clock.
    advance(0.5);
    EXPECT_EQ(car->getTrack(), 0);
    advance(0.6);
    EXPECT_EQ(car->getTrack(), 1);
}

// ---------------------------------------------------------------- hits and passes

TEST_F(ExpressTest, APassedCarFillsByFiveOnceAndAHitEmptiesByFive) {
    drive();
    putVan(1);
    form->setProgress(20);
    Car* passing = addCar(1, 0, van()->getPositionX() + 60, false);
    advance(1.0);
    // The mark set when a car has been counted as passed. It keeps the car from adding another 5
    // in each later frame.
    EXPECT_TRUE(passing->getIsDirty());
    EXPECT_EQ(form->getProgress(), 25);
    EXPECT_FLOAT_EQ(form->getProgressBar()->getPercent(), 25);

    Car* hit = addCar(1, 1, van()->getPositionX() + 250, false);
    advance(0.5);
    EXPECT_TRUE(hit->getHasCollision());
    EXPECT_EQ(form->getProgress(), 20);
    EXPECT_EQ(played(ExpressGameForm::kHitSound), 1);
    EXPECT_EQ(hitTexts(), 1);
    // By now the hit car may already have changed lanes at a tick, so the slow road speed is
    // required only while the two still touch.
    if (hit->getIsCollision()) {
        EXPECT_FLOAT_EQ(form->getRoadSpeed(), ExpressGameForm::kRoadSpeedTouching);
    }
    // It leaves the lane at a tick and drives past: a hit car never counts as passed.
    advance(4.0);
    EXPECT_NE(hit->getTrack(), 1);
    EXPECT_LT(hit->getPositionX(), van()->getPositionX());
    EXPECT_FALSE(hit->getIsDirty());
    EXPECT_EQ(form->getProgress(), 20);
    EXPECT_EQ(played(ExpressGameForm::kHitSound), 1);
    EXPECT_FLOAT_EQ(form->getRoadSpeed(), ExpressGameForm::kRoadSpeed);
}

// Two touches in one frame cost 5 each, so 30 becomes 20. A check that stopped at the first
// touching car would leave 25.
TEST_F(ExpressTest, EveryCarTouchingTheVanIsAHitAndNoneOfThemPassesLater) {
    drive();
    putVan(1);
    form->setProgress(30);
    Car* a = addCar(1, 1, van()->getPositionX() + 100, false);
    Car* b = addCar(2, 1, van()->getPositionX() + 100, false);
    // Raised by 30 px the second car is no longer at the same place as the first but still
    // overlaps the van.
    b->setPositionY(b->getPositionY() + 30);
    frames(1);
    EXPECT_TRUE(a->getHasCollision());
    EXPECT_TRUE(b->getHasCollision());
    EXPECT_EQ(form->getProgress(), 20);
    // Both are carried past the van out of its way.
    for (Car* car : {a, b}) {
        // Placed just behind the van on a free lane, both would look like passed cars and bring 20
        // back to 30 if the earlier hit did not rule them out.
        car->setPositionY(form->laneHeight(3));
        car->setPositionX(van()->getPositionX() - 50);
    }
    frames(2);
    EXPECT_FALSE(a->getIsDirty());
    EXPECT_FALSE(b->getIsDirty());
    EXPECT_EQ(form->getProgress(), 20);
}

struct ProgressCase {
    const char* name;
    int start;
    int passes;  // cars passing in the same frame
    int hits;    // cars hit in the same frame
    int expected;
    // The state as a number: 1 while the van goes on driving, 2 once the bar is full and parking
    // has begun.
    int state;
};

class ProgressEdges : public ExpressTest, public ::testing::WithParamInterface<ProgressCase> {};

// The cars are placed so that all their passes and hits fall within the two frames that are run,
// which puts several changes of progress into one update.
TEST_P(ProgressEdges, ProgressStaysWithin0And100AndParkingBeginsInTheSameFrame) {
    const ProgressCase& c = GetParam();
    drive();
    putVan(1);
    form->setProgress(c.start);
    // One pixel ahead of the van, a car falls behind it at once. Lanes 0 and 2 take turns, so two
    // passing cars lie on either side of the van and touch neither it nor each other.
    for (int i = 0; i < c.passes; ++i) addCar(1, i % 2 ? 2 : 0, van()->getPositionX() + 1, false);
    for (int i = 0; i < c.hits; ++i) addCar(1, 1, van()->getPositionX() + 60, false);
    frames(2);
    EXPECT_EQ(form->getProgress(), c.expected) << c.name;
    EXPECT_EQ(form->getState(), c.state) << c.name;
}

// 3 - 5 is held at 0 and 98 + 5 at 100. From 95 the first pass already fills the bar and the
// second must not carry it to 105. From 40 both passes count, giving 50 with the van still
// driving.
INSTANTIATE_TEST_SUITE_P(Edges, ProgressEdges,
                         ::testing::Values(ProgressCase{"3 less a hit", 3, 0, 1, 0, 1},
                                           ProgressCase{"98 and a pass", 98, 1, 0, 100, 2},
                                           ProgressCase{"two passes in one frame", 40, 2, 0, 50, 1},
                                           ProgressCase{"95 and two passes", 95, 2, 0, 100, 2}));

// ---------------------------------------------------------------- parking and the way on

TEST_F(ExpressTest, FullProgressSendsTheTrafficAwayAndTheVanParksOverABlinkingSpot) {
    drive(/*keepWaves=*/true);
    advance(4.2);
    putVan(1);
    Car* ahead = addCar(2, 3, van()->getPositionX() + 300, false);
    Car* behind = addCar(3, 3, van()->getPositionX() - 60, false);
    const int spawned = form->getSpawnCount();
    // Setting the progress does not change the state by itself; the next frame notices the full
    // bar and starts parking.
    form->setProgress(100);
    frames(1);
    EXPECT_EQ(form->getState(), ExpressGameForm::STATE_PARKING);
    EXPECT_FALSE(form->isScheduled(ExpressGameForm::kWaveKey));
    // Cars on the two sides of the van get opposite directions. The one ahead now gains on the
    // van, so its x has to grow instead of shrinking.
    EXPECT_EQ(ahead->getMoveDir(), 0);
    EXPECT_EQ(behind->getMoveDir(), 1);
    for (const auto& car : form->getTraffic()) EXPECT_TRUE(car->getIsDead());
    for (Node* marker : form->getParkingMarkers()) EXPECT_NE(marker->getNumberOfRunningActions(), 0u);
    const float x = ahead->getPositionX();
    advance(1.0);
    EXPECT_GT(ahead->getPositionX(), x);
    EXPECT_EQ(form->getSpawnCount(), spawned);
    EXPECT_FLOAT_EQ(form->getRoadSpeed(), ExpressGameForm::kRoadSpeed);

    // Until here the van was on lane 1, which has no parking spot, so it could not park during the
    // checks above. Lane 0 has one.
    putVan(0);
    // Ends as soon as the van has parked and gives up after 20 s, so a spot that never comes fails
    // the next line instead of hanging the run.
    for (int i = 0; i < 60 * 20 && form->getState() != ExpressGameForm::STATE_PARKED; ++i) frames(1);
    ASSERT_EQ(form->getState(), ExpressGameForm::STATE_PARKED);
    // The index is -1 when no spot was used. This check has to come before the cast to size_t
    // below, which would turn -1 into a huge index.
    ASSERT_GE(form->getParkedMarker(), 0);
    Node* spot = form->getParkingMarkers()[static_cast<size_t>(form->getParkedMarker())];
    EXPECT_TRUE(spot->isVisible());
    EXPECT_EQ(spot->getNumberOfRunningActions(), 0u);
    // Img_Parking lies on the top lane, Img_Parking_1 on the bottom one.
    EXPECT_LT(form->getParkedMarker(), 2);
    const float road = form->getMaps()[0]->getPositionX();
    advance(0.5);
    EXPECT_FLOAT_EQ(form->getMaps()[0]->getPositionX(), road);
    // Touches no longer move the van.
    swipe({0, -100});
    // Time for a lane move to finish: had the swipe been obeyed, the van would now be on lane 1.
    advance(0.4);
    EXPECT_EQ(van()->getUserInt(), 0);
}

// The van avoids the bottom spot on its first pass and must still get a second chance, because the
// road goes on scrolling until it has parked.
TEST_F(ExpressTest, AMissedSpotComesBackWithTheOtherCopy) {
    drive();
    putVan(3);
    form->setProgress(100);
    frames(1);
    // Img_Parking_1 of copy A (x 2600) passes first, then that of copy B.
    std::vector<int> seen;
    Node* a = form->getParkingMarkers()[2];
    Node* b = form->getParkingMarkers()[3];
    // Steering is repeated in every frame: lane 2, which has no spot, for the first 11 s (660
    // frames), then lane 3. The loop ends on parking or after 30 s.
    for (int i = 0; i < 60 * 30 && form->getState() == ExpressGameForm::STATE_PARKING; ++i) {
        putVan(i < 60 * 11 ? 2 : 3);  // steer away from the first one
        frames(1);
    }
    ASSERT_EQ(form->getState(), ExpressGameForm::STATE_PARKED);
    // Index 2 would mean that the spot of the first copy was taken in spite of the steering.
    EXPECT_EQ(form->getParkedMarker(), 3);
    (void)a;
    (void)b;
}

// The order of the end is fixed: parked, about a second of waiting, score saved and Next shown,
// then the star marking and only after that the checkout.
TEST_F(ExpressTest, ParkingScoresTheOrderOnceAndNextLeadsToTheStarMarkingThenTheCheckout) {
    drive();
    const int before = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0);
    form->setProgress(100);
    putVan(0);
    for (int i = 0; i < 60 * 20 && form->getState() != ExpressGameForm::STATE_PARKED; ++i) frames(1);
    ASSERT_EQ(form->getState(), ExpressGameForm::STATE_PARKED);
    // Next is still missing at 0.9 s and there at 1.1 s after parking.
    advance(0.9);
    EXPECT_FALSE(nextShown());
    advance(0.2);
    ASSERT_TRUE(nextShown());
    EXPECT_TRUE(form->isGameOver());
    const int score = customer->stars;
    EXPECT_EQ(score, expectedScore());
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), before + score);
    EXPECT_EQ(particlesOn(form, ExpressGameForm::kFinishParticle), 1);
    // A second call must leave the saved total alone; otherwise the same order would be paid in
    // stars twice.
    form->showGameOver();
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), before + score);

    // The bar's button sounds 51 itself; the star marking's 51 follows 0.2 s after its action.
    tap(nextButton());
    // The marking starts 0.5 s after the tap and its sound follows 0.2 s later, at 0.7 s. The
    // checks at 0.6 and 0.75 s lie on either side of it.
    advance(0.5);
    EXPECT_FALSE(nextShown());
    // Read after the button's own sound, so that sound is not mistaken for the one of the star
    // marking.
    const int popups = played(ExpressGameForm::kPopupSound);
    advance(0.1);
    EXPECT_EQ(played(ExpressGameForm::kPopupSound), popups);
    advance(0.15);
    EXPECT_GE(played(ExpressGameForm::kPopupSound), popups + 1);
    finishStarMarking();
    advance(GameScene::kLoadingSeconds + 0.1);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_CHECKOUT);
    EXPECT_GE(musicPlays("bgm_kitchen"), 1);
}

// ---------------------------------------------------------------- pause

TEST_F(ExpressTest, PauseStopsTheRoadAndTheTrafficAndThePanelTakesEveryTouch) {
    drive(/*keepWaves=*/true);
    advance(2.1);
    ASSERT_FALSE(form->getTraffic().empty());
    Car* car = form->getTraffic()[0].get();
    putVan(1);
    tap(pauseButton());
    // The button sounds at once, but the panel comes only after a short delay, so it is still
    // missing right after the tap.
    EXPECT_EQ(played(ExpressGameForm::kButtonSound), 1);
    EXPECT_EQ(form->getPauseLayer(), nullptr);
    advance(0.3);
    ASSERT_NE(form->getPauseLayer(), nullptr);
    EXPECT_TRUE(form->isPaused());
    EXPECT_TRUE(car->isPaused());
    // The van itself is not paused. It stays on its lane only because the panel takes the touches,
    // which the swipe below puts to the test.
    EXPECT_FALSE(van()->isPaused());
    const float road = form->getMaps()[0]->getPositionX();
    const float carX = car->getPositionX();
    const int spawned = form->getSpawnCount();
    swipe({0, 100});
    tap(pauseButton());
    // Five seconds would bring new cars at one every two seconds, so an unchanged spawn count
    // means that the waves really stood still.
    advance(5);
    EXPECT_EQ(van()->getUserInt(), 1);
    EXPECT_FLOAT_EQ(form->getMaps()[0]->getPositionX(), road);
    EXPECT_FLOAT_EQ(car->getPositionX(), carX);
    EXPECT_EQ(form->getSpawnCount(), spawned);

    tap(widget(form->getPauseLayer(), "Img_Resume"));
    EXPECT_EQ(form->getPauseLayer(), nullptr);
    EXPECT_FALSE(form->isPaused());
    EXPECT_FALSE(car->isPaused());
    // A press made under the panel does not pause again after Resume.
    advance(1.0);
    EXPECT_EQ(form->getPauseLayer(), nullptr);
    EXPECT_LT(form->getMaps()[0]->getPositionX(), road);
    swipe({0, 100});
    advance(0.4);
    EXPECT_EQ(van()->getUserInt(), 0);
}

// During the intro both ways to the panel, the button and the notification, have to be refused,
// though the button still sounds.
TEST_F(ExpressTest, ThePanelOpensOnlyWhileDriving) {
    open();
    tap(pauseButton());
    advance(0.4);
    EXPECT_EQ(form->getPauseLayer(), nullptr);
    EXPECT_EQ(played(ExpressGameForm::kButtonSound), 1);
    NotificationCenter::getInstance()->postNotification(notify::kPauseGame);
    EXPECT_EQ(form->getPauseLayer(), nullptr);
    // Brings the time since open() to 3.9 s, past the end of the intro.
    advance(3.5);
    ASSERT_EQ(form->getState(), ExpressGameForm::STATE_DRIVING);
    NotificationCenter::getInstance()->postNotification(notify::kPauseGame);
    // A notification opens the panel in the same call, so no time has to pass before this check.
    EXPECT_NE(form->getPauseLayer(), nullptr);
    // A second request opens no second panel.
    Node* first = form->getPauseLayer();
    NotificationCenter::getInstance()->postNotification(notify::kPauseGame);
    EXPECT_EQ(form->getPauseLayer(), first);
}

// Home does not leave by itself: it sends the go-back notice, which opens a dialog, and only Yes
// there changes the window.
TEST_F(ExpressTest, HomeOnThePanelAsksAndYesLeavesForTheBoxingStep) {
    drive();
    form->showPauseLayer(nullptr);
    ASSERT_NE(form->getPauseLayer(), nullptr);
    tap(widget(form->getPauseLayer(), "Img_Home"));
    EXPECT_EQ(goBackNotices, 1);
    advance(0.1);
    AlertDialog* box = openDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMsgID(), 13);
    advance(0.3);
    tap(widget(box, "Btn_Yes"));
    advance(0.5 + GameScene::kLoadingSeconds + 0.1);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_BOUNDING_BOX);
}

TEST_F(ExpressTest, TheBackKeyDoesNothingInTheDeliveryGame) {
    drive();
    back();
    advance(0.5);
    // Home on the pause panel sends one such notice; the back key must send none, and the form has
    // to stay the current one.
    EXPECT_EQ(goBackNotices, 0);
    EXPECT_EQ(form->getPauseLayer(), nullptr);
    EXPECT_EQ(day->getCurrentNode(), form);
}

}  // namespace

// ---------------------------------------------------------------- a whole delivery

TEST_F(ExpressTest, APlayerWhoDodgesTheTrafficDeliversTheOrderAndIsPaid) {
    const int before = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0);
    drive(/*keepWaves=*/true);
    playToTheEnd();
    ASSERT_TRUE(nextShown()) << "progress " << form->getProgress() << ", state " << form->getState();
    EXPECT_EQ(form->getProgress(), ExpressGameForm::kProgressFull);
    // Each pass adds 5, so an empty bar needs at least 20 cars to reach 100, and every hit asks
    // for one more.
    EXPECT_GE(form->getSpawnCount(), 20);
    EXPECT_GE(form->getParkedMarker(), 0);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), before + expectedScore());
    tap(nextButton());
    advance(0.5 + ExpressGameForm::kStarMarkingDelay + 0.1);
    finishStarMarking();
    advance(GameScene::kLoadingSeconds + 0.1);
    ASSERT_EQ(day->getCurrentForm(), WINDOW_ID_CHECKOUT);

    // Paid at the counter as an eaten order is.
    const int coins = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0);
    payAtTheCounter();
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0),
              coins + order::priceOf(Player::getInstance()->selFoods(), customer->stars));
    EXPECT_TRUE(nextShown());
}

// ---------------------------------------------------------------- window sizes

TEST_F(ExpressTest, EveryWindowShapeShowsTheLanesTheBarAndTheButtonsClearOfTheNavigationBar) {
    for (const shots_test::Window& w : shots_test::kWindows) {
        SCOPED_TRACE(w.name);
        // The window is set before drive() opens the form, so the layout is worked out for this
        // shape.
        shots_test::useWindow(director, w);
        drive();
        const Rect window(0, 0, w.dw, w.dh);
        // Two opposite corners are enough: when both lie in the window, the whole upright box
        // does.
        auto inside = [&](Node* node) {
            const Rect box = node->getWorldBoundingBox();
            return window.containsPoint(box.origin) && window.containsPoint(Vec2(box.getMaxX(), box.getMaxY()));
        };
        Node* info = widget(nav()->getRoot(), "Img_Info");
        ASSERT_NE(info, nullptr);
        // Where the info picture is hidden an overlap with it cannot be seen, so it is compared
        // only when it is shown.
        const bool infoShown = info->isVisible();
        for (Node* node : {static_cast<Node*>(pauseButton()), static_cast<Node*>(widget(form->getHud(), "Img_Prgress_Bg"))}) {
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(inside(node)) << node->getName();
            if (infoShown) {
                EXPECT_FALSE(node->getWorldBoundingBox().intersectsRect(info->getWorldBoundingBox())) << node->getName();
            }
            EXPECT_FALSE(node->getWorldBoundingBox().intersectsRect(nextButton()->getWorldBoundingBox())) << node->getName();
        }
        // The outer lanes are the ones most likely to leave the window or reach under the pause
        // button, so the van is tried on each lane.
        for (int lane = 0; lane < ExpressGameForm::kLanes; ++lane) {
            putVan(lane);
            EXPECT_TRUE(inside(van())) << "lane " << lane;
            EXPECT_FALSE(van()->getWorldBoundingBox().intersectsRect(pauseButton()->getWorldBoundingBox())) << lane;
        }
        form->showPauseLayer(nullptr);
        ASSERT_NE(form->getPauseLayer(), nullptr);
        for (const char* name : {"Img_Home", "Img_Resume"}) EXPECT_TRUE(inside(widget(form->getPauseLayer(), name))) << name;
        // Each window needs a fresh scene, as the next drive() opens another form. The fixture's
        // scene pointer has to be replaced too, or it would go on pointing at the scene of the
        // last round.
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
}
