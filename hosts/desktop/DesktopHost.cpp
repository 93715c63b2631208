#include "DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "AppDelegate.h"
#include "stage/app/GLView.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

#ifndef PIZZERIA_DEFAULT_RES
#define PIZZERIA_DEFAULT_RES "res"
#endif

namespace desktop {

int runHost(const HostOptions& o) {
    using namespace stage;
    auto* files = FileUtils::getInstance();
    if (!o.dataDir.empty()) files->setWritablePath(std::filesystem::absolute(o.dataDir).string());
    // The game puts "res" first on the search path; the resource folder's parent is the root for it.
    std::filesystem::path res = o.resDir.empty() ? std::filesystem::path(PIZZERIA_DEFAULT_RES) : std::filesystem::path(o.resDir);
    res = std::filesystem::absolute(res);
    files->setDefaultResourceRoot(res.parent_path().string());
    files->addSearchPath(res.string(), false);

    if (o.epoch) Clock::pinEpoch(*o.epoch);
    else if (o.headless) Clock::pinEpoch(static_cast<double>(std::time(nullptr)));

    Director* director = Director::getInstance();
    auto* view = GLView::create("Orlenbay", Size(static_cast<float>(o.width), static_cast<float>(o.height)));
    director->setOpenGLView(view);

    AppDelegate app;
    if (o.seed) app.setSeedOverride(*o.seed);
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        STAGE_LOG_ERROR("host", "the game did not start");
        return 1;
    }
    if (!o.headless) {
        STAGE_LOG_WARN("host", "no window in this build yet; running headless");
    }
    const int frames = o.frames >= 0 ? o.frames : 600;
    director->setDrawEnabled(false);
    for (int i = 0; i < frames && director->getRunningScene(); ++i) director->mainLoop();
    KeyValueStore::getInstance()->flush();
    director->reset();
    return 0;
}

}  // namespace desktop
