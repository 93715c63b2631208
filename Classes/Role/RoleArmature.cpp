/*
 * Shows a customer as a skeleton with an order bubble, walks it along its paths and passes taps to
 * the owner. startWalk loads the steps, doAction performs one and schedules the next, and arrive
 * ends the walk, refreshes the bubble and starts the idle gestures. roleStatus, waiting and
 * returning decide together whether a tap counts, and canWalk blocks a new walk until arrive.
 * Serving or refusing the customer plays a reaction and starts the way out 1 s later. moveStart is
 * a separate stroll between given points that uses neither the paths nor these states.
 */
#include "Role/RoleArmature.h"

#include <cmath>
#include <cstdlib>

#include "Entity/Path.h"
#include "Entity/PathList.h"
#include "Entity/Role.h"
#include "Entity/RoleAction.h"
#include "Entity/RoleActionList.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "role";
}

RoleArmature* RoleArmature::create(Role* role, float scale) {
    if (!role) {
        STAGE_LOG_ERROR(kTag, "RoleArmature::create without a role");
        return nullptr;
    }
    return createAuto<RoleArmature>(role, scale);
}

RoleArmature::RoleArmature(Role* r, float scale) : role(r), roleScale(scale) {}

RoleArmature::~RoleArmature() = default;

// Fails without a role or a skeleton. A missing bubble layout is only logged, and the figure still
// works without its bubble, which is why later methods test body, dialog, dialogItem and tip.
bool RoleArmature::init() {
    if (!role) return false;
    // The skeleton loads at scale 1 and roleScale is applied to the node, because walks turn the
    // figure by changing the sign of the node's x scale.
    if (!initWithJsonFile(role->Json, role->Atals, 1.0f)) return false;
    setName("Role_" + std::to_string(role->ID));
    setScale(roleScale);
    curAction = lookupAction(ACTION_IDLE);
    playAction(ACTION_IDLE, true);

    Node* root = ui::LayoutReader::createNode(kDialogLayout);
    if (!root) {
        STAGE_LOG_ERROR(kTag, "role %d: no bubble layout %s; the customer takes no taps", role->ID, kDialogLayout);
        return true;
    }
    // Centres the layout on the figure's origin: a role 200 wide puts its left edge at -100.
    root->setPositionX(-0.5f * role->Size.width);
    addChild(root, 1);

    body = ui::Helper::seekWidgetByName(root, "Panel_Role");
    dialog = ui::Helper::seekWidgetByName(root, "Img_Dialog");
    dialogItem = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(root, "Img_Item"));
    tip = ui::Helper::seekWidgetByName(root, "Img_Tip");
    if (!body || !dialog || !dialogItem || !tip)
        STAGE_LOG_ERROR(kTag, "%s lacks Panel_Role, Img_Dialog, Img_Item or Img_Tip", kDialogLayout);

    if (body) body->setContentSize(role->Size);
    hideDialog();
    if (tip) {
        tip->setVisible(false);
        tip->setTouchEnabled(false);
    }
    auto handler = [this](Ref* sender, Widget::TouchEventType type) { onTouchCallback(sender, type); };
    // The body takes touches only once the customer has arrived: a figure
    // in a popup or a customer walking by lets them through to what lies below.
    if (body) {
        body->setTouchEnabled(false);
        body->addTouchEventListener(handler);
    }
    if (dialog) dialog->addTouchEventListener(handler);
    if (tip) tip->addTouchEventListener(handler);
    return true;
}

// ---------------------------------------------------------------- taps

FiniteTimeAction* RoleArmature::squashAction() {
    // Wide and flat, then narrow and tall, then back to normal: 0.3 s in all, ending at scale 1,
    // so a squash that is left to run needs no clean-up.
    return Sequence::create(ScaleTo::create(0.1f, 1.3f, 0.7f), ScaleTo::create(0.1f, 0.7f, 1.3f),
                            ScaleTo::create(0.1f, 1.0f, 1.0f));
}

