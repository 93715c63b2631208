/*
 * Shows the game in an SDL window and feeds it mouse, key and window events. open() must come
 * first, then attach(), which takes the frame size from it and installs renderFrame() as the
 * director's render hook; run() then loops until something ends it. Each pass polls events into
 * the dispatcher's queue and, when a frame is due, runs the director's main loop. The scene is
 * drawn by cairo into frame_, copied to texture_ and presented, so those two must keep the same
 * size. minimised_ stops both frames and drawing.
 */
#include "Window.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SdlLibrary.h"
#include "stage/app/Application.h"
#include "stage/app/GLView.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scene/SceneRenderer.h"

namespace desktop {
namespace {

constexpr const char* kTag = "window";
// Test mode: what happens on which frame.
constexpr uint64_t kTestPress = 10, kTestRelease = 12, kTestMinimise = 15, kTestBack = 20, kTestClose = 30;

}  // namespace

Window::~Window() { close(); }

// Builds subsystem, window, renderer and frame buffer in that order; a failure after SDL has
// started goes through close(), which undoes the steps done so far. A missing display is not
// logged here but left in noDisplay_, which tells it apart from the other failures.
bool Window::open(const std::string& title, int width, int height) {
    testMode_ = [] {
        const char* v = std::getenv("PIZZERIA_WINDOW_TEST");
        return v && std::strcmp(v, "1") == 0;
    }();
    sdl_ = sdlFunctions();
    if (!sdl_) {
        STAGE_LOG_ERROR(kTag, "cannot open a window: %s; --headless runs without it", sdlLoadError().c_str());
        return false;
    }
    if (sdl_->SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noDisplay_ = true;  // no video device at all
        return false;
    }
    // Set only after a successful start, so that close() quits the subsystems once for that start
    // and not at all when it failed.
    sdlStarted_ = true;
    // Without a display SDL falls back to a driver that draws nowhere; a window
    // nobody can see is no use, so say so (unless that driver was asked for).
    const char* driver = sdl_->SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asking for a driver.
    if (driver && (!asked || !asked[0]) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        noDisplay_ = true;
        close();
        return false;
    }
    window_ = sdl_->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        STAGE_LOG_ERROR(kTag, "cannot open a %d x %d window: %s", width, height, sdl_->SDL_GetError());
        close();
        return false;
    }
    renderer_ = sdl_->SDL_CreateRenderer(window_, -1, 0);
    // The first try leaves the choice to SDL; the second asks for the software renderer, which
    // needs no graphics driver.
    if (!renderer_) renderer_ = sdl_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        STAGE_LOG_ERROR(kTag, "cannot draw into the window: %s", sdl_->SDL_GetError());
        close();
        return false;
    }
    if (!makeFrameBuffer(width, height)) {
        close();
        return false;
    }
    STAGE_LOG_INFO(kTag, "opened %d x %d", width, height);
    return true;
}

// Replaces the texture and the cairo image together. Both formats hold 32-bit ARGB in native byte
// order, so renderFrame() can upload the pixels without converting them. Sizes below 1 are raised
// to 1, and width_ and height_ change only when the texture could be made.
bool Window::makeFrameBuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (texture_) sdl_->SDL_DestroyTexture(texture_);
    texture_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // The old texture is already gone here, so texture_ is null and renderFrame() draws nothing.
    if (!texture_) {
        STAGE_LOG_ERROR(kTag, "cannot make a %d x %d frame: %s", width, height, sdl_->SDL_GetError());
        return false;
    }
    if (frame_) cairo_surface_destroy(frame_);
    frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    width_ = width;
    height_ = height;
    return true;
}

// Retains the new view before releasing the old one, so attaching the same view again cannot
// destroy it in between. Null detaches the view; the hook is installed either way.
void Window::attach(stage::GLView* view) {
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
    if (view_) view_->setFrameSize(static_cast<float>(width_), static_cast<float>(height_));
    // The hook captures this window, so it must be removed before the window goes; close() does
    // that.
    stage::Director::getInstance()->setRenderHook([this](stage::Scene* s) { renderFrame(s); });
    stage::Director::getInstance()->setDrawEnabled(true);
}

// Takes things down in the reverse order of open(), after removing the hook that points here. Each
// pointer is cleared once released, so a second call, such as the destructor's after a failed
// open(), does nothing more to them.
void Window::close() {
    if (stage::Director::hasInstance()) stage::Director::getInstance()->setRenderHook(nullptr);
    if (view_) view_->release();
    view_ = nullptr;
    if (frame_) cairo_surface_destroy(frame_);
    frame_ = nullptr;
    if (texture_) sdl_->SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_) sdl_->SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) sdl_->SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

