// Start-up: design size and layout globals, first-run values, background and
// foreground, the native start entry.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppDelegate.h"
#include "Data/JsonReader.h"
#include "Data/ResourceManager.h"
#include "Data/SaveManage.h"
#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/MessageList.h"
#include "Entity/PathList.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "Entity/SoundList.h"
#include "GameLayout.h"
#include "GameMain.h"
#include "GameState.h"
#include "stage/app/GLView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "test_helpers_support.h"

using namespace stage;
using services_test::LogCapture;
using services_test::ServicesTest;

namespace {

// These tests launch the real delegate inside the test process, where the layout globals,
// director, search paths and key-value store are shared. The fixture therefore remembers the
// globals, detaches the view before and after each test, and resets the game state at the end.
// launch() attaches a view of the wanted size and then runs the delegate's start calls. A later
// run of the game is imitated by restarting the store, resetting the director and launching again.
struct Globals {
    float w, h, sx, sy, dx, dy;
};
// The values are matched to the fields by position, so the order here must follow Globals; as all
// fields are floats, two swapped values would still compile.
Globals readGlobals() {
    return {GAME_DEFAULT_W, GAME_DEFAULT_H, GAME_SCALE_X, GAME_SCALE_Y, GAME_DESTINY_X, GAME_DESTINY_Y};
}
void writeGlobals(const Globals& g) {
    GAME_DEFAULT_W = g.w;
    GAME_DEFAULT_H = g.h;
    GAME_SCALE_X = g.sx;
    GAME_SCALE_Y = g.sy;
    GAME_DESTINY_X = g.dx;
    GAME_DESTINY_Y = g.dy;
}

class StartupTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Read before the test launches anything, so TearDown puts back what this test found and
        // not what it made.
        saved = readGlobals();
        // With no view attached, each test decides whether the delegate finds one or has to create
        // its own.
        director->setOpenGLView(nullptr);
        // "res" then names the game's own resource folder, as in a real run.
        FileUtils::getInstance()->setDefaultResourceRoot(PIZZERIA_SOURCE_DIR);
    }
    void TearDown() override {
        director->setOpenGLView(nullptr);
        writeGlobals(saved);
        ServicesTest::TearDown();
        // Launching read the tables from this test's search paths; later
        // tests read their own.
        resetGameState();
    }
    // Launches with a window of w x h pixels.
    void launch(float w, float h) {
        // The view has to be there before the delegate finishes launching; otherwise the delegate
        // would create its own and the size asked for would not count.
        director->setOpenGLView(GLView::create("Orlenbay", Size(w, h)));
        // A fixed seed in place of the time makes every launch draw the same random numbers.
        app.setSeedOverride(1u);
        app.initGLContextAttrs();
        // A failed ASSERT returns from launch() only; the test that called it goes on.
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    SaveManage* save() { return SaveManage::getInstance(); }

    // One delegate per test, which may launch more than once, as the size cases and the later run
    // do.
    AppDelegate app;
    Globals saved{};
};

}  // namespace

TEST(StartupLayout, GlobalsBeforeLaunch) {
    // Nothing has launched in this process before the first test that does;
    // the values of the table before launch are the static ones.
    Globals g = readGlobals();
    // The horizontal scale is 0 until a launch sets it, so any other value means that one has
    // already happened and the static values are gone.
    if (g.sx != 0) GTEST_SKIP() << "an earlier test launched already";
    EXPECT_FLOAT_EQ(g.w, 960);
    EXPECT_FLOAT_EQ(g.h, 640);
    EXPECT_FLOAT_EQ(g.sy, 0);
    EXPECT_FLOAT_EQ(g.dx, 0);
    EXPECT_FLOAT_EQ(g.dy, 0);
}