void RoleArmature::onTouchCallback(Ref* sender, Widget::TouchEventType type) {
    // Only a customer that has arrived and waits for its order answers: one
    // that is walking, leaving (served or sent away) or already gone does not.
    if (roleStatus != STATUS_AT_END || !touchable || !waiting || returning) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (type == Widget::TouchEventType::BEGAN) {
        if (widget) {
            // Removes a squash still running from an earlier press, so two do not scale the widget
            // at once. The tag leaves the widget's other actions alone.
            widget->stopActionByTag(kSquashTag);
            Action* squash = squashAction();
            squash->setTag(kSquashTag);
            widget->runAction(squash);
        }
    } else if (type == Widget::TouchEventType::ENDED) {
        if (widget) {
            widget->stopActionByTag(kSquashTag);
            // Stopping halfway can leave the widget at a scale such as 1.3 by 0.7, so the size is
            // restored by hand. A cancelled touch skips this because its squash runs to the end.
            widget->setScale(1.0f);
        }
        if (touchCallback) {
            // The owner may remove the customer inside the callback; keep holds it until the call
            // returns.
            RefPtr<RoleArmature> keep(this);
            touchCallback(this, Widget::TouchEventType::ENDED);
        }
    }
}

// ---------------------------------------------------------------- animation

RoleAction* RoleArmature::lookupAction(int id) {
    return role ? RoleActionList::getInstance()->getRoleActionByID(role->ID, id) : nullptr;
}

// Replaces what plays on track 0. When the role has no record for the id it returns false and
// leaves both the animation and curAction as they were.
bool RoleArmature::playAction(int id, bool loop) {
    RoleAction* rec = lookupAction(id);
    if (!rec) return false;
    curAction = rec;
    return setAnimation(0, rec->ActionName, loop) != nullptr;
}

void RoleArmature::playOnceThenIdle(int id) {
    if (!playAction(id, false)) return;
    if (RoleAction* idle = lookupAction(ACTION_IDLE)) {
        // curAction names the idle record as soon as it is queued, while the one-shot animation is
        // still playing.
        curAction = idle;
        addAnimation(0, idle->ActionName, true);
    }
}

void RoleArmature::playAnimationById(int id, bool loop) {
    // Clears all actions on this node, including pending path steps, the gesture loop and a
    // delayed departure, so none of them replaces the animation asked for.
    stopAllActions();
    if (loop)
        playAction(id, true);
    else
        playOnceThenIdle(id);
}

// Plays the ids in order and then idles. Ids without a record are skipped: if the first of two is
// unknown, the second starts at once and idle is queued behind it.
void RoleArmature::playAnimationByIDs(const std::vector<int>& ids) {
    if (ids.empty()) return;
    stopAllActions();
    bool first = true;
    for (int id : ids) {
        RoleAction* rec = lookupAction(id);
        if (!rec) continue;
        curAction = rec;
        if (first) {
            // first stays true until an animation has really started, so a failed start lets the
            // next id begin the chain instead of being queued behind nothing.
            if (setAnimation(0, rec->ActionName, false)) first = false;
        } else {
            addAnimation(0, rec->ActionName, false);
        }
    }
    // Idle is queued after the chain, or started directly when none of the ids could be played.
    if (RoleAction* idle = lookupAction(ACTION_IDLE)) {
        curAction = idle;
        if (first)
            setAnimation(0, idle->ActionName, true);
        else
            addAnimation(0, idle->ActionName, true);
    }
}

// ---------------------------------------------------------------- walks

void RoleArmature::startGo() { startWalk(inPathId, false); }

// Passing true marks the walk as the way out, which makes arrive hide the figure and keep its
// touch off.
void RoleArmature::startGoBack() { startWalk(outPathId, true); }

