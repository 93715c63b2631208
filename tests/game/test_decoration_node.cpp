// A placed topping piece: selection, dragging by its owner, turning and
// resizing around its ring, from recorded touch paths through the dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameLayout.h"
#include "GameState.h"
#include "Kitchen/DecorationNode.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/storage/FileUtils.h"
#include "test_helpers_support.h"

using namespace stage;

namespace {

// Plays finger paths on one piece and checks its status, turn, scale and the event codes its owner
// receives. The fixture puts the piece in a running scene, and a low-priority listener counts the
// touches the piece leaves alone. Each test builds points from kCentre or around(), stroke() feeds
// them to the dispatcher frame by frame, and the codes pile up in events until a test clears them.
const Vec2 kCentre(200, 200);  // the piece's centre; its ring's radius is 30

class DecorationNodeTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        resetGameState();
        // Item type 1 shows the icon at index 2: for material 1 that is 12, the one picture listed
        // in Images.json. Material 2 has a single icon, so a piece made from it has no picture.
        res.write("config/Material.json", R"([
            {"ID": 1, "Type": 1, "DisposeType": 2, "Icons": "{10,11,12}"},
            {"ID": 2, "Type": 1, "DisposeType": 2, "Icons": "{10}"}
        ])");
        res.write("config/Images.json", R"([{"ID": 12, "Path": "imgs/t/piece.png"}])");
        services_test::writeFlatPicture(res.str() + "/imgs/t/piece.png", 40, 40, {200, 200, 200, 200});
        services_test::writeFlatPicture(res.str() + "/" + DecorationNode::kRing, 60, 60, {200, 200, 200, 200});
        FileUtils::getInstance()->setSearchPaths({res.str()});
        // The drag threshold grows with this global: 5 points at scale 1, 10 at scale 2. Fixing it
        // at 1 keeps the distances below valid, and TearDown puts the old value back.
        savedScale = GAME_SCALE_X;
        GAME_SCALE_X = 1;
        scene = Scene::create();
        director->runWithScene(scene);
        // What lies beneath the piece: counts the touches that reach it.
        auto* below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, stage::Event*) {
            ++reachedBelow;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(below, 100);
        piece = DecorationNode::create();
        piece->setItemID(1, 1);
        piece->setPosition(kCentre);
        piece->addTouchEventListener([this](DecorationNode*, int e) { events.push_back(e); });
        scene->addChild(piece);
        director->advanceFrames(1);
    }
    void TearDown() override {
        GAME_SCALE_X = savedScale;
        director->reset();
        resetGameState();
        ServicesTest::TearDown();
    }
    // One touch along the points, a frame for each step.
    void stroke(std::initializer_list<Vec2> points) {
        auto* d = director->getEventDispatcher();
        const Vec2* p = points.begin();
        // The first point is read unconditionally, so the list must hold at least one.
        d->queueTouch(TouchPhase::Began, 1, *p);
        director->advanceFrames(1);
        for (++p; p != points.end(); ++p) {
            d->queueTouch(TouchPhase::Moved, 1, *p);
            director->advanceFrames(1);
        }
        // The release repeats the last point, so a list of one point is a press and a release on
        // the spot: a tap.
        d->queueTouch(TouchPhase::Ended, 1, *(points.end() - 1));
        director->advanceFrames(1);
    }
    void tap(Vec2 p) { stroke({p}); }
    static Vec2 around(float degrees, float distance) {
        // Degrees to radians, anticlockwise from the right with y up: around(90, 50) is (200,
        // 250).
        const float a = degrees / 57.29578f;
        return kCentre + Vec2(std::cos(a), std::sin(a)) * distance;
    }

    services_test::TempDir res;
    Scene* scene = nullptr;
    DecorationNode* piece = nullptr;
    std::vector<int> events;
    int reachedBelow = 0;
    float savedScale = 1;
};

TEST_F(DecorationNodeTest, ANewPieceIsSelectedAndATapAnywhereDeselectsIt) {
    EXPECT_EQ(piece->getStatus(), 1);
    tap(Vec2(700, 500));
    EXPECT_EQ(piece->getStatus(), 0);
    EXPECT_EQ(reachedBelow, 0) << "a selected piece takes every touch";
    EXPECT_TRUE(events.empty());
}

