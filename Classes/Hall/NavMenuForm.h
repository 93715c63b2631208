#pragma once
// The navigation bar over every main form of the day scene (window 3).
//
// It shows the player's info panel (level, progress ring, badge), the coin
// board, the hall menu (a fold-out column: home, photo, decoration, sound)
// or the game menu (back, hall), the Next button that moves an order from
// one making step to the next, and the mini-game panel with its invitation.
// The day scene sets its mode every time it shows a main form.
//
// Every back request of a main form comes here (goBackFrom): the back key
// ("ENotify_Finish_GoBackMenu"), the back and home buttons and the delivery
// game's pause menu. The bar also keeps the level rule: the level is
// recomputed from the saved star total when the bar enters the scene and on
// "ENotify_RoleInfos".
//
// Next: showNext(callback) stores the continuation and offers the button; a
// press runs it 0.5 s later, or, without one, opens the next step of the
// fixed chain 46, 47, 48, 49, 50, 51, 53, 52, 54, 56, 57, 55, 58, 59, 60.
// The button hides itself when the press is carried out, so a continuation
// that opens a popup cannot be run twice; the continuation stays stored.
//
// A layout that cannot be read leaves a bar without widgets: every
// operation then does nothing, so the making steps can still hand it their
// continuations.
#include <cstdint>
#include <functional>
#include <string>

#include "GUI/LayoutForm.h"
#include "stage/base/Geometry.h"

namespace stage {
class EventListenerTouchOneByOne;
class ProgressTimer;
class Touch;
class Event;
namespace ui {
class Widget;
}
}  // namespace stage

class NavMenuForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_NavMenu.csb";
    static constexpr const char* kRingPicture = "imgs/medal/ui_jiangzhang_pinggai_03.png";
    static constexpr const char* kCoinPicture = "imgs/common/ui_coin_icon.png";
    static constexpr const char* kStarPicture = "imgs/common/ui_xingxing_01.png";
    static constexpr const char* kInviteSkeleton = "skeleton/ui/ui.json";
    static constexpr const char* kInviteAtlas = "skeleton/ui/ui.atlas";
    static constexpr const char* kInviteAppear = "xiaoyouxi_chuxian";
    static constexpr const char* kInviteStand = "xiaoyouxi_stand";
    static constexpr const char* kInviteReadyEvent = "event";
    static constexpr const char* kGiftVideoKey = "Video_Reward2";
    // Seconds between two invitations, and the grid the check runs on.
    static constexpr int kInviteInterval = 40;
    static constexpr float kInviteCheckPeriod = 2.0f;
    // Tag of the invitation's skeleton child, and the invitation's own tag once shown.
    static constexpr int kInviteSkeletonTag = 100;
    // Message boxes of the back rule.
    static constexpr int kMsgLeaveToHall = 1;
    static constexpr int kMsgLeaveToHome = 10;
    static constexpr int kMsgStepBack = 13;

    NavMenuForm();
    ~NavMenuForm() override;
    static NavMenuForm* create();

    bool init() override;
    void onEnter() override;
    void finishVideoWatch(std::string key) override;
    // Redraws the coin count from the saved coins.
    void refresh(stage::Ref* sender) override;

    // ---- modes (the day scene calls them after showing a main form)
    void showHallMenu();
    void showGameMenu();
    void showNoneMenu();
    void showInfos();
    void hideInfos();
    void showCoinBoard();
    void hideCoinBoard();
    // The folded hall menu; the column buttons glide home in 0.2 s.
    void restoreDefualtStatus();
    void hideNext();

    // ---- step chain
    // Stores the continuation (an empty one too) and offers the Next button.
    void showNext(std::function<void()> callback);
    // Hides Next and shows the next step of the chain after the current main form.
    void onClickNext(stage::Ref* sender);
    // The next step after `current`, or -1 when the chain has none.
    static int nextStepOf(int current);
    // The step before `current` (5, the hall, before 46), or -1.
    static int previousStepOf(int current);

    // ---- back rule, photo, message on request
    void goBackFrom(stage::Ref* sender);
    void showCaptureForm(stage::Ref* sender);
    void showTipDialog(stage::Ref* sender);

    // ---- level rule
    void refreshRoleInfos(stage::Ref* sender);
    // The level and what is left of the stars for a star total, by the
    // Level records (levels above 22 repeat row 22). A missing row or one
    // that needs no stars stops the climb there.
    struct LevelProgress {
        int level = 1;
        int starsLeft = 0;
        int starsNeeded = 0;  // of the level being worked on; 0 when unknown
        float percent = 0;
    };
    static LevelProgress computeLevel(int starTotal);

    // ---- hall menu animation
    void showMenu();
    void hideMenu();
    void menuItemMoveTo(stage::Node* node, const stage::Vec2& target, bool opaqueAtStart, bool appear, bool elasticOut);

    // ---- flights: `from` in the bar's space (the screen's)
    void playAddCoinAnimation(const stage::Vec2& from, int count);
    void playAddStarAnimation(const stage::Vec2& from, int count);

    // ---- mini-game panel
    void showAdPanelWith(int place);
    void hideAdPanel();
    void playAdRewardCheck();

    // ---- state (read by tests and the kitchen)
    bool isMenuOpen() const { return _bMenuOpen; }
    bool isMenuMoving() const { return _bMenuMoving; }
    bool hasNextCallback() const { return static_cast<bool>(_nextCallback); }
    int64_t getAdLastShown() const { return _adLastShown; }
    stage::ProgressTimer* getProgressRing() const { return _ring; }
    // The music that suits the current main form after a mini-game: the
    // hall's (2) in the hall and its chores, else the kitchen's (3).
    static int musicAfterMiniGame(int currentForm);

