/*
 * Congratulates the player with an animated title and leaves room on the board for a native
 * advertisement. createUI asks once whether an advertisement is ready, arranges the panels to
 * suit, and places the advertisement over the board's world rectangle after the layout is centred.
 * onClose hides it and then either hands control to the opener's callback or removes the popup.
 * The advertisement is drawn by the host, so hiding this node alone would not take it away.
 */
#include "Progress/WelldoneForm.h"

#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Platform/MavSDK.h"
#include "Progress/ProgressSupport.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "well-done";
constexpr const char* kRemoveKey = "WelldoneForm::remove";
constexpr float kLightTurn = 5.0f;
constexpr float kLightFade = 2.0f;
constexpr float kCloseDelay = 1.0f;

}  // namespace

WelldoneForm* WelldoneForm::create() { return createAuto<WelldoneForm>(); }

WelldoneForm::WelldoneForm() : LayoutForm(WINDOW_ID_WELL_DONE, kLayoutFile, kTag) {}

WelldoneForm::~WelldoneForm() = default;

bool WelldoneForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void WelldoneForm::show() { popup::showOnScene(this, kTag); }

void WelldoneForm::createUI() {
    // Asked once and kept, so the panel positions and the later request to show the advertisement
    // follow the same answer.
    _bHasAd = MavSDK::HaveNativeAd();
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) return;
    if (Widget* center = progress::need(_root, popup::kBox, kLayoutFile, kTag)) {
        GTools::getInstance()->layoutCenter(center);
        // Cascading is off so that opacity 0 hides the panel's own picture and not its children.
        // The title below is treated the same way, leaving its skeleton banner visible.
        center->setCascadeOpacityEnabled(false);
        center->setOpacity(0);
    }
    Widget* board = progress::need(_root, "Panel_Board", kLayoutFile, kTag);
    Widget* up = progress::need(_root, "Panel_Board_Up", kLayoutFile, kTag);
    Widget* down = progress::need(_root, "Panel_Board_Down", kLayoutFile, kTag);
    Widget* title = up ? ui::Helper::seekWidgetByName(up, "Img_Title") : nullptr;
    if (title) {
        title->setCascadeOpacityEnabled(false);
        title->setOpacity(0);
    }
    if (Widget* light = up ? ui::Helper::seekWidgetByName(up, "Img_Title_Light") : nullptr) {
        // A negative z order draws the light beneath its parent.
        light->setLocalZOrder(-1);
        // One full turn takes 5 s, which is 72 degrees a second; each turn adds 360, so the repeat
        // shows no jump.
        light->runAction(RepeatForever::create(RotateBy::create(kLightTurn, 360)));
        // Made transparent before the fade so that it starts from nothing.
        light->setOpacity(0);
        light->runAction(FadeIn::create(kLightFade));
    }
    if (_bHasAd && board) {
        // The upper panel moves 25 above the board's height, so a board 400 high puts it at y 425.
        if (up) up->setPositionY(board->getContentSize().height + 25);
        if (down) down->setPositionY(4);
    }
    if (title) {
        SkeletonAnimation* banner = SkeletonAnimation::createWithJsonFile(kSkeleton, kAtlas, 1.0f);
        banner->setAnimation(0, kClip, false);
        const Size s = title->getContentSize();
        banner->setPosition(s.width * 0.5f * title->getScaleX(), s.height * 0.5f * title->getScaleY());
        title->addChild(banner, 10);
    }
    if (Widget* close = down ? ui::Helper::seekWidgetByName(down, "Btn_Close") : nullptr) {
        close->setTouchEnabled(true);
        close->addTouchEventListener([this, close](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) {
                ButtonAction(close);
            } else if (type == Widget::TouchEventType::ENDED) {
                // Touch goes off for 0.5 s before onClose, so a second tap cannot run the callback
                // again in that time.
                delayEnableWidget(close, 0.5f);
                onClose();
            }
        });
        delayShowNode(close, kCloseDelay, FORM_SHOW_SPEED_NORMAL, false);
    }
    if (_bHasAd && board) {
        // Measured after layoutCenter, because the host needs the final position. The margins are
        // 25 at each side and 15 at top and bottom: a 600 by 400 board at (20, 100) gives 550 by
        // 370 at (45, 115).
        const Rect r = GTools::getInstance()->toWorldRect(board);
        MavSDK::ShowNativeAdWithRect(static_cast<int>(r.origin.x + 25), static_cast<int>(r.origin.y + 15),
                                     static_cast<int>(r.size.width - 50), static_cast<int>(r.size.height - 30));
    }
    if (GameScene* day = GameScene::running())
        if (NavMenuForm* nav = day->getNavForm()) nav->showNoneMenu();
}

void WelldoneForm::onClose() {
    // Comes before the branch so that both ways out hide the advertisement.
    MavSDK::HideNativeAd();
    if (_callback) {
        // The popup stays in the scene, shrunk and invisible, until the callback's owner removes
        // it.
        setScale(0);
        setVisible(false);
        _callback();
        return;
    }
    // Nothing would ever remove it: leave instead of staying inert.
    RefPtr<WelldoneForm> keep(this);
    // The removal may release the last outside reference; keep delays the destruction until this
    // method returns.
    removeFromParent();
}
