#pragma once
// The video offer (window 74): a gift for watching a rewarded video. "Btn_Video"
// has the navigation bar ask the host for the video "Video_Reward2" (the bar
// opens the gift boxes when it is watched) or shows message 5 when none is
// ready; either way the offer closes. "Btn_Close" closes it. Closing calls
// the opener's callback, when there is one, with the close result (false).
//
// The offer also answers the older "Video_Reward1" request (onTouchVideoReward1,
// for a button of the opener's layout): this form asks for that video itself
// and, when it is watched, pays 20 coins and 1 s later shows the coins
// popup. The back key does nothing here.
#include <string>

#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

class VideoRewardForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Reward_Video.csb";
    static constexpr const char* kGiftVideoKey = "Video_Reward2";
    static constexpr const char* kCoinsVideoKey = "Video_Reward1";
    static constexpr const char* kCoinsPicture = "imgs/common/ui_reward_1.png";
    static constexpr int kCoinsVideoReward = 20;

    static VideoRewardForm* create();
    VideoRewardForm();
    ~VideoRewardForm() override;
    bool init() override;

    void createUI();
    void show();
    void closeForm(stage::Ref* sender) override;
    void finishVideoWatch(std::string key) override;
    // The "Video_Reward1" button: squash and sound on press; on release (or
    // cancel) the button rests 0.5 s and 0.2 s later the video is asked for.
    void onTouchVideoReward1(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    // ---- read by tests
    bool isClosing() const { return _bClosing; }

private:
    void askForVideo(const std::string& key, bool byNavigationBar);

    bool _bCloseResult = false;
    bool _bClosing = false;
};
