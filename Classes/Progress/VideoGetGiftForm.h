#pragma once
// The video gift (window 75), shown after a watched "Video_Reward2": four
// gift boxes, each hiding 20 to 70 coins. Tapping one opens it and pays its
// coins; the others open 2 s later showing what they held, unpaid. 5 s
// after the tap the opener's callback (when set) hears true and the popup
// is gone. Only the first tap counts. No close button; the back key does
// nothing.
#include <vector>

#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage {
class SkeletonAnimation;
}

class VideoGetGiftForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Reward_Video_GetGift.csb";
    static constexpr int kBoxes = 4;
    static constexpr int kRewardBase = 20;
    static constexpr int kRewardRange = 51;
    static constexpr float kGiftScale = 0.8f;

    static VideoGetGiftForm* create();
    VideoGetGiftForm();
    ~VideoGetGiftForm() override;
    bool init() override;

    void createUI();
    void show();

    // ---- read by tests
    const std::vector<stage::ui::Widget*>& getBoxes() const { return _boxes; }
    const std::vector<stage::SkeletonAnimation*>& getGifts() const { return _gifts; }
    int getPicked() const { return _picked; }
    // The amount each box showed (0 while hidden).
    const std::vector<int>& getAmounts() const { return _amounts; }

private:
    void onPick(int index);
    void showReward(int index, bool pay);

    stage::ui::Widget* _template = nullptr;
    std::vector<stage::ui::Widget*> _boxes;
    std::vector<stage::SkeletonAnimation*> _gifts;
    std::vector<int> _amounts;
    int _picked = -1;
};
