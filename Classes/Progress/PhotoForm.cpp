/*
 * Takes a picture of another open window, previews it, and saves, shares or mails it, with a gift
 * of coins for the first share. createUI draws the picture; onButton notes in _bShare or _bMail
 * what the file is for; saveCapturePicture starts the write, and onSaved acts on those flags when
 * the result arrives. _pendingPath is filled while a write runs and keeps a second one from
 * starting. The gift runs separately from finishReward to onGiftEvent, with the tag of _spinePanel
 * as its state: waiting, opening, paid.
 */
#include "Progress/PhotoForm.h"

#include "Data/SaveManage.h"
#include "GUI/AlertDialog.h"
#include "GUI/UIManager.h"
#include "Platform/MavSDK.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Label.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Sprite.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "photo";
constexpr const char* kRemoveKey = "PhotoForm::remove";
constexpr const char* kBoxName = "Img_Capture";
constexpr float kGiftDelay = 0.1f;
constexpr float kGainSeconds = 2.0f;
constexpr float kGainRise = 200.0f;
constexpr float kGainFontSize = 50.0f;
// One above the z-order of 1 that the picture gets in createUI.
constexpr int kFrameZ = 2;
// The day scene's sky, behind whatever the main form leaves transparent.
constexpr float kSky[3] = {120 / 255.0f, 230 / 255.0f, 240 / 255.0f};

}  // namespace

PhotoForm* PhotoForm::create() { return createAuto<PhotoForm>(); }

PhotoForm::PhotoForm() : LayoutPopup(WINDOW_ID_PHOTO, kLayoutFile, kTag) {}

PhotoForm::~PhotoForm() = default;

// The picture is drawn here, once, so _captureFormId must be set before the UI is built. Only that
// window and the logo are drawn, which keeps this popup out of its own picture.
void PhotoForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) return;
    Widget* box = progress::need(_root, kBoxName, kLayoutFile, kTag);
    GTools::getInstance()->layoutCenter(box);
    if (Widget* frame = progress::need(_root, "ImgFrame", kLayoutFile, kTag)) frame->setLocalZOrder(kFrameZ);
    for (const char* name : {"Btn_Close", "Btn_Share", "Btn_Email", "Btn_Photos"}) {
        Widget* button = progress::need(_root, name, kLayoutFile, kTag);
        if (!button) continue;
        button->setTouchEnabled(true);
        const std::string key = name;
        button->addTouchEventListener([this, key](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) onButton(key);
        });
    }
    _spinePanel = progress::need(_root, "Panel_Spine", kLayoutFile, kTag);
    if (_spinePanel) _spinePanel->setContentSize(getWindowSize());

    const Size win = getWindowSize();
    _picture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (_picture) {
        Sprite* logo = Sprite::create(kLogoPicture);
        const Size l = logo ? logo->getContentSize() : Size();
        // Puts the logo in the lower right corner, placed by its centre. For a logo of 200 by 100
        // in a window 1000 wide that is (880, 70), which leaves 20 free at the right and 20 below.
        if (logo) logo->setPosition(win.width - 0.6f * l.width, 0.7f * l.height);
        if (Form* form = UIManager::getInstance()->findForm(_captureFormId)) {
            // Cleared to an opaque colour, because the file is written as JPEG, which has no
            // transparency. The logo is drawn after the window so that it lies on top.
            _picture->beginWithClear(kSky[0], kSky[1], kSky[2], 1);
            _picture->draw(form);
            if (logo) _picture->draw(logo);
            _picture->end();
        } else {
            STAGE_LOG_WARN(kTag, "window %d is not open: the picture stays empty", _captureFormId);
        }
        if (box) {
            const Size b = box->getContentSize();
            _picture->setAnchorPoint(Vec2(0.5f, 0.5f));
            _picture->setPosition(b.width / 2, b.height / 2);
            box->addChild(_picture.get(), 1);
            // Each axis gets its own factor, so the preview fills the box even when the
            // proportions differ. A picture 1000 pixels wide in a box 500 wide is scaled by 0.5.
            _picture->setScaleX(b.width / static_cast<float>(_picture->getPixelsWide()));
            _picture->setScaleY(b.height / static_cast<float>(_picture->getPixelsHigh()));
        }
    }
    showFormAction(_root, popup::kPanelGame, kBoxName, 1.0f);
}

