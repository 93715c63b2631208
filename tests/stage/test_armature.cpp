// Armatures: registering and removing data files, creating by name, playing
// movements by name and index, movement and frame events at their frames,
// loops, pausing, subclassing, drawing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "StageFixture.h"
#include "stage/anim/Armature.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/SceneRenderer.h"

using namespace stage;

namespace {

// Builds a full path from the source directory macro, so the fixtures are found whatever directory
// the tests run in. The manager is asked to add, query and remove by this same string.
std::string anim(const std::string& name) { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/" + name; }

std::vector<std::string> gArmatureLog;
// Keeps only the lines tagged "armature", so the log counts below are not disturbed by other parts
// of the engine. It has no object to write to, hence the global list, which SetUp empties for each
// test.
void captureArmatureLog(LogLevel, const char* tag, const std::string& line) {
    if (std::string(tag) == "armature") gArmatureLog.push_back(line);
}

struct Movement {
    MovementEventType type;
    std::string id;
    uint64_t frame;
};

class ArmatureTest : public StageTest {
protected:
    // The log is emptied and the sink installed before the file is registered, so anything logged
    // while loading is counted as well. A failed assertion here makes gtest skip the test body,
    // while TearDown still runs.
    void SetUp() override {
        StageTest::SetUp();
        gArmatureLog.clear();
        setLogSink(captureArmatureLog);
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(anim("mouse_armature.json")));
    }
    // The manager is a singleton that outlives the test, so the file is removed again to let the
    // next SetUp start from an unregistered state. The sink is detached first, and the base
    // fixture goes last, in reverse of SetUp.
    void TearDown() override {
        setLogSink(nullptr);
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(anim("mouse_armature.json"));
        StageTest::TearDown();
    }
    // The number of the frame being run (the director counts it once it is over).
    uint64_t runningFrame() const { return director->getTotalFrames() + 1; }
    // Creates a mouse whose events are recorded in the fixture, and puts it in the scene so that
    // running frames advances it. The callbacks capture the fixture. The returned pointer is not
    // an owning one: a test that reads the mouse after taking it out of the scene holds a RefPtr.
    Armature* makeMouse() {
        Armature* a = Armature::create("Mouse");
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
            movements.push_back({type, id, runningFrame()});
        });
        a->getAnimation()->setFrameEventCallFunc(
            [this](Armature*, const std::string& bone, const std::string& event, int frameIndex) {
                // Joins the bone, the event, the movement's own frame index and the director's
                // frame into one string, such as "body:boom@6 frame 6".
                frameEvents.push_back(bone + ":" + event + "@" + std::to_string(frameIndex) + " frame " +
                                      std::to_string(runningFrame()));
            });
        scene->addChild(a);
        return a;
    }
    int count(MovementEventType type) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& m : movements) n += m.type == type;
        return n;
    }

    std::vector<Movement> movements;
    std::vector<std::string> frameEvents;
};

}  // namespace

TEST_F(ArmatureTest, CreatesRegisteredArmaturesOnly) {
    EXPECT_NE(Armature::create("Mouse"), nullptr);
    EXPECT_EQ(Armature::create("Hammer"), nullptr);
    Armature* a = Armature::create("Mouse");
    EXPECT_EQ(a->getArmatureName(), "Mouse");
    EXPECT_EQ(a->getName(), "Mouse");
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
    EXPECT_EQ(a->getAnimation()->getMovementName(1), "hit");
    // With three movements the valid indices are 0 to 2, so 3 is the first one past the end and
    // gives an empty name.
    EXPECT_EQ(a->getAnimation()->getMovementName(3), "");
    // The sheet named by the file is in the sprite-frame cache.
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("mouse_eye.png"), nullptr);
}

TEST_F(ArmatureTest, RemovingTheFileForgetsItsArmaturesButNotLiveOnes) {
    RefPtr<Armature> live = makeMouse();
    live->getAnimation()->play("run");
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(anim("mouse_armature.json"));
    EXPECT_EQ(Armature::create("Mouse"), nullptr);
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileLoaded(anim("mouse_armature.json")));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("mouse_eye.png"), nullptr);
    // One pass of "run" takes 30 frames, so a single loop event shows that the live armature still
    // plays after its file was removed.
    frames(30);
    EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), 1);
    // Unknown files are ignored; registering again brings the armature back.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("never/registered.json");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(anim("mouse_armature.json")));
    EXPECT_NE(Armature::create("Mouse"), nullptr);
}

TEST_F(ArmatureTest, UnreadableFilesAreLoggedOnceAndRegisterNothing) {
    for (const std::string& file : {anim("broken_armature.json"), std::string("Minigames/none/NoSuchAni.json")}) {
        SCOPED_TRACE(file);
        gArmatureLog.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        // The second attempt must fail like the first but add no line, which is why the log is
        // emptied for each file and then expected to hold exactly one.
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        EXPECT_EQ(gArmatureLog.size(), 1u);
        EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileLoaded(file));
    }
}

