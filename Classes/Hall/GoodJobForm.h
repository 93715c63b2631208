#pragma once
// The popup that ends a chore (window 69).
//
// The chore that opens it names its own window (the caller id) and hands it a
// continuation. On entering, the popup looks through the player's pending
// chores (Player::_taskIds, Module ids) for the first whose module's window
// list starts with the caller id: that chore is taken off the list and earns
// 3 stars, otherwise the popup shows "x 0". Confirming closes the popup, adds
// the stars to the saved star total, lets the navigation bar recompute the
// level ("ENotify_RoleInfos"), flies the stars to the badge and runs the
// continuation (after the level-up popup when the level rose).
//
// The opener's sequence: construct, init(), setCallerId, setContinuation,
// show(). The popup is built once, on its first entry, so a re-entry (a
// pushed scene popped) neither builds a second layout nor counts the reward
// again; the confirm acts once.
#include <functional>

#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage {
class Node;
class Ref;
namespace ui {
class Text;
}
}  // namespace stage

class GoodJobForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_GoodJob.csb";
    static constexpr int kRewardStars = 3;

    GoodJobForm();
    ~GoodJobForm() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Adds the popup to the running day scene at z 10 (to the running scene
    // when that is not a day scene).
    void show();

    void setCallerId(int id) { _callerId = id; }
    int getCallerId() const { return _callerId; }
    void setContinuation(std::function<void()> continuation) { _continuation = std::move(continuation); }

    int getStars() const { return _stars; }
    bool isRewarded() const { return _bRewarded; }
    bool isBuilt() const { return _bBuilt; }
    bool isClosing() const { return _bClosing; }

    void createUI();
    void onTouchConfirm(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    // The continuation of the two chores before opening: the hall again,
    // then "ENotify_FinishPrepareTask".
    static std::function<void()> prepareTaskContinuation();
    // The continuation of the closing chores: a pending after-work chore
    // turns into the end of the day, then the hall again.
    static std::function<void()> dayOverContinuation();
    // Creates, sets up and shows a popup; null when its init fails (the
    // continuation then runs at once, so the day goes on).
    static GoodJobForm* open(int callerId, std::function<void()> continuation);

private:
    void computeReward();
    void afterClose();

    int _stars = 0;
    int _callerId = WINDOW_ID_GOOD_JOB;
    std::function<void()> _continuation;
    stage::ui::Text* _txtNum = nullptr;
    bool _bRewarded = false;
    bool _bBuilt = false;
    bool _bClosing = false;
};