void Window::renderFrame(stage::Scene* scene) {
    if (!frame_ || !texture_ || minimised_) return;
    stage::SceneRenderer::renderScene(frame_, scene, view_);
    // Cairo may hold back drawing; the flush makes the pixels complete before they are read
    // directly.
    cairo_surface_flush(frame_);
    sdl_->SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame_),
                            cairo_image_surface_get_stride(frame_));
    sdl_->SDL_RenderClear(renderer_);
    // Null rectangles stretch the whole texture over the whole window.
    sdl_->SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_->SDL_RenderPresent(renderer_);
}

// Empties SDL's queue and returns false when the run should end: on quit, on window close, or when
// a resize cannot get a new frame buffer. Touches and the back key are only queued here for the
// dispatcher.
bool Window::pollEvents() {
    auto* director = stage::Director::getInstance();
    auto* input = director->getEventDispatcher();
    // Without a view, window coordinates are passed on unchanged.
    auto toDesign = [this](int x, int y) {
        stage::Vec2 p(static_cast<float>(x), static_cast<float>(y));
        return view_ ? view_->framePointToDesign(p) : p;
    };
    auto touch = [&](stage::TouchPhase phase, int x, int y) {
        stage::Vec2 d = toDesign(x, y);
        input->queueTouch(phase, 1, d);
        if (testMode_) {
            const char* name = phase == stage::TouchPhase::Began   ? "began"
                               : phase == stage::TouchPhase::Moved ? "moved"
                               : phase == stage::TouchPhase::Ended ? "ended"
                                                                   : "cancelled";
            STAGE_LOG_INFO(kTag, "test touch 1 %s at %.1f,%.1f", name, static_cast<double>(d.x),
                           static_cast<double>(d.y));
        }
    };
    SDL_Event e;
    while (sdl_->SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                // mouseDown_ keeps touches paired: a second press is ignored while one is held,
                // and moves or a release without a press are dropped. The mouse acts as finger 1.
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    touch(stage::TouchPhase::Began, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) touch(stage::TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touch(stage::TouchPhase::Ended, e.button.x, e.button.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Escape, Backspace and the system back key all act as back. Repeats are dropped,
                // so holding the key gives one press.
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                          e.key.keysym.sym == SDLK_AC_BACK)) {
                    input->queueKey(stage::KeyCode::KEY_BACK, e.type == SDL_KEYDOWN);
                    if (testMode_)
                        STAGE_LOG_INFO(kTag, "test back key %s", e.type == SDL_KEYDOWN ? "pressed" : "released");
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: return false;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (e.window.data1 > 0 && e.window.data2 > 0 &&
                            (e.window.data1 != width_ || e.window.data2 != height_)) {
                            // Also sets width_ and height_, which the view is given next; with the
                            // old size the scene would no longer fit the frame.
                            if (!makeFrameBuffer(e.window.data1, e.window.data2)) return false;
                            if (view_) view_->setFrameSize(static_cast<float>(width_), static_cast<float>(height_));
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The flag lets the application hear of the background once, even if the
                        // event comes again.
                        if (!minimised_) {
                            minimised_ = true;
                            if (testMode_) STAGE_LOG_INFO(kTag, "test minimised");
                            if (auto* app = stage::Application::getInstance()) app->applicationDidEnterBackground();
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Any of the three events may be the first sign of the window's return, so
                        // SDL's own flag is asked whether it is still minimised. Clearing
                        // minimised_ keeps the foreground call to one per return.
                        if (minimised_ && !(sdl_->SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
                            minimised_ = false;
                            if (testMode_) STAGE_LOG_INFO(kTag, "test restored");
                            if (auto* app = stage::Application::getInstance()) app->applicationWillEnterForeground();
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A drag that leaves with the focus ends there.
                        if (mouseDown_) {
                            // Cleared so that the later button release does not send Ended after
                            // Cancelled. The focus event carries no position, hence the query of
                            // the mouse state below.
                            mouseDown_ = false;
                            int x = 0, y = 0;
                            sdl_->SDL_GetMouseState(&x, &y);
                            touch(stage::TouchPhase::Cancelled, x, y);
                        }
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return true;
}

// Pushes made-up events into SDL's queue, so that they take the same way through pollEvents() as
// real ones. At most one step is done per call. The frame tests use >= because the steps wait for
// each other and may start later than their frame.
void Window::injectTestEvents(uint64_t frame) {
    if (!testMode_) return;
    SDL_Event e{};
    auto mouse = [&](bool down) {
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = sdl_->SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = width_ / 2;
        e.button.y = height_ / 2;
        sdl_->SDL_PushEvent(&e);
    };
    auto windowEvent = [&](Uint8 what) {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = sdl_->SDL_GetWindowID(window_);
        e.window.event = what;
        sdl_->SDL_PushEvent(&e);
    };
    auto key = [&](bool down) {
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sdl_->SDL_GetWindowID(window_);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        sdl_->SDL_PushEvent(&e);
    };
    // Each step once, in order: click, minimise, restore a few passes later,
    // back key, close.
    switch (testStep_) {
        case 0:
            if (frame >= kTestPress) {
                mouse(true);
                ++testStep_;
            }
            break;
        case 1:
            if (frame >= kTestRelease) {
                mouse(false);
                ++testStep_;
            }
            break;
        case 2:
            if (frame >= kTestMinimise) {
                windowEvent(SDL_WINDOWEVENT_MINIMIZED);
                ++testStep_;
            }
            break;
        case 3:
            // Counts passes, not frames, since run() adds no frames while minimised. The restore
            // is pushed on the third pass that finds the window minimised.
            if (minimised_ && ++testWait_ >= 3) {
                windowEvent(SDL_WINDOWEVENT_RESTORED);
                ++testStep_;
            }
            break;
        case 4:
            if (!minimised_ && frame >= kTestBack) {
                key(true);
                ++testStep_;
            }
            break;
        case 5:
            // Has no frame test, so the key is released on the pass right after the press.
            key(false);
            ++testStep_;
            break;
        case 6:
            if (frame >= kTestClose) {
                e.type = SDL_QUIT;
                sdl_->SDL_PushEvent(&e);
                ++testStep_;
            }
            break;
        default: break;
    }
}

// Returns 1 without a window, else 0 however the loop ends. A negative maxFrames means no limit; 0
// still polls events once but runs no frame.
int Window::run(int maxFrames, const std::function<bool()>& shouldQuit) {
    if (!window_) return 1;
    auto* director = stage::Director::getInstance();
    uint64_t frames = 0;
    uint64_t last = sdl_->SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(sdl_->SDL_GetPerformanceFrequency());
    // Real time in seconds not yet used up by a frame. What is left after a frame is held between
    // 0 and one interval: with 50 ms pending and a 20 ms interval, 30 remain and are cut to 20, so
    // at most one frame is owed.
    double pending = 0;
    while (true) {
        injectTestEvents(frames);
        if (!pollEvents()) break;
        if (!director->getRunningScene()) break;
        if (shouldQuit && shouldQuit()) break;
        if (maxFrames >= 0 && frames >= static_cast<uint64_t>(maxFrames)) break;
        const uint64_t now = sdl_->SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / freq;
        last = now;
        // Read on each pass, so a rate changed by the game takes effect at once.
        const double interval = director->getAnimationInterval();
        if (minimised_) {
            // The game is in the background: no frames, just wait for events.
            pending = 0;
            // With a null event the wait leaves what arrives in the queue for pollEvents(). The
            // 100 ms limit lets shouldQuit be asked even when nothing happens.
            sdl_->SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // The 0.1 ms tolerance avoids another wait for a sliver of time. The delay is cut to whole
        // milliseconds: with 10 ms pending of 16.7 it sleeps 6, and further passes use up the
        // rest. Test mode does not wait.
        if (pending + 1e-4 < interval && !testMode_) {
            sdl_->SDL_Delay(static_cast<Uint32>(std::max(0.0, (interval - pending) * 1000.0)));
            continue;
        }
        // One frame per pass; a slow machine runs slower instead of skipping.
        pending = std::max(0.0, std::min(pending - interval, interval));
        director->mainLoop();
        if (!director->isAnimating()) {
            // Stopped by the game (background): keep the window alive.
            sdl_->SDL_Delay(10);
        }
        // Also counts passes where the director is not animating, so maxFrames and the test steps
        // are still reached.
        ++frames;
    }
    if (testMode_) STAGE_LOG_INFO(kTag, "test finished after %llu frames", static_cast<unsigned long long>(frames));
    return 0;
}

}  // namespace desktop