TEST_F(ArmatureTest, ContentSizeIsTheSetupPoseAndThePositionPlacesTheOrigin) {
    Armature* a = Armature::create("Mouse");
    // Body 8 x 8 standing on its bone (pivot bottom centre): x -4..4, y 0..8;
    // the eye frame 4 x 4 centred at (10, 5): x 8..12.
    EXPECT_EQ(a->getContentSize(), Size(16, 8));
    // The box reaches from x -4 to 12, so the origin lies 4 / 16 = 0.25 of the way across and at
    // the bottom edge.
    EXPECT_TRUE(a->getAnchorPoint().equals(Vec2(0.25f, 0)));
    a->setPosition(100, 100);
    // The position places the origin and not the left edge, so the box starts at 100 - 4 = 96.
    EXPECT_EQ(a->getBoundingBox(), Rect(96, 100, 16, 8));
}

TEST_F(ArmatureTest, OneShotMovementStartsThenCompletesAtItsLastFrame) {
    Armature* a = makeMouse();
    a->getAnimation()->play("hit");
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "hit");
    frames(5);
    EXPECT_EQ(a->getBoneDisplayIndex("body"), 0);
    frames(1);  // key frame 6: the second picture and the frame event
    EXPECT_EQ(a->getBoneDisplayIndex("body"), 1);
    ASSERT_EQ(frameEvents.size(), 1u);
    EXPECT_EQ(frameEvents[0], "body:boom@6 frame 6");
    // Runs well past the end of the 12-frame movement, so a COMPLETE sent more than once would
    // show up as a third record.
    frames(30);
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[0].type, MovementEventType::START);
    // No frame has finished when play is called, so an event sent from there or from the first
    // frame is numbered 0 + 1 = 1 either way.
    EXPECT_EQ(movements[0].frame, 1u);
    EXPECT_EQ(movements[1].type, MovementEventType::COMPLETE);
    EXPECT_EQ(movements[1].id, "hit");
    EXPECT_EQ(movements[1].frame, 12u);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // Pins the numeric value, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(MovementEventType::COMPLETE), 1);
}

TEST_F(ArmatureTest, LoopingMovementReportsEveryPass) {
    Armature* a = makeMouse();
    a->getAnimation()->play("run");
    frames(15);
    Vec2 body;
    ASSERT_TRUE(a->getBonePosition("body", &body));
    EXPECT_TRUE(body.equals(Vec2(15, 0), 0.01f));
    frames(75);  // 90 frames: three passes of 30
    EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), 3);
    EXPECT_EQ(count(MovementEventType::COMPLETE), 0);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, LoopArgumentOverridesTheMovement) {
    struct Case {
        std::string movement;
        int loop;
        int frames;
        int loopCompletes, completes;
    };
    // A loop argument of -1 keeps what the file says ("hit" plays once, "run" repeats), 0 forces a
    // single pass and 1 forces repeating. The counts follow from the lengths: 36 / 12 = 3 passes
    // of "hit" and 60 / 30 = 2 of "run".
    const Case cases[] = {{"run", 0, 90, 0, 1}, {"hit", 1, 36, 3, 0}, {"hit", -1, 36, 0, 1}, {"run", -1, 60, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement + " loop " + std::to_string(c.loop));
        movements.clear();
        Armature* a = makeMouse();
        a->getAnimation()->play(c.movement, -1, c.loop);
        frames(c.frames);
        EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), c.loopCompletes);
        EXPECT_EQ(count(MovementEventType::COMPLETE), c.completes);
        // The cases share one scene and one event list, so a mouse left behind would add its
        // events to the next case's counts.
        a->removeFromParent();
    }
}

TEST_F(ArmatureTest, PlayWithIndexFollowsTheFileOrder) {
    Armature* a = makeMouse();
    a->getAnimation()->playWithIndex(1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "hit");
    // Neither index 7 nor "fly" exists. Each request logs one line and leaves "hit" as the current
    // movement, which then still completes after its 12 frames.
    a->getAnimation()->playWithIndex(7);
    a->getAnimation()->play("fly");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "hit");
    EXPECT_EQ(gArmatureLog.size(), 2u);
    frames(12);
    EXPECT_EQ(count(MovementEventType::COMPLETE), 1);
}

TEST_F(ArmatureTest, StopPauseAndResume) {
    Armature* a = makeMouse();
    a->getAnimation()->play("run");
    frames(10);
    a->getAnimation()->pause();
    frames(100);
    EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), 0);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 10);
    a->getAnimation()->resume();
    // The 10 frames before the pause and these 20 make one pass of 30. The 100 paused frames count
    // for nothing.
    frames(20);
    EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), 1);
    a->getAnimation()->stop();
    frames(100);
    EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), 1);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, PausedNodeHalts) {
    Armature* a = makeMouse();
    a->getAnimation()->play("hit");
    frames(3);
    a->pause();
    frames(60);
    EXPECT_EQ(count(MovementEventType::COMPLETE), 0);
    a->resume();
    // 3 frames before the pause and 9 after it make the 12 of "hit", so pausing the node holds the
    // movement in place without restarting it.
    frames(9);
    EXPECT_EQ(count(MovementEventType::COMPLETE), 1);
}