TEST(StartupLayout, DesignSizeFollowsTheWindowsAspectRatio) {
    struct Case {
        float w, h, W, H;
    };
    // Wider than 3:2 keeps the height at 640 and gives the width as 640 * w / h: 2400x800 becomes
    // 1920x640. Otherwise the width stays 960 and the height is 960 * h / w: 1024x768 becomes
    // 960x720. At exactly 3:2 both rules give 960x640. A 0x0 window has no ratio and gets the
    // default size.
    const Case cases[] = {
        {1920, 1080, 640.0f * 1920 / 1080, 640},  // wider than 3:2: 640 high
        {1136, 640, 1136, 640},
        {2400, 800, 1920, 640},  // very wide
        {960, 640, 960, 640},    // exactly 3:2: the second branch
        {1440, 960, 960, 640},
        {1024, 768, 960, 720},  // 4:3
        {800, 800, 960, 960},   // square
        {640, 960, 960, 1440},  // portrait
        {0, 0, 960, 640},       // no window size at all
    };
    for (const Case& c : cases) {
        Size d = AppDelegate::designSizeFor(c.w, c.h);
        EXPECT_NEAR(d.width, c.W, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(d.height, c.H, 1e-3) << c.w << "x" << c.h;
    }
}

TEST_F(StartupTest, LaunchFixesTheDesignSizeAndGlobals) {
    struct Case {
        float w, h;
        Globals g;
    };
    // The scales are the design size over 960x640, and the last two values are the window over the
    // design size. For 1024x768 the design is 960x720, so the vertical scale is 720 / 640 = 1.125,
    // and 1024 / 960 equals 768 / 720 because the design keeps the window's aspect ratio.
    const Case cases[] = {
        {1920, 1080, {640.0f * 16 / 9, 640, 640.0f * 16 / 9 / 960, 1, 1080.0f / 640, 1080.0f / 640}},
        {1024, 768, {960, 720, 1, 1.125f, 1024.0f / 960, 768.0f / 720}},
        {960, 640, {960, 640, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left in the director, so each size starts from a fresh
        // one.
        director->reset();
        launch(c.w, c.h);
        Globals g = readGlobals();
        EXPECT_NEAR(g.w, c.g.w, 1e-3) << c.w;
        EXPECT_NEAR(g.h, c.g.h, 1e-3) << c.w;
        EXPECT_NEAR(g.sx, c.g.sx, 1e-5) << c.w;
        EXPECT_NEAR(g.sy, c.g.sy, 1e-5) << c.w;
        EXPECT_NEAR(g.dx, c.g.dx, 1e-5) << c.w;
        EXPECT_NEAR(g.dy, c.g.dy, 1e-5) << c.w;
        GLView* view = director->getOpenGLView();
        ASSERT_TRUE(view->hasDesignResolution());
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.g.w, 1e-3);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.g.h, 1e-3);
        EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
        EXPECT_NEAR(director->getWinSize().width, c.g.w, 1e-3);
    }
}

TEST_F(StartupTest, LaunchSetsTheFrameLoopSearchPathAndFirstScene) {
    LogCapture log;
    // A different interval is set first, so the 1/60 found afterwards can only come from the
    // launch.
    director->setAnimationInterval(0.5f);
    launch(1136, 640);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    // Calling front() on an empty vector is undefined, so an empty list has to stop the test here.
    ASSERT_FALSE(FileUtils::getInstance()->getSearchPaths().empty());
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), "res");
    EXPECT_NE(director->getRunningScene(), nullptr);
    GLContextAttrs a = GLView::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

TEST_F(StartupTest, LaunchReadsEveryConfigurationTable) {
    launch(1136, 640);
    // The test asks for none of these tables itself; launching has to bring them into the reader's
    // cache.
    for (const char* file :
         {"config/Ani.json", "config/Avatar.json", "config/BoundBox.json", "config/DailyTask.json",
          "config/Gather.json", "config/Images.json", "config/Item.json", "config/Level.json", "config/Material.json",
          "config/Message.json", "config/Model.json", "config/Module.json", "config/MedalCard.json", "config/Path.json",
          "config/Role.json", "config/RoleAction.json", "config/Sound.json", "config/LoginReward.json"})
        EXPECT_TRUE(JsonReader::getInstance()->isCached(file)) << file;
}

TEST_F(StartupTest, CreatesTheViewWhenThereIsNone) {
    // launch() would attach a view, so the delegate is called directly here.
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Orlenbay");
    EXPECT_FLOAT_EQ(GAME_DEFAULT_W, 960);
    EXPECT_FLOAT_EQ(GAME_DEFAULT_H, 640);
}

TEST_F(StartupTest, AnExistingViewIsKept) {
    // The name and size differ from those of a view the delegate makes, and the pointer comparison
    // below shows that it was not replaced.
    GLView* mine = GLView::create("host view", Size(1136, 640));
    director->setOpenGLView(mine);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(director->getOpenGLView(), mine);
}

TEST_F(StartupTest, AnEmptyWindowSizeFallsBackTo960x640WithOneLine) {
    LogCapture log;
    launch(0, 0);
    EXPECT_FLOAT_EQ(GAME_DEFAULT_W, 960);
    EXPECT_FLOAT_EQ(GAME_DEFAULT_H, 640);
    EXPECT_FLOAT_EQ(GAME_SCALE_X, 1);
    // Dividing the empty window by the design size would give 0; the fallback has to leave this
    // factor at 1.
    EXPECT_FLOAT_EQ(GAME_DESTINY_Y, 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "window reports a size"), 1u);
}

