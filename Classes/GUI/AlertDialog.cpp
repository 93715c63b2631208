/*
 * Runs a modal message box from a factory call to its one answer. The factories store the settings
 * before init, show() puts the box into the running scene, and entering the scene triggers
 * createUI, which looks up the layout's widgets and fills either the message panel or the video
 * and rating panel. Handlers leave the button value in _pressed and pass on to beginClose, whose
 * finish step reads it once the box is done. _bClosing is the shared latch: once it is set,
 * further presses are dropped and the box is not built again.
 */
#include "GUI/AlertDialog.h"

#include "Entity/MessageList.h"
#include "Platform/MavSDK.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "alert";
constexpr const char* kPanelGame = "Panel_Game";
constexpr const char* kBox = "Img_Dialog";
constexpr const char* kRemoveKey = "AlertDialog::remove";

// The id alone is not enough for an ad: buildMessageMode also wants the confirm flag, so message
// 10 with a single OK never asks for one.
bool isLeaveMessage(int id) { return id == 1 || id == 10 || id == 13; }

AlertDialog* make(int msgId, bool confirm, int mode, int type, AlertDialog::Callback callback) {
    auto* dialog = new AlertDialog();
    dialog->setMsgID(msgId);
    dialog->setIsConfirmButton(confirm);
    dialog->setDialogMode(mode);
    dialog->setDialogType(type);
    dialog->setCallback(std::move(callback));
    // new leaves one reference held here, so a failed init has to release it by hand; on success
    // autorelease gives it up later, once the caller has had time to add the box to a scene.
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// Text of the message id; empty when it has no row.
std::string messageText(int id) {
    // A missing row is only logged: the box still opens with an empty label, and its buttons keep
    // working.
    const Message* message = MessageList::getInstance()->getMessageByID(id);
    if (!message) STAGE_LOG_WARN(kTag, "message %d has no text", id);
    return message ? message->Name : std::string();
}

// Both panels are searched for the same label name, so the search starts at the panel in use and
// not at the root. A null panel ends in the same warning as a missing label.
void setLabel(Node* panel, int msgId) {
    auto* label = dynamic_cast<ui::Text*>(panel ? ui::Helper::seekWidgetByName(panel, "Label_Content") : nullptr);
    if (!label) {
        STAGE_LOG_WARN(kTag, "%s: no text \"Label_Content\" for message %d", AlertDialog::kLayoutFile, msgId);
        return;
    }
    label->setString(messageText(msgId));
}

void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// ---------------------------------------------------------------- creation

AlertDialog* AlertDialog::createDialog(int msgId, bool confirm, Callback callback) {
    // Mode 0 selects buildMessageMode, which does not read the type; the last 0 is only a filler.
    return make(msgId, confirm, 0, 0, std::move(callback));
}

AlertDialog* AlertDialog::createWatchVideoDialog(Callback callback) {
    // Mode 1 selects buildPanelMode, which ignores the confirm flag; there type 0 shows the video
    // button and type 1 the rate button with the star.
    return make(kWatchVideoMessageId, false, 1, 0, std::move(callback));
}

AlertDialog* AlertDialog::createRateDialog(Callback callback) {
    return make(kRateMessageId, false, 1, 1, std::move(callback));
}

void AlertDialog::showNoVideoMessage() {
    AlertDialog* dialog = createDialog(kNoVideoMessageId, false, nullptr);
    if (!dialog) return;
    dialog->show();
    // show() uses z 10 and adds nothing without a running scene, so the parent tells whether there
    // is a box to raise.
    if (dialog->getParent()) dialog->setLocalZOrder(kNoVideoZOrder);
}

void AlertDialog::installVideoFailedPresenter() { MavSDK::setVideoFailedPresenter(&AlertDialog::showNoVideoMessage); }

AlertDialog::AlertDialog() : LayoutForm(WINDOW_ID_ALERT_DIALOG, kLayoutFile, kTag) { MavSDK::hideBannerAD(); }

AlertDialog::~AlertDialog() = default;

void AlertDialog::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        STAGE_LOG_ERROR(kTag, "message %d: no running scene to show the box in", _msgID);
        return;
    }
    scene->addChild(this, kZOrder);
}

void AlertDialog::onEnter() {
    Form::onEnter();
    createUI();
    // Repeated on each entry, because the constructor's call covers only the moment of creation.
    MavSDK::hideBannerAD();
}

// ---------------------------------------------------------------- building

