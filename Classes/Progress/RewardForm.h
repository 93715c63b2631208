#pragma once
// The free-coins popup (window 35): 50 coins for winning a mini-game, 20
// for watching a video. Nothing in the game opens it; it is complete for an
// opener that wants it.
//
//   if (RewardForm* coins = RewardForm::create()) coins->show();
//
// "Btn_Minigame" starts the mini-game module from this popup (it pays a win
// itself); when the module is left the music of the current screen plays
// again. "Btn_Video" has the navigation bar ask for the video
// "Video_Reward", which no form pays for, or shows message 5. "Btn_Close"
// and the back key close it.
#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

class RewardForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Reward.csb";
    static constexpr const char* kVideoKey = "Video_Reward";
    static constexpr int kMiniGameCoins = 50;
    static constexpr int kVideoCoins = 20;

    static RewardForm* create();
    RewardForm();
    ~RewardForm() override;
    bool init() override;

    void createUI();
    void show();
    void closeForm(stage::Ref* sender) override;

    // ---- read by tests
    bool isClosing() const { return _bClosing; }

private:
    void wireButton(const char* name, float popDelay, void (RewardForm::*action)());
    void onMiniGame();
    void onVideo();

    bool _bClosing = false;
};
