#pragma once
// The one director: owns the scheduler, the action manager, the input
// dispatcher, the scene stack and the frame clock.
//
// One frame (mainLoop): switch to a pending scene, run the game-thread queue,
// deliver queued input, step actions, run timers, switch to a scene asked for
// during the frame, drain the autorelease pool, then draw when a renderer is
// attached. Headless runs and tests call advance(seconds), which runs whole
// frames of the animation interval on the virtual clock.
//
// Scenes: runWithScene starts at once; replace, push and pop take effect at
// the next frame boundary. A covered (pushed-over) scene leaves the stage and
// is paused; popping re-enters it.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "stage/base/Geometry.h"

namespace stage {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();
    static bool hasInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // ---- scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_; }
    size_t getSceneStackSize() const { return stack_.size(); }
    bool isInTransition() const;
    // Called by a finished transition.
    void finishTransition(Scene* inScene);

    // ---- view and sizes
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The design size once set, else the frame size (960 x 640 without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool) {}

    // ---- frame loop
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame of the animation interval.
    void mainLoop();
    // One frame of dt seconds (real-time hosts).
    void mainLoop(float dt);
    // Runs round(seconds / interval) frames, at least one for seconds > 0.
    void advance(double seconds);
    void advanceFrames(int frames);
    uint64_t getTotalFrames() const { return frames_; }
    // Frame time run so far.
    double getElapsedTime() const { return elapsed_; }

    // Work for the game thread, from any thread; run at the next frame.
    void performFunctionInMainThread(std::function<void()> fn);

    // Drawing, attached by the renderer. Called after each frame with the running scene.
    void setRenderHook(std::function<void(Scene*)> hook) { renderHook_ = std::move(hook); }
    void setDrawEnabled(bool on) { drawEnabled_ = on; }

    // Ends every scene, drops timers, actions, listeners and queued work (tests, shutdown).
    void reset();

private:
    Director();
    void setNextScene();
    void runQueue();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    GLView* view_ = nullptr;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    std::vector<Scene*> stack_;
    bool sendCleanupToScene_ = false;
    bool animating_ = true;
    bool drawEnabled_ = true;
    float interval_ = 1.0f / 60.0f;
    uint64_t frames_ = 0;
    double elapsed_ = 0;
    std::mutex queueLock_;
    std::vector<std::function<void()>> queue_;
    std::function<void(Scene*)> renderHook_;
};

}  // namespace stage
