#pragma once
// The daily login reward (window 73), a popup of the home screen: seven day
// buttons with each day's reward, the taken days ticked and grey, the next
// day glowing when it is due, and "Btn_Get" to take it. Seven rewards in the
// life of a saved game, each at least a day (86,400 s) after the one before
// (ItemList::isLoginRewardAvailable).
//
//   LoginRewardForm* reward = LoginRewardForm::create();
//   home->addChild(reward, 10);
//   reward->setSubWindowCallback([](bool taken) { ... });  // true after a claim
//
// A claim grants coins (type 0), an avatar item (1) or a box or decoration
// (2), saves the day and the time, calls the callback with true, shows the
// item-obtained popup (whose closing posts "ENotify_RefreshCoin" and
// "ENotify_UnlockItem") and closes. The rule is tested again at the claim,
// so a second popup or a second tap can never take a day twice. A day whose
// avatar or decoration record is missing, or whose bonus type is unknown,
// grants nothing but still counts as taken (logged). The back key does
// nothing here.
#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

class LoginRewardForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Reward_Login.csb";
    static constexpr const char* kGlowLayout = "ui/Effect_RectangleSingleParticle.csb";
    static constexpr const char* kGlowClip = "animation0";
    static constexpr const char* kCoinsPicture = "imgs/ad/ui_button_getcoins_yidui.png";
    static constexpr int kGlowTag = 7301;
    static constexpr float kPopupScale = 1.5f;

    static LoginRewardForm* create();
    LoginRewardForm();
    ~LoginRewardForm() override;
    bool init() override;

    void createUI();
    void closeForm(stage::Ref* sender) override;
    // Stored only; the home screen passes false.
    void setIsGamePlaying(bool playing) { _bGamePlaying = playing; }

    // ---- read by tests
    int getClaimDay() const { return _claimDay; }
    bool isClosing() const { return _bClosing; }

private:
    void onClaim();

    int _claimDay = 0;
    bool _bGamePlaying = false;
    bool _bClosing = false;
    bool _bClaimed = false;
};
