#pragma once
// The title screen (window 1): a sky-blue background, the animated house
// with its door, the foreground, the logo and the start button, with the
// sound switch, the parents' button, the login reward and the mini-game
// entry. Six customers stroll past the house one after another, and the
// door opens whenever one of them passes the middle of the screen.
//
// Start takes touch 3 s after the screen is built; a tap plays the start
// animation and 0.5 s later replaces the scene with the day scene. The back
// key ends the game.
//
// The login reward opens by itself 1 s after the screen is built when one
// is due (the red dot shows), and from its button; never twice at once.
// Every delay is an action of the form, so it dies with the screen.
#include <string>

#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage {
class SkeletonAnimation;
}

class HomeForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Home.csb";
    static constexpr int kRoleCount = 6;
    static constexpr float kRoleScale = 0.6f;
    static constexpr float kFirstRoleDelay = 1.0f;
    static constexpr float kRoleInterval = 15.0f;
    static constexpr float kStartLockSeconds = 3.0f;
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kLoginRewardDelay = 1.0f;
    static constexpr int kLoginRewardZOrder = 10;
    static constexpr float kWelcomeDelay = 1.0f;
    static constexpr float kDoorCloseDelay = 1.0f;
    static constexpr int kSoundWelcome = 101;
    static constexpr int kSoundStart = 102;

    // A new scene holding a new home screen (empty when the form fails).
    static stage::Scene* scene();
    static HomeForm* create();

    HomeForm();
    ~HomeForm() override;
    bool init() override;

    void createUI();
    void createRoles();
    void openHomeDoor(stage::Ref* object);
    void showLoginRewardForm();
    // The login reward's callback: taken (true) hides the red dot.
    void onLoginRewardClosed(bool taken);

    void onClickSoundOnCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClickSoundOffCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClickToParenetsCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClickLoginRewardCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClickMiniGameCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClickStartCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    // ---- read by tests
    stage::Node* getPanelGame() const { return _panelGame; }
    stage::ui::Widget* getStartPanel() const { return _startPanel; }
    stage::ui::Widget* getRedDot() const { return _redDot; }
    stage::SkeletonAnimation* getDoor() const { return _door; }
    stage::SkeletonAnimation* getStartSkeleton() const { return _startSkeleton; }
    int getLoginRewardRequests() const { return _loginRewardRequests; }

private:
    void refreshSoundButtons();
    stage::SkeletonAnimation* addSkeleton(const std::string& name, int z, const std::string& first, bool firstLoop,
                                          const std::string& then = "");
    void createRole(int index);

    stage::Node* _panelGame = nullptr;  // holder of the skeletons and customers
    stage::ui::Widget* _btnSoundOn = nullptr;
    stage::ui::Widget* _btnSoundOff = nullptr;
    stage::ui::Widget* _btnParent = nullptr;
    stage::ui::Widget* _loginReward = nullptr;
    stage::ui::Widget* _redDot = nullptr;
    stage::ui::Widget* _miniGame = nullptr;
    stage::ui::Widget* _startPanel = nullptr;
    stage::SkeletonAnimation* _door = nullptr;
    stage::SkeletonAnimation* _startSkeleton = nullptr;
    int _loginRewardRequests = 0;
};
