#pragma once
// One customer on screen: the role's skeleton with a touch box and an order
// bubble above it ("ui/UI_Role_Dialog.csb"). It walks the scripted paths of
// "config/Path.json" step by step, posts the door notifications on the way,
// arrives with a bubble that tells the kind of order, waits with small
// gestures, reacts when accepted, served or sent away, and walks its out
// path. It also carries the order: role, demand, recipe and stars.
//
// The hall creates customers, writes their order data right after creation
// and reacts to taps; `Player::_currentRole` points at the one being served,
// through which the order card, the chat and the kitchen read and write the
// order. Popups and the home screen use the same class for figures that
// only stand, gesture or stroll.
//
// Scale: the skeleton is read at its own size and the node is scaled by the
// given scale (`roleScale`); the touch box is the role's Size in node space,
// so the box and the figure grow and shrink together.
//
// Actions: "X once, then Y looped" sets track 0 to X and queues Y looping
// after it. An action number the role does not have plays nothing and the
// current animation goes on.
//
// A customer at the end of its out path has left: it keeps its order data
// (the day's rating reads it) but is hidden and takes no taps.
//
// All timed behaviour is actions on the node or its bubble: removing the
// node (or the cleanup of its parent) cancels them.
#include <functional>
#include <string>
#include <vector>

#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Geometry.h"
#include "stage/ui/Widget.h"

namespace stage {
class FiniteTimeAction;
}

class Role;
class RoleAction;
class Path;

namespace stage::ui {
class ImageView;
}

class RoleArmature : public stage::SkeletonAnimation {
public:
    using TouchCallback = std::function<void(stage::Ref* customer, stage::ui::Widget::TouchEventType type)>;

    static constexpr const char* kDialogLayout = "ui/UI_Role_Dialog.csb";
    // Bubble pictures by order kind.
    static constexpr const char* kBubbleMedal = "imgs/dialog/ui_qipaokuang02.png";
    static constexpr const char* kBubblePlain = "imgs/dialog/ui_qipaokuang03.png";
    static constexpr const char* kBubbleDelivery = "imgs/dialog/ui_qipaokuang04.png";
    // Tag of the idle loop (hall) and of the gesture loop (popups).
    static constexpr int kIdleLoopTag = 10000;
    // Tag of the squash a tapped widget runs.
    static constexpr int kSquashTag = 10001;
    // Walking speed along a path, units per second.
    static constexpr float kWalkSpeed = 100.0f;
    // Seconds between two idle gestures.
    static constexpr float kGestureInterval = 10.0f;

    // Role action numbers.
    enum : int {
        ACTION_IDLE = 0,
        ACTION_ACCEPT = 1,
        ACTION_REFUSED = 2,
        ACTION_ARRIVE = 3,
        ACTION_IDLE_GESTURE = 9,
        ACTION_GESTURE = 10,
        ACTION_WALK_SAD = 11,
        ACTION_WALK = 12,
        ACTION_WALK_BACK = 13,
    };

    // Status of the walk.
    enum : int { STATUS_CREATED = 0, STATUS_WALKING = 1, STATUS_AT_END = 2 };

    // A new customer of the role at the scale (autoreleased), or null for a
    // null role (logged).
    static RoleArmature* create(Role* role, float scale);

    RoleArmature(Role* role, float scale);
    ~RoleArmature() override;
    bool init() override;

    void setTouchCallback(TouchCallback callback) { touchCallback = std::move(callback); }
    // Touch handler of the body, the bubble and the tip mark.
    void onTouchCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    // ---- walks
    void startGo();
    void startGoBack();
    // Carries out the step at `stepIndex` and schedules the next.
    void doAction();
    int getRoleStatus() const { return roleStatus; }
    // Ends a walk at once: stands at the end of the path and arrives.
    void finishWalkInstance();

    // ---- bubble and waiting
    // The bubble picture for `demand` (the argument is ignored).
    void refreshRoleStute(stage::Ref* object = nullptr);
    // Shows and pulses the bubble, plays the arrival gesture and, unless the
    // customer is on its way out, marks it waiting and posts
    // "ENotify_ShowRoleGuid" (the argument is ignored).
    void showDialog(int unused = 0);
    void hideDialog();
    // showDialog, then the idle loop.
    void idleAction();
    // The gesture loop of a customer shown in a popup.
    void waitAction();

    // ---- reactions
    void acceptOrder();
    // Served: leaves through the out path 1 s later.
    void happyAndGoBack();
    // Sent away: leaves unhappy through the out path 1 s later.
    void denyAndGoBack();
    // Served or sent away and not yet walking out (the 1 s before the out
    // walk); the hall restarts the out walk when that wait was cancelled.
    bool isLeaving() const { return leaving && !returning; }

    // ---- animation by action number
    // Stops the node's actions; plays the action looped, or once and then
    // action 0 looped.
    void playAnimationById(int id, bool loop);
    // Stops the node's actions; plays the actions once each in order, then
    // action 0 looped. An empty list does nothing.
    void playAnimationByIDs(const std::vector<int>& ids);

    // ---- the stroll of the home screen (points in world space)
    void moveStart(const stage::Vec2& start, const stage::Vec2& mid, const stage::Vec2& end, bool repeat,
                   std::function<void()> callback);
    // Units per second of the stroll: 20 per unit of role id (role ids below
    // 1 stroll like role 1).
    float strollSpeed() const;

    // ---- order data (public: the hall writes them after creation, the
    // order card, the chat and the kitchen read and write them)
    Role* role = nullptr;             // not owned
    RoleAction* curAction = nullptr;  // last action record looked up
    int inPathId = -1;
    int outPathId = -1;
    bool touchable = true;
    bool waiting = false;
    int demand = 0;  // 1 plain, 2 brings a medal card, 3 delivery
    bool hasMedalCard = false;
    int medalCardId = 0;                         // the card the chat chose for this customer (0 none)
    int model = 0;                               // Model id of the recipe
    int stars = 0;                               // the order's score
    Path* curStep = nullptr;                     // not owned
    std::vector<Path*> steps;                    // not owned, ascending Index
    stage::ui::Widget* body = nullptr;           // "Panel_Role"
    stage::ui::Widget* dialog = nullptr;         // "Img_Dialog"
    stage::ui::ImageView* dialogItem = nullptr;  // "Img_Item"
    stage::ui::Widget* tip = nullptr;            // "Img_Tip", kept hidden
    TouchCallback touchCallback;
    int roleStatus = STATUS_CREATED;
    bool happy = true;
    bool returning = false;
    bool canWalk = true;
    int stepIndex = 0;
    float roleScale = 1.0f;
    bool leaving = false;  // served or sent away

private:
    // Plays the role's action on track 0; false when the role lacks it.
    bool playAction(int id, bool loop);
    // The action once, then action 0 looped.
    void playOnceThenIdle(int id);
    RoleAction* lookupAction(int id);
    void startWalk(int pathId, bool back);
    void applyStepScale(const Path* step);
    // End of a path: status 2, bubble picture, idle loop.
    void arrive();
    void startIdleLoop();
    void goBackLater();
    static stage::FiniteTimeAction* squashAction();
};
