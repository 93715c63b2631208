/*
 * Runs the frame loop and moves scenes on and off the stage. Scene calls change stack_ at once but
 * just record the target in next_; setNextScene later performs the exit and enter calls, at a
 * frame boundary or straight away for the first scene. The stack, next_ and running_ each hold
 * their own reference, so a scene dropped from one stays alive through the others. Scene and frame
 * state has no lock and belongs to the game thread, while queue_ is guarded by queueLock_ for use
 * from other threads.
 */
#include "stage/scene/Director.h"

#include <cmath>

#include "stage/actions/ActionManager.h"
#include "stage/app/GLView.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Scheduler.h"
#include "stage/scene/Transition.h"

namespace stage {
namespace {
Director* gDirector = nullptr;
}

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();  // lives for the whole run
    return gDirector;
}

bool Director::hasInstance() { return gDirector != nullptr; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    stack_.push_back(scene);
    if (next_) next_->release();
    next_ = scene;
    next_->retain();
    sendCleanupToScene_ = false;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    // Asking again for the scene already pending changes nothing.
    if (scene == next_) return;
    // Retained before the top of the stack is released, because both may be the same scene.
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    if (next_) next_->release();
    next_ = scene;
    next_->retain();
    sendCleanupToScene_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    stack_.push_back(scene);
    if (next_) next_->release();
    next_ = scene;
    next_->retain();
    // A covered scene exits without cleanup, since it stays on the stack and is entered again when
    // popped to.
    sendCleanupToScene_ = false;
}

void Director::popScene() {
    if (stack_.empty()) return;
    if (stack_.size() == 1) {
        STAGE_LOG_WARN("stage", "popScene on the last scene: ignored");
        return;
    }
    // Gives up the stack's reference alone. If the popped scene is running, running_ keeps it
    // alive until the switch.
    stack_.back()->release();
    stack_.pop_back();
    if (next_) next_->release();
    next_ = stack_.back();
    next_->retain();
    sendCleanupToScene_ = true;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_) != nullptr; }

// Goes through the normal replacement, so the transition stays the running scene until the next
// switch.
void Director::finishTransition(Scene* inScene) { replaceScene(inScene); }

void Director::setNextScene() {
    Scene* next = next_;
    // Cleared before the callbacks below, so a scene change they ask for is kept in next_ for the
    // following switch.
    next_ = nullptr;
    if (!next) return;
    const bool oldIsTransition = dynamic_cast<TransitionScene*>(running_) != nullptr;
    const bool newIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    Scene* old = running_;
    // The outgoing scene of a transition is ended by the transition itself.
    if (old && !newIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
    }
    running_ = next;  // takes next_'s reference
    if (old) old->release();
    // A scene coming out of a transition may already be running, and then gets neither call here.
    // One that is not running, such as a scene uncovered by a pop, is entered and told that its
    // transition has finished.
    if (!oldIsTransition || !running_->isRunning()) {
        if (!running_->isRunning()) running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// ---------------------------------------------------------------- sizes

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    if (!view_) return Size(960, 640);
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

// ---------------------------------------------------------------- frames

void Director::setAnimationInterval(float seconds) {
    // Zero and negative values are ignored, because advance() divides by the interval.
    if (seconds > 0) interval_ = seconds;
}

void Director::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.push_back(std::move(fn));
}

void Director::runQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        // Swapping the queue out lets the functions run without the lock. They can then queue more
        // work, which waits for the next frame, where holding the mutex would deadlock.
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
}

void Director::mainLoop() { mainLoop(interval_); }

void Director::mainLoop(float dt) {
    // While stopped, scene switches, queued work, timers and the clock all stand still.
    if (!animating_) return;
    if (next_) setNextScene();
    runQueue();
    eventDispatcher_->deliverQueuedInput();
    actionManager_->update(dt);
    scheduler_->update(dt);
    if (next_) setNextScene();
    // Drained after the second switch, so objects autoreleased during the frame last through all
    // of its steps, and before the render hook is called.
    AutoreleasePool::instance().drain();
    ++frames_;
    elapsed_ += dt;
    Clock::advance(dt);
    if (drawEnabled_ && renderHook_ && running_) renderHook_(running_);
}

void Director::advance(double seconds) {
    if (seconds <= 0) return;
    // With an interval of 1/60, 0.1 s gives 6 frames, and 0.001 s rounds to 0 and is raised to 1.
    // The rounding remainder is not carried to the next call.
    long n = std::lround(seconds / interval_);
    advanceFrames(n < 1 ? 1 : static_cast<int>(n));
}

void Director::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) mainLoop(interval_);
}

void Director::reset() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* s = running_;
        // Cleared first, so exit callbacks that ask for the running scene get null.
        running_ = nullptr;
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
        s->release();
    }
    // The running scene is normally on the stack as well, with a separate reference, so it gets a
    // second cleanup here before its last release.
    for (Scene* s : stack_) {
        s->cleanup();
        s->release();
    }
    stack_.clear();
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        queue_.clear();
    }
    AutoreleasePool::instance().drain();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    // Listeners are gone by now, so leftover input is delivered without reaching them.
    eventDispatcher_->deliverQueuedInput();
    // The view, frame interval, render hook and draw switch keep their values through a reset.
    animating_ = true;
    frames_ = 0;
    elapsed_ = 0;
}

}  // namespace stage
