#pragma once
// Listeners for touches (one by one) and keys.
#include <functional>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/input/Event.h"

namespace stage {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return type_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph-priority listener, else null.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool init() { return true; }

    // Returning true claims the touch: its moves and end come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from the listeners after it.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(const Touch* t) const;
    // Forgets a claimed touch: no further moves or end reach this listener.
    void releaseTouch(const Touch* t);

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace stage
