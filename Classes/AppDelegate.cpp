/*
 * Runs the launch in a fixed order: clear leftover game state, find or create the view, derive a
 * design size from the window and publish it in the layout globals. After that come the search
 * path and first-run values, then the configuration tables, and last the loading scene. Each step
 * relies on the ones before it, since scenes are laid out from the globals and tables are found
 * through the search path. Going to the background or returning only stops and restarts the
 * director's animation.
 */
#include "AppDelegate.h"

#include <cmath>
#include <cstdlib>
#include "GUI/AlertDialog.h"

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
#include "GameState.h"
#include "Hall/LoadingForm.h"
#include "stage/app/GLView.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

using namespace stage;

namespace {
constexpr const char* kTag = "app";

// Reads every configuration table, so bad data is reported at start.
void readConfiguration() {
    // The returned pointers are dropped because the calls matter for what getInstance() does on
    // first use; ResourceManager, for one, loads its records there. The search path must already
    // be set.
    ItemList::getInstance();
    MessageList::getInstance();
    AniList::getInstance();
    SoundList::getInstance();
    ResourceManager::getInstance();
    PathList::getInstance();
    RoleList::getInstance();
    RoleActionList::getInstance();
}
}  // namespace

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

Size AppDelegate::designSizeFor(float w, float h) {
    // Written as a negated test so that NaN, which fails every comparison, also gets the base
    // size.
    if (!(w > 0) || !(h > 0)) return Size(GAME_BASE_W, GAME_BASE_H);
    const float r = w / h;
    // A 1280 x 720 window has r = 1.78 and gives about 1138 x 640. A 1024 x 768 window has r =
    // 1.33 and gives 960 x 720. Exactly 3:2 takes the second branch and gives 960 x 640.
    if (r > 1.5f) return Size(r * GAME_BASE_H, GAME_BASE_H);
    return Size(GAME_BASE_W, (h / w) * GAME_BASE_W);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A launch starts from nothing the game kept, even when the process
    // outlived an earlier one.
    resetGameState();
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    // A view left from an earlier launch in the same process is kept.
    if (!view) {
        view = GLView::create("Orlenbay");
        director->setOpenGLView(view);
    }
    Size frame = view->getFrameSize();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);

    // The window size in points: no design resolution applies yet, so it is the frame size.
    if (!(frame.width > 0) || !(frame.height > 0) || !std::isfinite(frame.width) || !std::isfinite(frame.height)) {
        STAGE_LOG_WARN(kTag, "the window reports a size of %g x %g; using 960 x 640", static_cast<double>(frame.width),
                       static_cast<double>(frame.height));
        // The view is told about the replacement too, so its frame and the ratios computed below
        // agree.
        frame = Size(GAME_BASE_W, GAME_BASE_H);
        view->setFrameSize(frame.width, frame.height);
    }
    const Size win = frame;
    const Size design = designSizeFor(win.width, win.height);

    GAME_DEFAULT_W = design.width;
    GAME_DEFAULT_H = design.height;
    GAME_SCALE_X = design.width / GAME_BASE_W;
    GAME_SCALE_Y = design.height / GAME_BASE_H;
    // Window points per design unit. Both axes come out equal, apart from rounding, because the
    // design size keeps the window's shape: 1280 x 720 gives 1.125 for each.
    GAME_DESTINY_X = frame.width / design.width;
    GAME_DESTINY_Y = frame.height / design.height;

    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::SHOW_ALL);

    // Must precede readConfiguration(), as it adds the "res" search path.
    initGameConfig();

    readConfiguration();
    // A rewarded video that fails shows message 5, whoever asked for it.
    AlertDialog::installVideoFailedPresenter();
    director->runWithScene(LoadingForm::scene());
    return true;
}

void AppDelegate::initGameConfig() {
    // The test is for presence and not for value, so an override of 0 is still used as the seed.
    std::srand(seedOverride_ ? *seedOverride_ : static_cast<unsigned>(Clock::epochSeconds()));

    FileUtils::getInstance()->addSearchPath("res", true);

    SaveManage* save = SaveManage::getInstance();
    // True means an earlier launch got through the whole block below; a fresh store has no value
    // and reads false.
    if (save->getBoolSave(SAVE_ID_BOOL_IS_FIRST_INSTALL, false)) return;

    // The flag goes last: a first run killed half-way is simply done again.
    save->setIntSave(SAVE_ID_INT_GAME_DAYS, 1);
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setBoolForKey(SAVE_KEY_CAPTURE_REWARD, false);
    // This key is written past SaveManage, whose setters flush by themselves, so it needs its own
    // flush before the flag is stored.
    store->flush();
    save->setBoolSave(SAVE_ID_BOOL_IS_FIRST_INSTALL, true);
    STAGE_LOG_INFO(kTag, "first run: day 1");
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
