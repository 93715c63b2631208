/*
 * Lets the player pick one of several gift boxes and pays the coins it reveals. createUI fills the
 * boxes and their skeletons, onPick accepts the first tap and starts a timed sequence on each
 * gift, and showReward draws the amount and shows it. _picked is the lock that keeps a second tap
 * from starting or paying anything. The chosen gift's sequence also ends the popup, calling the
 * opener before removing it.
 */
#include "Progress/VideoGetGiftForm.h"

#include <string>

#include "GUI/PopupSupport.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "video-gift";
constexpr const char* kRemoveKey = "VideoGetGiftForm::remove";
constexpr const char* kSkins[VideoGetGiftForm::kBoxes] = {"skins", "skins1", "skins2", "skins3"};
constexpr float kPopDelay = 0.6f;
constexpr float kRevealDelay = 1.0f;
// Counted from the tap: the other boxes shake at 2 s and show their amounts kRevealDelay later, at
// 3 s.
constexpr float kOthersDelay = 2.0f;
// Counted from the reveal, not from the tap: 1 s + 4 s puts the departure 5 s after the tap, 2 s
// after the other amounts appear.
constexpr float kLeaveDelay = 4.0f;
constexpr float kJumpHeight = 150.0f;
constexpr int kRewardZ = 10;

}  // namespace

VideoGetGiftForm* VideoGetGiftForm::create() { return createAuto<VideoGetGiftForm>(); }

VideoGetGiftForm::VideoGetGiftForm() : LayoutForm(WINDOW_ID_VIDEO_GIFT, kLayoutFile, kTag) { hideBanner(); }

VideoGetGiftForm::~VideoGetGiftForm() = default;

bool VideoGetGiftForm::init() {
    if (!Form::init()) return false;
    createUI();
    hideBanner();
    return true;
}

void VideoGetGiftForm::show() { popup::showOnScene(this, kTag); }

void VideoGetGiftForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) return;
    const Size win = getWindowSize();
    if (Widget* center = progress::need(_root, popup::kBox, kLayoutFile, kTag)) {
        // Opacity 0 hides the box panel's own picture; with cascading off first, its children keep
        // their opacity and stay visible.
        center->setCascadeOpacityEnabled(false);
        center->setOpacity(0);
        center->setPosition(Vec2(win.width * 0.5f, win.height * 0.58f));
    }
    _template = progress::need(_root, "Img_Reward", kLayoutFile, kTag);
    // Sized up front with zeros, so a box that has not been revealed reads as 0.
    _amounts.assign(kBoxes, 0);
    for (int k = 1; k <= kBoxes; ++k) {
        const std::string name = "Block_" + std::to_string(k);
        Widget* box = progress::need(_root, name.c_str(), kLayoutFile, kTag);
        if (!box) continue;
        const int index = k - 1;
        box->setTag(index);
        box->setTouchEnabled(true);
        // The index is captured by value, as the loop variable is gone by the time of a tap.
        box->addTouchEventListener([this, index](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) onPick(index);
        });
        delayShowNode(box, kPopDelay, FORM_SHOW_SPEED_NORMAL, false);
        SkeletonAnimation* gift =
            SkeletonAnimation::createWithJsonFile(progress::kGiftSkeleton, progress::kGiftAtlas, kGiftScale);
        gift->setAnimation(0, progress::kGiftIdle, true);
        const Size s = box->getContentSize();
        gift->setPosition(s.width / 2, s.height / 2);
        // A missing skin is logged and the gift is still added, so the box remains usable.
        if (!gift->setSkin(kSkins[index])) STAGE_LOG_WARN(kTag, "the gift box has no skin \"%s\"", kSkins[index]);
        box->addChild(gift);
        _boxes.push_back(box);
        _gifts.push_back(gift);
    }
}

void VideoGetGiftForm::onPick(int index) {
    // _picked starts at -1 and is set once, so further taps return here even if they arrive before
    // touch is switched off below.
    if (_picked >= 0 || index < 0 || index >= static_cast<int>(_gifts.size())) return;
    _picked = index;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    for (Widget* box : _boxes) box->setTouchEnabled(false);
    for (int i = 0; i < static_cast<int>(_gifts.size()); ++i) {
        SkeletonAnimation* gift = _gifts[static_cast<size_t>(i)];
        if (i == index) {
            gift->setAnimation(0, progress::kGiftOpen, false);
            gift->runAction(Sequence::create(DelayTime::create(kRevealDelay),
                                             CallFunc::create([this, i] { showReward(i, true); }),
                                             DelayTime::create(kLeaveDelay), CallFunc::create([this] {
                                                 // The callback or the removal may drop the last
                                                 // reference to the popup; keep holds it until this
                                                 // lambda has finished.
                                                 RefPtr<VideoGetGiftForm> keep(this);
                                                 if (_subWindowCallback) _subWindowCallback(true);
                                                 removeFromParent();
                                             })));
        } else {
            gift->runAction(Sequence::create(
                DelayTime::create(kOthersDelay),
                CallFunc::create([gift] { gift->setAnimation(0, progress::kGiftShake, false); }),
                DelayTime::create(kRevealDelay), CallFunc::create([this, i] { showReward(i, false); })));
        }
    }
}

// Reveals one box: pay is true for the tapped box and false for the others, whose amounts are for
// show and do not reach the balance.
void VideoGetGiftForm::showReward(int index, bool pay) {
    SkeletonAnimation* gift = _gifts[static_cast<size_t>(index)];
    // Drawn at the reveal, not when the boxes are built. The second argument is a count, not an
    // upper bound: 20 with 51 values gives 20 to 70.
    const int amount = GTools::getInstance()->random(kRewardBase, kRewardRange);
    _amounts[static_cast<size_t>(index)] = amount;
    if (pay) {
        progress::addCoins(amount);
        // Posted after the coins are saved, so a listener that reads the balance gets the new one.
        NotificationCenter::getInstance()->postNotification(notify::kRefreshCoin);
    }
    // Tested after the payment: a layout without the reward template costs the picture, not the
    // coins.
    if (!_template) return;
    // Cloned because several boxes show a reward at once and each needs its own number.
    Widget* reward = _template->clone();
    reward->setVisible(true);
    const Size s = gift->getContentSize();
    reward->setPosition(Vec2(s.width * 0.5f * gift->getScaleX(), s.height * 0.5f * gift->getScaleY()));
    gift->addChild(reward, kRewardZ);
    for (const char* name : {"Text_X", "Text_Number"})
        if (auto* text = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(reward, name)))
            text->enableOutline(Color4B(0, 0, 0, 255), 2);
    if (auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(reward, "Img_Reward_Icon")))
        icon->loadTexture(progress::kCoinPicture);
    progress::setText(ui::Helper::seekWidgetByName(reward, "Text_Number"), std::to_string(amount), kTag);
    if (pay) {
        // A jump with a zero offset rises 150 and lands where it started, so the reward keeps its
        // place on the gift.
        reward->runAction(JumpBy::create(1.0f, Vec2::ZERO, kJumpHeight, 1));
    } else {
        // Starts at scale 0 so the unpaid reward grows into view over 0.5 s.
        reward->setScale(0);
        reward->runAction(ScaleTo::create(0.5f, 1.0f));
    }
}