void AlertDialog::createUI() {
    // Built once: entering again after a pushed scene keeps the box as it is.
    if (_root || _bClosing) return;
    if (!attachLayout("the box closes unanswered")) {
        // Nothing to show or press: close at the next frame as unanswered.
        _bClosing = true;
        // This runs inside onEnter, while the box is still being added to its scene, so the
        // removal waits for the scheduler. With _bClosing already set, entering again meanwhile
        // does not schedule a second answer.
        scheduleOnce(
            [this](float) {
                // The callback may drop other references to the box; this one keeps it alive until
                // removeFromParent has returned.
                RefPtr<AlertDialog> keep(this);
                if (_callback) _callback(static_cast<AlertDialogButtonEnum>(_pressed));
                removeFromParent();
            },
            0, kRemoveKey);
        return;
    }

    const Size win = Director::getInstance()->getWinSize();
    // The root panel covers the whole window, however wide, and takes every touch.
    if (Widget* panel = ui::Helper::seekWidgetByName(_root, kPanelGame)) {
        panel->setContentSize(win);
        panel->setTouchEnabled(true);
        panel->setSwallowTouches(true);
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"; touches reach the screen below", kLayoutFile, kPanelGame);
    }

    Widget* box = ui::Helper::seekWidgetByName(_root, kBox);
    if (box) {
        // The centring comes first so that the height set next has the last word: in a window 960
        // high the box ends at 624.
        GTools::getInstance()->layoutCenter(box);
        box->setPositionY(win.height * kBoxHeightShare);
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"", kLayoutFile, kBox);
    }

    // Each of these stays null when the layout lacks the button, so later uses check the pointer
    // first.
    _btnYes = ui::Helper::seekWidgetByName(_root, "Btn_Yes");
    _btnNo = ui::Helper::seekWidgetByName(_root, "Btn_No");
    _btnOK = ui::Helper::seekWidgetByName(_root, "Btn_OK");
    _btnVideo = ui::Helper::seekWidgetByName(_root, "Btn_Video");
    _btnRate = ui::Helper::seekWidgetByName(_root, "Btn_RATE");
    _btnClose = ui::Helper::seekWidgetByName(_root, "Btn_Close");

    if (_dialogMode == 1)
        buildPanelMode();
    else
        buildMessageMode(box);

    // The mode has to be built before this line, since buildMessageMode decides on the ad and with
    // it the opening scale. The flag is set only when the box exists, so askForNativeAd never gets
    // null.
    showFormAction(_root, kPanelGame, kBox, _bShowNativeAd ? kBoxScaleWithAd : 1.0f);
    if (_bShowNativeAd) askForNativeAd(box);
}

void AlertDialog::buildMessageMode(Node* box) {
    if (_isConfirmButton && isLeaveMessage(_msgID)) {
        const bool ready = MavSDK::HaveNativeAd();
        // An ad needs room below the box; without any it is not asked for.
        const float room = nativeAdHeight(box);
        _bShowNativeAd = ready && box && room >= 1.0f;
        if (ready && box && !_bShowNativeAd)
            STAGE_LOG_WARN(kTag, "message %d: no room below the box for a native ad (%.0f)", _msgID, room);
        // Moved here, before askForNativeAd reads the position to place the ad.
        if (_bShowNativeAd) box->setPositionY(getWindowSize().height * kBoxHeightShareWithAd);
    }
    Node* panelDialog = ui::Helper::seekWidgetByName(_root, "Panel_Dialog");
    showNode(panelDialog, true);
    showNode(ui::Helper::seekWidgetByName(_root, "Panel_Video"), false);
    setLabel(panelDialog, _msgID);

    // The three share one handler that tells them apart by tag, so their tags in the layout must
    // match AlertDialogButtonEnum.
    for (Widget* button : {_btnYes, _btnNo, _btnOK}) {
        if (!button) continue;
        button->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onButton(sender, type); });
    }
    showNode(_btnYes, _isConfirmButton);
    showNode(_btnNo, _isConfirmButton);
    showNode(_btnOK, !_isConfirmButton);
}