TEST_F(StartupTest, FirstRunWritesDayOneAndThePhotoFlag) {
    launch(960, 640);
    // Despite its name, the flag is true once the first-run values have been written. The reads
    // here pass a default that differs from the expected value, so a missing key fails as well.
    EXPECT_TRUE(save()->getBoolSave(SAVE_ID_BOOL_IS_FIRST_INSTALL, false));
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0), 1);
    KeyValueStore* kv = KeyValueStore::getInstance();
    ASSERT_TRUE(kv->hasKey(SAVE_KEY_CAPTURE_REWARD));
    EXPECT_FALSE(kv->getBoolForKey(SAVE_KEY_CAPTURE_REWARD, true));
    // On disk at once.
    restartStore();
    // A separate handle on the file shows what reached the disk. The keys are written out as text,
    // which also pins the names under which the ids are saved.
    auto disk = KeyValueStore::open(data.str() + "/store.sqlite");
    EXPECT_TRUE(disk->getBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", false));
    EXPECT_EQ(disk->getIntegerForKey("SAVE_ID_INT_GAME_DAYS", 0), 1);
}

TEST_F(StartupTest, ALaterRunKeepsWhatThePlayerEarned) {
    launch(960, 640);
    // These values all differ from the first-run ones (day 1, photo flag false), so a repeated
    // first run would show.
    save()->setIntSave(SAVE_ID_INT_GAME_DAYS, 6);
    save()->setIntSave(SAVE_ID_INT_COIN, 90);
    KeyValueStore::getInstance()->setBoolForKey(SAVE_KEY_CAPTURE_REWARD, true);
    KeyValueStore::getInstance()->flush();
    restartStore();
    // The new store and the reset director take the place of a new process; the delegate object
    // stays the same.
    director->reset();
    launch(960, 640);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0), 6);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 90);
    EXPECT_TRUE(KeyValueStore::getInstance()->getBoolForKey(SAVE_KEY_CAPTURE_REWARD, false));
}

TEST_F(StartupTest, AFirstRunCutShortIsDoneAgain) {
    // What a run killed after the day but before the flag leaves behind.
    KeyValueStore::getInstance()->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", 1);
    KeyValueStore::getInstance()->flush();
    // The day is there but the flag is not, so the first run is done again and also adds the photo
    // key that the cut run never wrote. This works only if the flag is written after the other
    // values: written earlier, it would make a half-done run look complete.
    app.initGameConfig();
    EXPECT_TRUE(save()->getBoolSave(SAVE_ID_BOOL_IS_FIRST_INSTALL, false));
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0), 1);
    EXPECT_TRUE(KeyValueStore::getInstance()->hasKey(SAVE_KEY_CAPTURE_REWARD));
}

TEST_F(StartupTest, TheSeedOverrideReplacesTheTime) {
    app.setSeedOverride(42u);
    app.initGameConfig();
    // Declarators in one statement are evaluated from left to right, so a is the first draw and b
    // the second.
    const int a = std::rand(), b = std::rand();
    // The first-run values already exist by now, yet the call must still seed again, so the next
    // two draws repeat a and b.
    app.initGameConfig();
    EXPECT_EQ(std::rand(), a);
    EXPECT_EQ(std::rand(), b);
}

TEST_F(StartupTest, BackgroundOnlyStopsTheFrameLoop) {
    launch(1136, 640);
    const Globals before = readGlobals();
    Scene* scene = director->getRunningScene();
    save()->setIntSave(SAVE_ID_INT_COIN, 5);
    const uint64_t frames = director->getTotalFrames();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // Frames requested while the loop is stopped must not be counted, nor made up for later: the
    // total after resuming is exactly 10 higher.
    director->advanceFrames(10);
    EXPECT_EQ(director->getTotalFrames(), frames);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->advanceFrames(10);
    EXPECT_EQ(director->getTotalFrames(), frames + 10);
    // Compared exactly, without a tolerance, because the pause must leave the globals untouched
    // and not work them out again.
    const Globals after = readGlobals();
    EXPECT_EQ(before.w, after.w);
    EXPECT_EQ(before.sx, after.sx);
    EXPECT_EQ(before.dy, after.dy);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 5);
}

TEST(NativeStart, ASecondCallKeepsTheLiveApplication) {
    // The capture starts before the first call so that the lines of both calls are counted.
    LogCapture log;
    gameNativeStart();
    AppDelegate* first = gameApplication();
    ASSERT_NE(first, nullptr);
    gameNativeStart();
    EXPECT_EQ(gameApplication(), first);
    // The second call still logs its line, although it keeps the first application.
    size_t mainLines = 0;
    for (const auto& l : log.all())
        if (l.tag == "main" && l.level == LogLevel::Debug) ++mainLines;
    EXPECT_EQ(mainLines, 2u);  // one line per call
}