private:
    void createUI();
    void bindButtons();
    bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    void onNextPressed();
    void playFlight(const std::string& picture, stage::Node* target, const stage::Vec2& from, int count);
    void checkInvitation();
    void onInvitationTapped();
    void startMiniGame();
    void setMenuMovingFor(float seconds);
    void onGameExitHallCallback();
    void onGameLastStepCallback();
    void onGameExitAlertCallback();
    void onGameBackHallCallback();
    static int currentForm();

    stage::ui::Widget* _gameMenu = nullptr;
    stage::ui::Widget* _btnBack = nullptr;
    stage::ui::Widget* _btnHall = nullptr;
    stage::ui::Widget* _hallMenu = nullptr;
    stage::ui::Widget* _btnOpen = nullptr;
    stage::ui::Widget* _btnClose = nullptr;
    stage::ui::Widget* _btnHome = nullptr;
    stage::ui::Widget* _btnCapture = nullptr;
    stage::ui::Widget* _btnDecorate = nullptr;
    stage::ui::Widget* _btnSoundOn = nullptr;
    stage::ui::Widget* _btnSoundOff = nullptr;
    stage::ui::Widget* _btnNext = nullptr;
    stage::ui::Widget* _info = nullptr;
    stage::ui::Widget* _infoPart1 = nullptr;
    stage::ui::Widget* _infoPart2 = nullptr;
    stage::ui::Widget* _infoPart3 = nullptr;
    stage::ui::Widget* _txtLevel = nullptr;
    stage::ui::Widget* _coinBoard = nullptr;
    stage::ui::Widget* _labelCoin = nullptr;
    stage::ui::Widget* _adLayout = nullptr;
    stage::ui::Widget* _adBlock = nullptr;
    stage::ui::Widget* _miniGame = nullptr;
    stage::ui::Widget* _adPos2 = nullptr;
    stage::ProgressTimer* _ring = nullptr;  // child of "Img_Info_Part2"
    stage::RefPtr<stage::EventListenerTouchOneByOne> _touchListener;

    bool _bMenuOpen = false;
    bool _bMenuMoving = false;
    std::function<void()> _nextCallback;
    int64_t _adLastShown = 0;  // seconds since the epoch
};