void PhotoForm::closeForm(Ref*) {
    if (_bClosing || !_root) return;
    _bClosing = true;
    popup::closePopup(
        this, _root, kBoxName, [this](Ref*) { _root = nullptr; }, kTag);
}

void PhotoForm::onButton(const std::string& name) {
    if (_bClosing) return;
    // Handled before the permission check, so the form can be left even when pictures may not be
    // saved.
    if (name == "Btn_Close") {
        closeForm(nullptr);
        return;
    }
    if (!MavSDK::checkCanSaveImg()) return;
    if (name == "Btn_Share") {
        _bShare = true;
        saveCapturePicture();
        // The stored flag is set when the gift pays, not when it is shown, so a gift left unopened
        // is offered again at a share from a new form.
        if (!KeyValueStore::getInstance()->getBoolForKey(SAVE_KEY_CAPTURE_REWARD, false)) finishReward();
    } else if (name == "Btn_Email") {
        _bMail = true;
        saveCapturePicture();
    } else if (name == "Btn_Photos") {
        // A pending share or mail stays what it was asked to be.
        if (!_pendingPath.empty()) return;
        _bShare = false;
        // Only a plain save sets _bSaved, so a picture that was shared or mailed can still be
        // saved afterwards.
        if (_bSaved) {
            if (AlertDialog* dialog = AlertDialog::createDialog(progress::kMsgAlreadySaved, false, nullptr))
                dialog->show();
        } else {
            saveCapturePicture();
        }
    }
}

void PhotoForm::saveCapturePicture() {
    if (!_pendingPath.empty() || !_picture) return;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    const std::string given = MavSDK::getCaptureImgPath();
    const std::string name = MavSDK::checkCapturePath(given, FileUtils::getInstance()->getWritablePath());
    if (name.empty()) {
        STAGE_LOG_ERROR(kTag, "no usable picture name from the host (\"%s\"): nothing saved", given.c_str());
        // Both wishes are dropped, or a later plain save could be taken for a share or a mail.
        _bShare = _bMail = false;
        return;
    }
    // Filled before the write starts. If the callback ran at once and this line came later, the
    // path would stay set and block each further save.
    _pendingPath = name;
    // The callback holds this reference, so the form stays alive until the write has finished,
    // even if it is closed meanwhile.
    RefPtr<PhotoForm> self(this);
    _picture->saveToFile(name, RenderTexture::Format::JPEG, false,
                         [self](RenderTexture*, const std::string& full, bool ok) { self->onSaved(full, ok); });
}

void PhotoForm::onSaved(const std::string& fullPath, bool ok) {
    // Cleared first, for success and failure alike, so the next tap can start a new write.
    _pendingPath.clear();
    if (!ok) {
        STAGE_LOG_ERROR(kTag, "the picture could not be written to %s: nothing shared", fullPath.c_str());
        _bShare = _bMail = false;
        return;
    }
    _lastWritten = fullPath;
    MavSDK::flushCapturePicture(fullPath);
    if (_bShare) {
        MavSDK::share("");
        _bShare = false;
    } else if (_bMail) {
        MavSDK::shareToEmail(fullPath);
        _bMail = false;
    } else {
        _bSaved = true;
    }
}