void AlertDialog::buildPanelMode() {
    showNode(ui::Helper::seekWidgetByName(_root, "Panel_Dialog"), false);
    Node* panelVideo = ui::Helper::seekWidgetByName(_root, "Panel_Video");
    showNode(panelVideo, true);
    setLabel(panelVideo, _msgID);

    if (_btnVideo) {
        // onButton reports the sender's tag, so the value is set here and does not depend on the
        // layout.
        _btnVideo->setTag(ALERT_DIALOG_BUTTON_VIDEO);
        _btnVideo->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onButton(sender, type); });
    }
    if (_btnRate) {
        _btnRate->setTag(ALERT_DIALOG_BUTTON_RATE);
        _btnRate->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onRate(sender, type); });
    }
    if (_btnClose)
        _btnClose->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onClose(sender, type); });

    Node* star = _root ? ui::Helper::seekWidgetByName(_root, "Img_Star") : nullptr;
    // Another type changes none of the three and leaves them as the layout has them.
    if (_dialogType == 0) {
        showNode(_btnVideo, true);
        showNode(_btnRate, false);
        showNode(star, false);
    } else if (_dialogType == 1) {
        showNode(_btnVideo, false);
        showNode(_btnRate, true);
        showNode(star, true);
    }
}

float AlertDialog::nativeAdHeight(const Node* box) const {
    if (!box) return 0;
    // Can be zero or negative: a window 960 high with a box 400 high leaves 510, a box 930 high
    // gives -20. buildMessageMode turns down anything below 1.
    return getWindowSize().height - box->getContentSize().height - kAdMargin;
}

void AlertDialog::askForNativeAd(Node* box) {
    // The box's centre at scale 1, in world coordinates.
    const Size size = box->getContentSize();
    const Vec2 anchor = box->getAnchorPoint();
    Vec2 centre = box->getPosition() + Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height);
    if (Node* parent = box->getParent()) centre = parent->convertToWorldSpace(centre);
    const float height = nativeAdHeight(box);
    // The rectangle starts at its lower left corner, with its top on the box's unscaled lower
    // edge. For a 500 by 400 box centred at (320, 720) in a window 960 high, the height is 510, x
    // is 320 - 250 = 70 and y is 720 - 200 - 510 = 10.
    MavSDK::ShowNativeAdWithRect(static_cast<int>(centre.x - size.width / 2),
                                 static_cast<int>(centre.y - size.height / 2 - height), static_cast<int>(size.width),
                                 static_cast<int>(height));
}

// ---------------------------------------------------------------- buttons

void AlertDialog::onButton(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || _bClosing) return;
    auto* button = dynamic_cast<Node*>(sender);
    // A sender that is not a node counts as closed without a button.
    _pressed = button ? button->getTag() : ALERT_DIALOG_BUTTON_CLOSED;
    beginClose(true, false, true);
}

void AlertDialog::onRate(Ref*, Widget::TouchEventType type) {
    if (_bClosing) return;
    _pressed = ALERT_DIALOG_BUTTON_RATE;
    if (type == Widget::TouchEventType::ENDED) beginClose(true, true, true);
}

void AlertDialog::onClose(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || _bClosing) return;
    beginClose(false, false, true);
}

void AlertDialog::closeForm(Ref*) {
    if (_bClosing) return;
    beginClose(true, false, _bShowNativeAd);
}

void AlertDialog::lockButtons() {
    for (Widget* button : {_btnYes, _btnNo, _btnOK, _btnVideo, _btnRate, _btnClose})
        if (button) button->setTouchEnabled(false);
}

void AlertDialog::beginClose(bool notify, bool rate, bool hideAd) {
    // Callers test this flag before calling, as there is no check here; setting it first keeps a
    // press during the animation from starting a second close.
    _bClosing = true;
    lockButtons();
    // The flags are captured by value because the animation can call this after beginClose has
    // returned; _pressed is read only then.
    auto finish = [this, notify, rate](Ref*) {
        if (notify && _callback) _callback(static_cast<AlertDialogButtonEnum>(_pressed));
        if (rate) MavSDK::comment();
    };
    if (_root && ui::Helper::seekWidgetByName(_root, kBox)) {
        closeFormAction(_root, true, kPanelGame, kBox, finish);
    } else {
        // Without its box the closing animation cannot run: close at once.
        STAGE_LOG_WARN(kTag, "message %d: no \"%s\" to animate; closing at once", _msgID, kBox);
        // The callback or the removal may drop the last reference while this block still needs the
        // object.
        RefPtr<AlertDialog> keep(this);
        finish(nullptr);
        removeFromParent();
    }
    // Uses only a parameter and a static call, because on the path without animation the box may
    // already be destroyed here.
    if (hideAd) MavSDK::HideNativeAd();
}
