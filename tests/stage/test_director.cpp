/*
 * Steps a director through scene switches, cross-thread work, stopped loops and virtual time, and
 * checks how a view maps frame pixels to design points. Scenes that write their enter and exit
 * calls to a shared string log let a test compare the exact order of a switch. Most tests ask for
 * a change, run a set number of frames and then read the state, so the frame counts are part of
 * what is checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "StageFixture.h"
#include "stage/app/GLView.h"
#include "stage/base/Clock.h"
#include "stage/scene/Transition.h"

using namespace stage;

namespace {
class LoggingScene : public Scene {
public:
    // Sets log and id before the scene can be entered, since both hooks use the log pointer
    // without a null test.
    static LoggingScene* make(std::vector<std::string>* log, std::string id) {
        auto* s = createAuto<LoggingScene>();
        s->log = log;
        s->id = std::move(id);
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back("enter " + id);
    }
    void onExit() override {
        log->push_back("exit " + id);
        Scene::onExit();
    }
    std::vector<std::string>* log = nullptr;
    std::string id;
};
}  // namespace

class DirectorTest : public StageTest {
protected:
    std::vector<std::string> log;  // outlives the scenes, which end in TearDown
};

TEST_F(DirectorTest, PushPausesTheCoveredSceneAndPopReentersIt) {
    auto* a = LoggingScene::make(&log, "a");
    director->replaceScene(a);
    frames(1);
    Node* child = Node::create();
    a->addChild(child);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "t");
    frames(2);
    EXPECT_EQ(ticks, 2);

    auto* b = LoggingScene::make(&log, "b");
    director->pushScene(b);
    // Three frames pass with b on top, yet the count stays at 2 because child stopped running
    // along with its scene.
    frames(3);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(ticks, 2);  // covered scene is paused

    director->popScene();
    // Both frames tick child again, 2 + 2 = 4: its timer survived the cover and needs no new
    // schedule call.
    frames(2);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter a"}));
}

TEST_F(DirectorTest, ReplaceFromInsideATimerTakesEffectBeforeTheFrameEnds) {
    Scene* next = Scene::create();
    RefPtr<Scene> keep(next);
    RefPtr<Node> n = Node::create();  // the old scene dies with the switch
    scene->addChild(n);
    // A zero delay fires within the very next frame, so the switch is requested while the old
    // scene's timers are being run.
    n->scheduleOnce([&](float) { director->replaceScene(next); }, 0.0f, "go");
    frames(1);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_FALSE(n->isRunning());
}

TEST_F(DirectorTest, FadeTransitionHandsOverAfterItsTime) {
    auto* a = LoggingScene::make(&log, "a");
    director->replaceScene(a);
    frames(1);
    auto* b = LoggingScene::make(&log, "b");
    auto* fade = TransitionFade::create(1.0f, b, Color3B::BLACK);
    ASSERT_NE(fade, nullptr);
    director->replaceScene(fade);
    frames(1);
    EXPECT_TRUE(director->isInTransition());
    // With 60 frames to the second, 1 + 29 frames is half of the one-second fade, where the cover
    // is close to opaque. One frame shifts it by about 255 / 30 = 8.5, so the tolerance of 10
    // allows for one frame.
    frames(29);
    EXPECT_NEAR(fade->coverOpacity(), 255, 10);
    frames(31);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(director->isInTransition());
    // The new scene enters before the old one leaves, the reverse of a plain push, because both
    // are shown during the fade.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "exit a"}));
}

TEST_F(DirectorTest, GameThreadQueueTakesWorkFromOtherThreads) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 100; ++j) director->performFunctionInMainThread([&] { ++ran; });
        });
    for (auto& t : threads) t.join();
    // All 400 calls are queued by now, but queued work waits for the next frame on the game
    // thread.
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 400);
}

TEST_F(DirectorTest, StoppedLoopRunsNothing) {
    int ticks = 0;
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule([&](float) { ++ticks; }, "t");
    director->stopAnimation();
    frames(5);
    EXPECT_EQ(ticks, 0);
    director->startAnimation();
    frames(5);
    // Five and not ten: frames missed while stopped are not made up.
    EXPECT_EQ(ticks, 5);
}

TEST_F(DirectorTest, AdvanceRunsWholeFrames) {
    director->advance(2.0);
    EXPECT_EQ(director->getTotalFrames(), 120u);
    director->advance(0.001);  // at least one frame
    EXPECT_EQ(director->getTotalFrames(), 121u);
}

TEST_F(DirectorTest, PinnedEpochMovesWithTheVirtualClock) {
    Clock::pinEpoch(1'000'000.0);
    EXPECT_EQ(Clock::epochSeconds(), 1'000'000);
    director->advance(2.5);
    // 1,000,002.5 seconds is cut to whole seconds, not rounded up.
    EXPECT_EQ(Clock::epochSeconds(), 1'000'002);
    EXPECT_NEAR(static_cast<double>(Clock::epochMillis()), 1'000'002'500.0, 1.0);
    // The pin belongs to Clock itself, not to this fixture, and would carry over into later tests.
    Clock::unpin();
}

TEST(GLViewTest, ShowAllLetterboxesAndMapsPoints) {
    RefPtr<GLView> v = GLView::create("Orlenbay", Size(1920, 1080));
    v->setDesignResolutionSize(1137.7778f, 640, ResolutionPolicy::SHOW_ALL);
    // 1920 / 1137.7778 and 1080 / 640 both give 1.6875, so this view has no bars. Frame y runs
    // down and design y runs up, which puts the top-left pixel at (0, 640).
    EXPECT_NEAR(v->getScale(), 1.6875f, 1e-4);
    Vec2 d = v->framePointToDesign(Vec2(0, 0));  // top-left pixel
    EXPECT_NEAR(d.x, 0, 0.01);
    EXPECT_NEAR(d.y, 640, 0.01);
    RefPtr<GLView> box = GLView::create("x", Size(1000, 1000));
    box->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    Rect vp = box->getViewportRect();
    // The width decides the scale, 1000 / 960 = 1.0417, so 640 design units fill 666.67 pixels and
    // a bar of 166.67 is left above and below.
    EXPECT_NEAR(vp.origin.y, (1000 - 640 * (1000.0f / 960)) / 2, 0.01);
    Vec2 mid = box->framePointToDesign(Vec2(500, 500));
    EXPECT_NEAR(mid.x, 480, 0.01);
    EXPECT_NEAR(mid.y, 320, 0.01);
    Vec2 back = box->designPointToFrame(mid);
    EXPECT_NEAR(back.x, 500, 0.01);
    EXPECT_NEAR(back.y, 500, 0.01);
}
