/*
 * Defines the data passed to input listeners. A Touch is a reference counted object that follows
 * one finger through all its phases, while an Event describes a single delivery. A callback may
 * stop its event, and the dispatcher reads that flag after the callback to end the delivery.
 */
#pragma once
// Input events: touches and keys.
#include "stage/app/GLView.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/scene/Director.h"

namespace stage {

// One finger. Locations are in world (design) coordinates, y up.
class Touch : public Ref {
public:
    // All three points start equal, so getDelta is zero when a touch begins.
    Touch(int id, Vec2 p) : id_(id), start_(p), prev_(p), cur_(p) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return cur_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return cur_ - prev_; }
    // Shifts even when the point is unchanged: after a move from (10, 10) to (15, 10) the delta is
    // (5, 0), and ending at (15, 10) makes it (0, 0).
    void moveTo(Vec2 p) {
        prev_ = cur_;
        cur_ = p;
    }

    // The same points in the view's frame pixels (top-left origin, y down).
    Vec2 getLocationInView() const { return toView(cur_); }
    Vec2 getPreviousLocationInView() const { return toView(prev_); }
    Vec2 getStartLocationInView() const { return toView(start_); }
    static Vec2 toView(Vec2 design) {
        const Director* d = Director::getInstance();
        if (const GLView* view = d->getOpenGLView()) return view->designPointToFrame(design);
        // Without a view only the y axis is flipped: in a window 320 high, y = 100 becomes 220.
        return Vec2(design.x, d->getWinSize().height - design.y);
    }

private:
    int id_;
    Vec2 start_, prev_, cur_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

enum class KeyCode {
    KEY_NONE = 0,
    KEY_BACK,  // the platform back key (Escape on the desktop)
    KEY_ESCAPE,
    KEY_ENTER,
    KEY_SPACE,
    KEY_MENU,
    KEY_OTHER,
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventTouch : public Event {
public:
    explicit EventTouch(TouchPhase p) : Event(Type::Touch), phase(p) {}
    TouchPhase phase;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode k, bool pressed) : Event(Type::Keyboard), keyCode(k), isPressed(pressed) {}
    KeyCode keyCode;
    bool isPressed;
};

}  // namespace stage
