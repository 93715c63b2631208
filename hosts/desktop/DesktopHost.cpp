#include "DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "AppDelegate.h"
#include "DesktopBridge.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Player.h"
#include "GUI/UIManager.h"
#include "GameMain.h"
#include "Platform/Host.h"
#include "SceneDump.h"
#include "Screenshot.h"
#include "ScriptDriver.h"
#include "SdlMixerAudioBackend.h"
#include "Window.h"
#include "stage/app/GLView.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

#ifndef PIZZERIA_DEFAULT_RES
#define PIZZERIA_DEFAULT_RES "res"
#endif

namespace desktop {

namespace {

// The order in progress for the script's dumps: the fetched ingredients,
// the oven results and the placed pieces (their material ids, and each with
// its place, turn and size on the pizza).
SceneDump::OrderState orderState() {
    const Player* p = Player::getInstance();
    SceneDump::OrderState order;
    std::vector<int> chosen, placed;
    for (const FoodMaterials* m : p->selFoods()) chosen.push_back(m ? m->ID : 0);
    for (const ItemData* d : p->itemDatas()) {
        placed.push_back(d ? d->_materialId : 0);
        if (d) order.pieces.push_back({d->_materialId, d->_position.x, d->_position.y, d->_rotation, d->_scale});
    }
    order.lists = {
        {"chosen", chosen}, {"ferment", {p->fermentResult()}}, {"bake", {p->bakeResult()}}, {"placed", placed}};
    return order;
}

}  // namespace

int runHost(const HostOptions& o) {
    using namespace stage;
    auto* files = FileUtils::getInstance();
    if (!o.dataDir.empty()) files->setWritablePath(std::filesystem::absolute(o.dataDir).string());
    // The game puts "res" first on the search path; the resource folder's parent is the root for it.
    std::filesystem::path res =
        o.resDir.empty() ? std::filesystem::path(PIZZERIA_DEFAULT_RES) : std::filesystem::path(o.resDir);
    res = std::filesystem::absolute(res);
    files->setDefaultResourceRoot(res.parent_path().string());
    files->addSearchPath(res.string(), false);

    if (o.epoch)
        Clock::pinEpoch(*o.epoch);
    else if (o.headless)
        Clock::pinEpoch(static_cast<double>(std::time(nullptr)));

    Director* director = Director::getInstance();
    int scriptErrors = 0;
    // The window opens first, so the game launches with its frame size (the
    // design size follows the window's aspect ratio).
    // A driver script always runs headless, on the virtual clock.
    const bool windowed = !o.headless && o.script.empty();
    const int frameW = windowed && !o.sizeGiven ? 1136 : o.width;
    const int frameH = windowed && !o.sizeGiven ? 640 : o.height;
    Window window;
    if (windowed && !window.open("Pizzeria", frameW, frameH)) {
        if (window.noDisplay())
            std::fprintf(stderr, "pizzeria: no display to open a window on; run with --headless (see --help)\n");
        return 1;
    }
    // Sound plays only in the window; headless runs keep the recording null backend.
    if (windowed) AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
    auto* view = GLView::create("Orlenbay", Size(static_cast<float>(frameW), static_cast<float>(frameH)));
    director->setOpenGLView(view);

    // The game's host calls; ExitGame ends the loop below.
    DesktopBridge bridge;
    Host::set(&bridge);

    // The same start as the library's native entry: one application object.
    gameNativeStart();
    AppDelegate& app = *gameApplication();
    app.setSeedOverride(o.seed);
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        STAGE_LOG_ERROR("host", "the game did not start");
        return 1;
    }
    if (windowed) {
        window.attach(view);
        window.run(o.frames, [&bridge] { return bridge.quitRequested(); });
        if (!o.screenshot.empty()) writeScreenshot(o.screenshot, window.getWidth(), window.getHeight());
        AudioEngine::destroyInstance();  // before SDL goes away with the window
        window.close();
    } else if (!o.script.empty()) {
        director->setDrawEnabled(false);
        ScriptDriver::setScreenshotHook(
            [frameW, frameH](const std::string& file) { return writeScreenshot(file, frameW, frameH); });
        ScriptDriver::setQuitCheck([&bridge] { return bridge.quitRequested(); });
        ScriptDriver::setFormsProvider([] { return UIManager::getInstance()->liveWindowIds(); });
        SceneDump::setOrderProvider(orderState);
        ScriptDriver driver(std::cout, std::cerr);
        scriptErrors = driver.runFile(o.script);
        ScriptDriver::setScreenshotHook(nullptr);
        ScriptDriver::setQuitCheck(nullptr);
        ScriptDriver::setFormsProvider(nullptr);
        SceneDump::setOrderProvider(nullptr);
        if (!o.screenshot.empty()) writeScreenshot(o.screenshot, frameW, frameH);
    } else {
        const int frames = o.frames >= 0 ? o.frames : 600;
        director->setDrawEnabled(false);
        for (int i = 0; i < frames && director->getRunningScene() && !bridge.quitRequested(); ++i) director->mainLoop();
        if (!o.screenshot.empty()) writeScreenshot(o.screenshot, frameW, frameH);
    }
    KeyValueStore::getInstance()->flush();
    director->reset();
    Host::set(nullptr);
    // A script line that could not be carried out fails the run.
    return scriptErrors > 0 ? 3 : 0;
}

}  // namespace desktop