TEST_F(DecorationNodeTest, AnUnselectedPieceIsTappedOrDraggedWithinItsRing) {
    piece->setStatus(0);
    tap(kCentre + Vec2(40, 0));  // outside the ring: beneath
    EXPECT_EQ(reachedBelow, 1);
    EXPECT_EQ(piece->getStatus(), 0);

    stroke({kCentre, kCentre + Vec2(20, 0), kCentre + Vec2(40, 0)});  // a drag: stays unselected
    // Both moves lie beyond 5 points, so each is reported as 1 between the press (0) and the
    // release (2).
    EXPECT_EQ(events, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(piece->getStatus(), 0);

    events.clear();
    stroke({kCentre, kCentre + Vec2(4, 0)});  // 4 points: still a tap, which selects
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_EQ(piece->getStatus(), 1);
}

TEST_F(DecorationNodeTest, DraggingFromInsideTheRingHandsThePieceToItsOwner) {
    stroke({kCentre, kCentre + Vec2(3, 0), kCentre + Vec2(30, 0), kCentre + Vec2(60, 0)});
    EXPECT_EQ(piece->getStatus(), 0);
    // The 3-point step stays under the threshold, and of the two long moves only one is reported
    // as 1, unlike the drag of an unselected piece, which reports both.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(piece->getRotation(), 0);
    EXPECT_FLOAT_EQ(piece->getScale(), 1);
}

TEST_F(DecorationNodeTest, TurningFollowsTheFingerAndTheScaleStaysWithinLimits) {
    // Starting 50 points out, beyond the ring's 30, makes this a turn and not a drag. Rotation
    // counts clockwise as positive, hence -90.
    stroke({around(0, 50), around(45, 75), around(90, 100)});
    EXPECT_NEAR(piece->getRotation(), -90, 0.01);  // a quarter turn anticlockwise
    EXPECT_FLOAT_EQ(piece->getScale(), 1.5f);      // twice the distance, but at most 1.5
    EXPECT_EQ(piece->getStatus(), 1) << "after a turn the piece stays selected";
    EXPECT_FLOAT_EQ(piece->getContentSize().width, 60);
    EXPECT_TRUE(events.empty());

    // At scale 1.5 the ring reaches 45, so the stroke must start farther out, here at 60. The
    // angle stays at 90 degrees, so only the scale changes.
    stroke({around(90, 60), around(90, 20), around(90, 6)});
    EXPECT_FLOAT_EQ(piece->getScale(), 0.5f);  // a tenth of the distance, but at least 0.5
    EXPECT_NEAR(piece->getRotation(), -90, 0.01);
}

TEST_F(DecorationNodeTest, ATurnStartingAwayFromThePiecesAngleTurnsOnlyByTheFingersTurn) {
    stroke({around(0, 50), around(-30, 50)});  // turn it 30 degrees clockwise
    ASSERT_NEAR(piece->getRotation(), 30, 0.01);
    // A new turn that starts at the top of the piece and goes a quarter round.
    stroke({around(90, 50), around(135, 50), around(180, 50)});
    // The finger goes from 90 to 180 degrees, which takes 90 off the 30 already there. A piece
    // that jumped to the finger's own angle would end elsewhere.
    EXPECT_NEAR(piece->getRotation(), 30 - 90, 0.01);
}

TEST_F(DecorationNodeTest, TheHitRadiusFollowsTheScale) {
    stroke({around(0, 50), around(0, 75)});  // scale 1.5: hit radius 45
    piece->setStatus(0);
    // At scale 1 the same tap falls outside the ring and goes beneath.
    tap(kCentre + Vec2(40, 0));
    EXPECT_EQ(reachedBelow, 0);
    EXPECT_EQ(piece->getStatus(), 1);
}

TEST_F(DecorationNodeTest, ALargerLayoutScaleNeedsALongerMoveAndAShortOneEndsAsADrag) {
    // Set after the piece was created, so the scale has to be read during the touch. At scale 1
    // the same 8 points would be reported as a move.
    GAME_SCALE_X = 2;  // a move counts as a drag beyond 10 points; the end beyond 5
    piece->setStatus(0);
    stroke({kCentre, kCentre + Vec2(8, 0)});
    EXPECT_EQ(events, (std::vector<int>{0, 2})) << "no move reported below 10 points";
    EXPECT_EQ(piece->getStatus(), 0) << "but 8 points at the end is a drag: no selection";
}

TEST_F(DecorationNodeTest, OffOrWithoutAPictureThePieceTakesNoTouch) {
    piece->_bTouchEnabled = false;
    tap(kCentre);
    EXPECT_EQ(reachedBelow, 1);

    DecorationNode* bare = DecorationNode::create();
    bare->setItemID(2, 1);  // icon 2 missing
    bare->setPosition(Vec2(500, 300));
    scene->addChild(bare);
    director->advanceFrames(1);
    tap(Vec2(500, 300));
    EXPECT_EQ(reachedBelow, 2);
    // A piece with a picture starts at status 1; this one is at 0, so it does not swallow touches
    // as a selected piece would.
    EXPECT_EQ(bare->getStatus(), 0);
}

}  // namespace
