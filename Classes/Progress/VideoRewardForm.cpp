/*
 * Offers a rewarded video and sends the request to whichever form must pay for it. The gift video
 * goes through the navigation bar, so this popup can close right after asking; the coins video is
 * asked for by this form, whose finishVideoWatch then pays. Both requests share askForVideo, which
 * first checks that a video is ready. closeForm runs once, guarded by _bClosing, and reports to
 * the opener before the closing animation.
 */
#include "Progress/VideoRewardForm.h"

#include "GUI/AlertDialog.h"
#include "GUI/BuySuccessForm.h"
#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Platform/MavSDK.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "video-offer";
constexpr const char* kRemoveKey = "VideoRewardForm::remove";
constexpr float kButtonsDelay = 0.6f;
constexpr float kCoinsPopupDelay = 1.0f;

}  // namespace

VideoRewardForm* VideoRewardForm::create() { return createAuto<VideoRewardForm>(); }

// Registers for video results at construction; the destructor takes the registration back, and the
// two must stay paired so no result is sent to a destroyed form.
VideoRewardForm::VideoRewardForm() : LayoutForm(WINDOW_ID_VIDEO_REWARD, kLayoutFile, kTag) { addVideoListener(); }

VideoRewardForm::~VideoRewardForm() { removeVideoListener(); }

bool VideoRewardForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void VideoRewardForm::show() { popup::showOnScene(this, kTag); }

void VideoRewardForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    // With no layout the form counts as closing, so closeForm returns early and the opener's
    // callback is not called.
    if (!_root) {
        _bClosing = true;
        return;
    }
    if (Widget* spine = progress::need(_root, "Panel_Spine", kLayoutFile, kTag)) spine->setVisible(false);
    GTools::getInstance()->layoutCenter(progress::need(_root, popup::kBox, kLayoutFile, kTag));
    if (Widget* video = progress::need(_root, "Btn_Video", kLayoutFile, kTag)) {
        progress::delayedButton(this, video, [this] {
            // The request is made before closing, while the form is still in place. The bar is the
            // asker here, so the result does not depend on this popup surviving.
            askForVideo(kGiftVideoKey, true);
            closeForm(nullptr);
        });
        delayShowNode(video, kButtonsDelay, FORM_SHOW_SPEED_NORMAL, false);
    }
    if (Widget* close = progress::need(_root, "Btn_Close", kLayoutFile, kTag)) {
        progress::delayedButton(this, close, [this] { closeForm(nullptr); });
        delayShowNode(close, kButtonsDelay, FORM_SHOW_SPEED_NORMAL, false);
    }
    showFormAction(_root, popup::kPanelGame, popup::kBox, 1.0f);
}

void VideoRewardForm::askForVideo(const std::string& key, bool byNavigationBar) {
    // Checked before an asker is chosen, so message 5 appears even when there is no navigation
    // bar.
    if (!MavSDK::canPlayVideo()) {
        if (AlertDialog* none = AlertDialog::createDialog(progress::kMsgNoVideo, false, nullptr)) none->show();
        return;
    }
    // The form that pays for a video is the one that asks for it.
    Form* asker = this;
    // With no day scene, or a day scene without a bar, asker becomes null and the request ends in
    // the log below.
    if (byNavigationBar) {
        GameScene* day = GameScene::running();
        asker = day ? static_cast<Form*>(day->getNavForm()) : nullptr;
    }
    if (asker)
        asker->showRewardVideo(key);
    else
        STAGE_LOG_WARN(kTag, "no navigation bar to ask for the video \"%s\"", key.c_str());
}

void VideoRewardForm::onTouchVideoReward1(Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (type == Widget::TouchEventType::BEGAN) {
        ButtonAction(button);
        SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    } else if (type == Widget::TouchEventType::ENDED || type == Widget::TouchEventType::CANCELED) {
        if (button) delayEnableWidget(button, 0.5f);
        delayExecute(this, 0.2f, [this] { askForVideo(kCoinsVideoKey, false); });
    }
}

void VideoRewardForm::finishVideoWatch(std::string key) {
    // Results for other videos can arrive too, such as the gift video; they are ignored, so this
    // form does not pay for what the bar handles.
    if (key != kCoinsVideoKey) return;
    // The coins are saved at once and only the popup waits 1 s, so closing the form in between
    // cannot lose them. The refresh message is posted later, from the coins popup's callback.
    progress::addCoins(kCoinsVideoReward);
    delayExecute(this, kCoinsPopupDelay, [this] {
        BuySuccessForm* got = BuySuccessForm::create(
            kCoinsPicture, ui::TextureResType::LOCAL, 1.0f,
            [](Ref*) { NotificationCenter::getInstance()->postNotification(notify::kRefreshCoin); }, 0);
        if (got) addChild(got, popup::kZOrder);
    });
}

void VideoRewardForm::closeForm(Ref*) {
    if (_bClosing) return;
    // Set before the callback, so an opener that calls closeForm again from inside it does not
    // start a second closing.
    _bClosing = true;
    if (_subWindowCallback) _subWindowCallback(_bCloseResult);
    popup::closePopup(
        this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
}
