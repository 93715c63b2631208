#pragma once
// Delivers touches and keys to listeners.
//
// Order: fixed-priority listeners below 0 (lowest first), then scene-graph
// listeners with the node drawn topmost first, then fixed priorities above 0.
// A scene-graph listener hears events only while its node is in the running
// scene, running and not paused. Touches are one by one: a listener that
// claims a touch on began receives its moves and end; a swallowing claimant
// hides the touch from the listeners after it. Keys go to every keyboard
// listener in the same order until one stops the event.
//
// Input from the host is queued and delivered at the start of the next frame.
// Adding or removing listeners, and removing or destroying nodes, inside a
// callback is safe: listeners and their nodes are retained while called.
#include <memory>
#include <vector>

#include "stage/input/Event.h"
#include "stage/input/EventListener.h"

namespace stage {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    size_t listenerCount() const;

    // Queue input for the next frame (world coordinates).
    void queueTouch(TouchPhase phase, int id, Vec2 worldPoint);
    void queueKey(KeyCode key, bool pressed);
    // Delivers the queued input now (the director calls this each frame).
    void deliverQueuedInput();
    bool hasQueuedInput() const;

    // Immediate delivery (used by the queue and by tests).
    void dispatchTouch(TouchPhase phase, int id, Vec2 worldPoint);
    void dispatchKey(KeyCode key, bool pressed);

    // Number of touches currently down.
    size_t activeTouchCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