void RoleArmature::startWalk(int pathId, bool back) {
    // canWalk is cleared below and set again in arrive, so a second request during a walk cannot
    // restart the path.
    if (roleStatus == STATUS_WALKING || !canWalk) return;
    // The gesture loop would otherwise replace the walking animation at its next interval.
    stopActionByTag(kIdleLoopTag);
    steps = PathList::getInstance()->getPathListByID(pathId);
    if (steps.empty()) STAGE_LOG_WARN(kTag, "role %d: path %d has no steps", role ? role->ID : 0, pathId);
    roleStatus = STATUS_WALKING;
    returning = back;
    canWalk = false;
    stepIndex = 0;
    // Touch goes off for the walk; arrive turns it on again unless the customer is leaving.
    if (body) body->setTouchEnabled(false);
    setVisible(true);
    // The bubble goes first, so a path that ends on its first step still
    // arrives with its bubble shown.
    hideDialog();
    doAction();
}

// Only the facing is taken from the step: a ScaleX of 0 would hide the customer.
void RoleArmature::applyStepScale(const Path* step) { setScale(step->ScaleX < 0 ? -roleScale : roleScale, roleScale); }

// Performs the step at stepIndex, then either schedules itself for the next one or arrives. Steps
// run one after another through actions, so stopping this node's actions stops the path.
void RoleArmature::doAction() {
    if (steps.empty() || stepIndex < 0 || static_cast<size_t>(stepIndex) >= steps.size()) return;
    // Door messages and arrival call out to listeners, which may release the customer while this
    // method is still running.
    RefPtr<RoleArmature> keep(this);
    curStep = steps[static_cast<size_t>(stepIndex)];
    const Path* step = curStep;
    FiniteTimeAction* move = nullptr;
    switch (step->Action) {
        case 0:  // place
            setPosition(step->position);
            setLocalZOrder(step->Zorder);
            applyStepScale(step);
            playAction(ACTION_IDLE, true);
            break;
        case 1: {  // walk
            applyStepScale(step);
            setLocalZOrder(step->Zorder);
            // The sad walk is the default. A step with IsBack set takes the back view whatever the
            // mood; otherwise a happy customer gets the normal walk, except a delivery customer,
            // who keeps the default.
            int walk = ACTION_WALK_SAD;
            if (step->IsBack != 0)
                walk = ACTION_WALK_BACK;
            else if (happy && (!role || role->Type != E_ROLE_TYPE_DELIVERY))
                walk = ACTION_WALK;
            playAction(walk, true);
            // Time comes from the distance still to go, so the pace is the same on short and long
            // steps, and a step to the current place takes 0 s.
            const float seconds = getPosition().distance(step->position) / kWalkSpeed;
            // Copied for the callback, which sets the depth again when the move ends, whatever
            // curStep is by then.
            const int z = step->Zorder;
            move = Sequence::create(MoveTo::create(seconds, step->position),
                                    CallFunc::create([this, z] { setLocalZOrder(z); }));
            break;
        }
        case 2:  // stand
            playAction(ACTION_IDLE, true);
            setLocalZOrder(step->Zorder);
            applyStepScale(step);
            break;
        // Door steps post a message and do not move the figure; the step's Delay is what gives the
        // door time before the next step.
        case 3: NotificationCenter::getInstance()->postNotification(notify::kOpenDoor); break;
        case 4: NotificationCenter::getInstance()->postNotification(notify::kCloseDoor); break;
        default: break;
    }
    // Raised before scheduling, so the delayed call finds the next step. With three steps the
    // index becomes 3 after the last one, which selects the arrival branches.
    ++stepIndex;
    if (static_cast<size_t>(stepIndex) < steps.size()) {
        std::vector<FiniteTimeAction*> seq;
        if (move) seq.push_back(move);
        // The pause follows the move, so a walk of 2 s with a Delay of 1 starts the next step
        // after 3 s. The last step's Delay is not used.
        seq.push_back(DelayTime::create(step->Delay));
        seq.push_back(CallFunc::create([this] { doAction(); }));
        runAction(Sequence::create(seq));
    } else if (move) {
        // A final walk arrives when its move ends; other final steps arrive at once, within this
        // call.
        runAction(Sequence::create(move, CallFunc::create([this] { arrive(); })));
    } else {
        arrive();
    }
}