TEST_F(ArmatureTest, CompletionCallbackMayRemoveTheArmature) {
    // The hit mouse: removed from its parent when its hit movement completes.
    RefPtr<Armature> a = makeMouse();
    a->getAnimation()->play("hit");
    // Replaces the recording callback from makeMouse. The armature leaves its parent while its own
    // update is still calling out, and the RefPtr above keeps it alive for the checks that follow.
    a->getAnimation()->setMovementEventCallFunc([](Armature* arm, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) arm->removeFromParent();
    });
    frames(12);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // A few more frames check that the scene keeps running after the removal.
    frames(5);
}

TEST_F(ArmatureTest, SpeedScaleAndBlendingIntoTheNextMovement) {
    Armature* a = makeMouse();
    a->getAnimation()->setSpeedScale(2.0f);
    a->getAnimation()->play("hit");
    // At double speed the 12 frames of "hit" pass in 6.
    frames(6);
    EXPECT_EQ(count(MovementEventType::COMPLETE), 1);

    a->getAnimation()->setSpeedScale(1.0f);
    a->getAnimation()->play("run");
    frames(15);                       // body at x 15
    a->getAnimation()->play("idle");  // 10 frames of blending back to x 0
    frames(5);
    Vec2 body;
    a->getBonePosition("body", &body);
    // Halfway through the blend, 5 of 10 frames, half of the old offset is left: 15 * 0.5 = 7.5.
    EXPECT_NEAR(body.x, 7.5f, 0.05f);
    frames(10);
    a->getBonePosition("body", &body);
    EXPECT_NEAR(body.x, 0.0f, 0.01f);
}

TEST_F(ArmatureTest, DrawsTheShownPictures) {
    Armature* a = makeMouse();
    a->setPosition(20, 10);
    // Each call draws into a new image, so no pixels carry over from the previous state.
    auto render = [&]() {
        RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
        img->initWithSize(40, 40);
        SceneRenderer::renderNodeTree(*img, scene, Rect(0, 0, 40, 40));
        return img;
    };
    // The body stands on (20, 10): rows from the top.
    RefPtr<Image> img = render();
    // Scene y grows upwards and image rows grow downwards, so a point at height y is read from row
    // 40 - y. Height 14 is inside the body, which covers 10 to 18, while height 25 below is above
    // it and stays transparent.
    EXPECT_GT(img->getPixel(20, 40 - 14).r, 200);
    EXPECT_GT(img->getPixel(30, 40 - 15).b, 200);  // the eye frame from the sheet
    EXPECT_EQ(img->getPixel(20, 40 - 25).a, 0);
    a->changeBoneDisplay("body", 1);
    img = render();
    EXPECT_GT(img->getPixel(20, 40 - 14).b, 200);
    // Index -1 shows no picture for the bone, so the pixel that was covered before is now
    // transparent.
    a->changeBoneDisplay("body", -1);
    img = render();
    EXPECT_EQ(img->getPixel(20, 40 - 14).a, 0);
    EXPECT_FALSE(a->changeBoneDisplay("tail", 0));
}

namespace {
// A node extending the armature, as the mini-games' boxes and mice do.
class Critter : public Armature {
public:
    // Construction and init are separate steps because init can fail, here for a name that is not
    // registered. In that case the new object is released and null returned. On success
    // autorelease hands the creation reference to the pool, so a caller that wants to keep the
    // node must retain it or add it to a parent.
    static Critter* create(const std::string& name, int kind) {
        auto* c = new Critter();
        if (!c->init(name)) {
            c->release();
            return nullptr;
        }
        c->kind = kind;
        c->autorelease();
        return c;
    }
    int kind = 0;
};
}  // namespace

TEST_F(ArmatureTest, SubclassesInitByName) {
    Critter* c = Critter::create("Mouse", 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, 2);
    EXPECT_EQ(Critter::create("Cat", 1), nullptr);
    int completes = 0;
    c->getAnimation()->setMovementEventCallFunc([&](Armature* arm, MovementEventType type, const std::string& id) {
        // The callback receives the subclass object itself, so a subclass can recognise its own
        // events by pointer.
        EXPECT_EQ(arm, c);
        if (type == MovementEventType::COMPLETE && id == "hit") ++completes;
    });
    scene->addChild(c);
    c->getAnimation()->playWithIndex(1);
    frames(20);
    EXPECT_EQ(completes, 1);
}