void PhotoForm::finishReward() {
    if (_bRewardShown || !_spinePanel) return;
    _bRewardShown = true;
    _spinePanel->setVisible(true);
    _spinePanel->setTag(kGiftWaiting);
    delayExecute(this, kGiftDelay, [this] {
        _gift = SkeletonAnimation::createWithJsonFile(progress::kGiftSkeleton, progress::kGiftAtlas, 1.0f);
        _gift->setAnimation(0, progress::kGiftShake, true);
        const Size win = getWindowSize();
        _gift->setPosition(_spinePanel->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
        _spinePanel->addChild(_gift, 1);
        _spinePanel->setTouchEnabled(true);
        _spinePanel->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            // The tag lets the first tap through and drops the rest, which would otherwise start
            // the opening clip again.
            if (type != Widget::TouchEventType::ENDED || _spinePanel->getTag() != kGiftWaiting || !_gift) return;
            _spinePanel->setTag(kGiftOpening);
            SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
            _gift->setAnimation(0, progress::kGiftOpen, false);
            // The payment hangs on an event inside the opening clip, not on the tap: until the
            // event comes, no coins are paid and the form does not close by itself.
            _gift->setEventListener([this](SkeletonTrackEntry*, SkeletonEvent*) { onGiftEvent(); });
        });
    });
}

void PhotoForm::onGiftEvent() {
    // The box opens once: a second event of the clip pays nothing.
    if (!_spinePanel || _spinePanel->getTag() != kGiftOpening) return;
    _spinePanel->setTag(kGiftPaid);
    KeyValueStore* store = KeyValueStore::getInstance();
    // Asked again because onButton tested the flag before the gift was shown. If it has been set
    // since, the form waits two seconds and closes without paying.
    if (store->getBoolForKey(SAVE_KEY_CAPTURE_REWARD, false)) {
        STAGE_LOG_INFO(kTag, "the share gift was paid before; nothing more");
        delayExecute(this, kGainSeconds, [this] { closeForm(nullptr); });
        return;
    }
    const int reward = GTools::getInstance()->random(kRewardBase, kRewardRange);
    // The flag and the coins reach the disk in one flush.
    store->setBoolForKey(SAVE_KEY_CAPTURE_REWARD, true);
    progress::addCoins(reward);
    store->flush();
    NotificationCenter::getInstance()->postNotification(notify::kRefreshCoin);

    Node* gain = Node::create();
    // Passes the fade of the node on to the coin and the label, which are its children.
    gain->setCascadeOpacityEnabled(true);
    gain->setPosition(_spinePanel->convertToNodeSpace(GTools::getInstance()->toWorldPoint(_gift)));
    Sprite* coin = Sprite::create(progress::kCoinPicture);
    const float h = coin ? coin->getContentSize().height : 0;
    if (coin) gain->addChild(coin, 1);
    Label* amount = Label::createWithTTF("+" + std::to_string(reward), progress::kAmountFont, kGainFontSize);
    if (amount) {
        amount->setTextColor(Color4B(255, 255, 0, 255));
        amount->enableOutline(Color4B(0, 0, 0, 255), 1);
        // Half the coin's height reaches its lower edge, and 25 more leaves room for the text: a
        // coin 60 high puts the label at -55. Without a coin picture h is 0 and the label sits at
        // -25.
        amount->setPosition(0, -0.5f * h - 25);
        gain->addChild(amount, 2);
    }
    _spinePanel->addChild(gain, 10);
    gain->runAction(Spawn::create(MoveBy::create(kGainSeconds, Vec2(0, kGainRise)), FadeOut::create(kGainSeconds)));
    // Waits as long as the rise and the fade take, so the panel is hidden once they are over.
    // Emptying the panel removes the gift too, so _gift is cleared with it, and the callback runs
    // before the form begins to close.
    delayExecute(this, kGainSeconds, [this] {
        _spinePanel->setVisible(false);
        _spinePanel->removeAllChildren();
        _gift = nullptr;
        if (_subWindowCallback) _subWindowCallback(true);
        closeForm(nullptr);
    });
}