// Ends a walk in either direction. The status is set before the bubble appears, because
// onTouchCallback refuses taps in any other status.
void RoleArmature::arrive() {
    canWalk = true;
    roleStatus = STATUS_AT_END;
    // At the end of its out path the customer has left the hall: it stays
    // listed for the day but is no longer drawn.
    if (returning) setVisible(false);
    if (body) body->setTouchEnabled(!returning);
    // The picture is chosen before idleAction shows the bubble, so it does not open with the
    // previous one.
    refreshRoleStute(nullptr);
    idleAction();
}

// Skips the rest of a walk and puts the customer where the path would have left it; does nothing
// unless a walk is under way.
void RoleArmature::finishWalkInstance() {
    if (roleStatus != STATUS_WALKING) return;
    // Must come before arrive: a step still scheduled would call doAction again after the arrival.
    stopAllActions();
    if (!steps.empty()) {
        const Path* last = steps.back();
        // The position comes from the last step that places or walks: a door
        // or stand step names no place of its own.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if ((*it)->Action == 0 || (*it)->Action == 1) {
                setPosition((*it)->position);
                break;
            }
        }
        // Depth and facing come from the very last step even when the position does not. A walk to
        // (300, 50) followed by a door step ends at (300, 50) with the door step's Zorder and
        // ScaleX.
        setLocalZOrder(last->Zorder);
        applyStepScale(last);
    }
    arrive();
    // showDialog has just set the bubble to scale 0 to let it grow; here it appears at full size
    // at once.
    if (dialog) dialog->setScale(1.0f);
}

// ---------------------------------------------------------------- bubble

void RoleArmature::refreshRoleStute(Ref*) {
    if (!dialogItem) return;
    // Demand 3 shows the delivery bubble. Demand 2 shows the medal bubble with a medal card and
    // the plain one without; demand 1 is plain too. Other values leave the picture unchanged.
    const char* picture = nullptr;
    if (demand == 3)
        picture = kBubbleDelivery;
    else if (demand == 2 && hasMedalCard)
        picture = kBubbleMedal;
    else if (demand == 1 || demand == 2)
        picture = kBubblePlain;
    if (picture) dialogItem->loadTexture(picture);
}

// The pulse is stopped first, as it would go on scaling a hidden bubble. The waiting flag is left
// alone, so hiding the bubble does not by itself end the wait.
void RoleArmature::hideDialog() {
    if (!dialog) return;
    dialog->stopAllActions();
    dialog->setVisible(false);
    dialog->setBright(false);
    dialog->setTouchEnabled(false);
}

// Opens the bubble, plays the arrival gesture and, unless the customer is on the way out, makes it
// ready for taps. The argument is not used.
void RoleArmature::showDialog(int) {
    RefPtr<RoleArmature> keep(this);
    if (dialog) {
        dialog->stopAllActions();
        dialog->setVisible(true);
        dialog->setBright(true);
        dialog->setTouchEnabled(true);
        // From scale 0 the first round grows the bubble into view. Later rounds start from 1.0 and
        // are a small pulse, repeated every 0.8 + 0.1 + 0.05 + 6 = 6.95 s.
        dialog->setScale(0.0f);
        dialog->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, 1.05f), ScaleTo::create(0.1f, 0.95f),
                                                   ScaleTo::create(0.05f, 1.0f), DelayTime::create(6.0f))));
    }
    playOnceThenIdle(ACTION_ARRIVE);
    if (!returning) {
        // Set before the message is posted, so a listener already finds the customer waiting.
        waiting = true;
        NotificationCenter::getInstance()->postNotification(notify::kShowRoleGuid);
    }
}

void RoleArmature::idleAction() {
    showDialog(0);
    startIdleLoop();
}

void RoleArmature::startIdleLoop() {
    // The idle loop and the loop of waitAction share one tag, so starting either ends the other
    // and gestures do not overlap.
    stopActionByTag(kIdleLoopTag);
    Action* loop = RepeatForever::create(Sequence::create(DelayTime::create(kGestureInterval), CallFunc::create([this] {
                                                              // Delivery customers keep still while they wait.
                                                              if (role && role->Type != E_ROLE_TYPE_DELIVERY)
                                                                  playOnceThenIdle(ACTION_IDLE_GESTURE);
                                                          })));
    loop->setTag(kIdleLoopTag);
    runAction(loop);
}

