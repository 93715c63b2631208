/*
 * Drives the game from a host that owns the thread and the surface. surfaceStart() prepares
 * folders and view and launches the application; after that surfaceFrame() runs the director's
 * main loop once per call, while touches and keys are put in the event dispatcher's queue.
 * gStarted is the gate they share: until a launch succeeds, frames answer false and input, pause
 * and resume do nothing.
 */
#include "JniSurface.h"

#include <cmath>

#include "stage/app/Application.h"
#include "stage/app/GLView.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/scene/Director.h"
#include "stage/storage/FileUtils.h"

using namespace stage;

namespace jnihost {
namespace {

constexpr const char* kTag = "jni";
// Set only after a successful launch, so a failed start can be tried again.
bool gStarted = false;

}  // namespace

bool surfaceStart(int width, int height, const std::string& resourceRoot, const std::string& writableFolder) {
    // One bad side replaces both: 0 x 800 becomes 960 x 640. This also applies to a later start
    // that only resizes.
    if (width <= 0 || height <= 0) {
        STAGE_LOG_WARN(kTag, "start: frame size %d x %d is not usable; using 960 x 640", width, height);
        width = 960;
        height = 640;
    }
    Director* director = Director::getInstance();
    // The game is already running, so the folders are ignored and nothing is launched twice.
    if (gStarted) {
        if (GLView* view = director->getOpenGLView())
            view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        return true;
    }
    Application* app = Application::getInstance();
    if (!app) {
        STAGE_LOG_ERROR(kTag, "start: no application object (the native start entry did not run)");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    // Both folders are set before the launch below, so the game's first file access already uses
    // them.
    if (!resourceRoot.empty()) files->setDefaultResourceRoot(resourceRoot);
    if (!writableFolder.empty()) files->setWritablePath(writableFolder);

    app->initGLContextAttrs();
    // A retry after a failed launch finds the view already there and keeps it.
    if (!director->getOpenGLView())
        director->setOpenGLView(
            GLView::create("Orlenbay", Size(static_cast<float>(width), static_cast<float>(height))));
    if (!app->applicationDidFinishLaunching()) {
        STAGE_LOG_ERROR(kTag, "start: the game did not launch");
        return false;
    }
    gStarted = true;
    return true;
}

bool surfaceFrame() {
    if (!gStarted) return false;
    Director* director = Director::getInstance();
    director->mainLoop();
    // Read after the frame has run, so the frame that ends the last scene already answers false.
    return director->getRunningScene() != nullptr;
}

void surfacePause() {
    if (Application* app = Application::getInstance(); app && gStarted) app->applicationDidEnterBackground();
}

void surfaceResume() {
    if (Application* app = Application::getInstance(); app && gStarted) app->applicationWillEnterForeground();
}

void surfaceTouch(int phase, int id, float x, float y) {
    if (!gStarted) return;
    // Stops NaN and infinity before they spread into the design coordinates.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        STAGE_LOG_WARN(kTag, "touch: point is not a number; ignored");
        return;
    }
    TouchPhase p;
    switch (phase) {
        case static_cast<int>(SurfaceTouch::Began): p = TouchPhase::Began; break;
        case static_cast<int>(SurfaceTouch::Moved): p = TouchPhase::Moved; break;
        case static_cast<int>(SurfaceTouch::Ended): p = TouchPhase::Ended; break;
        case static_cast<int>(SurfaceTouch::Cancelled): p = TouchPhase::Cancelled; break;
        default: STAGE_LOG_WARN(kTag, "touch: unknown phase %d ignored", phase); return;
    }
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    // Frame points count y downwards and design points upwards. Without a view only that flip is
    // made, with no scaling: for a window height of 640, y = 100 becomes 540.
    Vec2 design = view ? view->framePointToDesign(Vec2(x, y)) : Vec2(x, director->getWinSize().height - y);
    director->getEventDispatcher()->queueTouch(p, id, design);
}

void surfaceBackKey() {
    if (!gStarted) return;
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    // The press is queued before the release, so listeners see a complete key stroke.
    input->queueKey(KeyCode::KEY_BACK, true);
    input->queueKey(KeyCode::KEY_BACK, false);
}

}  // namespace jnihost