void RoleArmature::waitAction() {
    stopActionByTag(kIdleLoopTag);
    Action* loop = RepeatForever::create(Sequence::create(DelayTime::create(kGestureInterval), CallFunc::create([this] {
                                                              // Picks one of three cases: 1 plays ACTION_GESTURE,
                                                              // 2 ACTION_ARRIVE and 0 ACTION_IDLE_GESTURE. A
                                                              // delivery customer gets ACTION_GESTURE for 0 as
                                                              // well, so about two times in three.
                                                              const int r = std::rand() % 3;
                                                              int id = ACTION_GESTURE;
                                                              if (r == 2)
                                                                  id = ACTION_ARRIVE;
                                                              else if (r == 0)
                                                                  id = (role && role->Type == E_ROLE_TYPE_DELIVERY)
                                                                           ? ACTION_GESTURE
                                                                           : ACTION_IDLE_GESTURE;
                                                              playOnceThenIdle(id);
                                                          })));
    loop->setTag(kIdleLoopTag);
    runAction(loop);
}

// ---------------------------------------------------------------- reactions

void RoleArmature::acceptOrder() { playOnceThenIdle(ACTION_ACCEPT); }

// The 1 s pause lets the reaction be seen before the walking animation replaces it.
void RoleArmature::goBackLater() {
    leaving = true;
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { startGoBack(); })));
}

void RoleArmature::happyAndGoBack() {
    // Cleared first, so taps during the reaction and the pause are refused although the customer
    // still stands at the end of its path.
    waiting = false;
    playOnceThenIdle(ACTION_ACCEPT);
    goBackLater();
}

void RoleArmature::denyAndGoBack() {
    waiting = false;
    // Must be set before the way out begins, since doAction reads it to choose the sad walk.
    happy = false;
    playOnceThenIdle(ACTION_REFUSED);
    goBackLater();
}

// ---------------------------------------------------------------- stroll

float RoleArmature::strollSpeed() const {
    int id = role ? role->ID : 0;
    if (id < 1) {
        STAGE_LOG_WARN(kTag, "role id %d strolls at the speed of role 1", id);
        id = 1;
    }
    // Works out to 20 units a second for each step of the id: role 3 strolls at 60. The id is at
    // least 1 here, so the speed is never 0 and moveStart can divide by it.
    return static_cast<float>(id) * 100.0f * 0.2f;
}

// Walks from start through mid to end, then hides and returns to start. The callback runs at mid,
// once in each round when repeating.
void RoleArmature::moveStart(const Vec2& startWorld, const Vec2& midWorld, const Vec2& endWorld, bool repeat,
                             std::function<void()> callback) {
    Node* parent = getParent();
    // Actions move the node in its parent's space, so the world points are converted; without a
    // parent they are used as given.
    const Vec2 start = parent ? parent->convertToNodeSpace(startWorld) : startWorld;
    const Vec2 mid = parent ? parent->convertToNodeSpace(midWorld) : midWorld;
    const Vec2 end = parent ? parent->convertToNodeSpace(endWorld) : endWorld;
    // A negative x scale turns the figure to the right, so a stroll with start left of end is
    // mirrored.
    if (start.x < end.x)
        setScale(-roleScale, roleScale);
    else
        setScale(roleScale, roleScale);
    playAction(ACTION_WALK, true);
    const float speed = strollSpeed();
    const int id = role && role->ID > 0 ? role->ID : 1;
    // The pause grows with the id: a draw of 5 gives role 3 a wait of 15 s.
    const float pause = static_cast<float>(GTools::getInstance()->random(2, 10) * id);
    FiniteTimeAction* once = Sequence::create(
        Place::create(start), Show::create(), MoveTo::create(start.distance(mid) / speed, mid),
        CallFunc::create([callback] {
            if (callback) callback();
        }),
        MoveTo::create(mid.distance(end) / speed, end), Hide::create(), Place::create(start), DelayTime::create(pause));
    if (repeat)
        runAction(RepeatForever::create(once));
    else
        runAction(once);
}
