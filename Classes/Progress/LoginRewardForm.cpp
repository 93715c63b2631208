/*
 * Builds the popup of day buttons from its layout and pays out one day when the player takes it.
 * createUI turns ItemList's login day into taken, due and later buttons and leaves the due day's
 * number in _claimDay. onClaim works from that number, so it depends on createUI having run, and
 * it asks ItemList again before it saves and grants. _bClaimed bars a second grant, and _bClosing,
 * which both onClaim and closeForm test first, bars anything once the popup is on its way out.
 */
#include "Progress/LoginRewardForm.h"

#include <algorithm>
#include <string>

#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/BuySuccessForm.h"
#include "GUI/PopupSupport.h"
#include "Progress/ProgressSupport.h"
#include "Utils/GTools.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "login-reward";
constexpr const char* kRemoveKey = "LoginRewardForm::remove";
constexpr float kCloseDelay = 0.2f;
constexpr float kCloseButtonDelay = 0.6f;

// The picture of a day's reward; empty when its record is missing.
std::string rewardPicture(const LoginRewardItem* day) {
    // Coins and unknown types also end in an empty string, so the caller has to look at BonusType
    // to tell a normal day from a broken one.
    ItemList* items = ItemList::getInstance();
    if (day->BonusType == 1) {
        const Avatar* avatar = items->getAvatarByID(day->BonusID);
        return avatar ? avatar->UIIcon : std::string();
    }
    if (day->BonusType == 2) return popup::boundingBoxPicture(items->getBoundingBoxById(day->BonusID));
    return {};
}

}  // namespace

LoginRewardForm* LoginRewardForm::create() { return createAuto<LoginRewardForm>(); }

LoginRewardForm::LoginRewardForm() : LayoutForm(WINDOW_ID_LOGIN_REWARD, kLayoutFile, kTag) { hideBanner(); }

LoginRewardForm::~LoginRewardForm() = default;

// A missing layout still returns true: createUI then marks the form as closing, and that makes
// onClaim and closeForm return without doing anything.
bool LoginRewardForm::init() {
    if (!Form::init()) return false;
    createUI();
    hideBanner();
    return true;
}

void LoginRewardForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) {
        _bClosing = true;
        return;
    }
    GTools* tools = GTools::getInstance();
    tools->layoutScale(progress::need(_root, "Img_Bg", kLayoutFile, kTag));
    tools->layoutCenter(progress::need(_root, "Img_Center", kLayoutFile, kTag));

    ItemList* items = ItemList::getInstance();
    // Both name the next day to take, taken as a number from 1 and today as an index from 0,
    // capped for the time after the last day. With a login day of 2 they are 3 and 2: days 1 and 2
    // are ticked and day 3 can glow. With 7 they are 8 and 7: all seven days are ticked and no
    // index equals today.
    const int taken = std::min(items->getLoginDay() + 1, 8);
    const int today = std::min(items->getLoginDay(), 7);
    const bool available = items->isLoginRewardAvailable();
    for (int i = 0; i < ItemList::kLoginRewardDays; ++i) {
        const std::string name = "Btn_Day" + std::to_string(i + 1);
        Widget* button = progress::need(_root, name.c_str(), kLayoutFile, kTag);
        if (!button) continue;
        button->setTouchEnabled(false);
        // Hidden on each button first; the branch for taken days further down shows it again.
        if (Widget* check = ui::Helper::seekWidgetByName(button, "Img_Check")) check->setVisible(false);
        const LoginRewardItem* day = items->getLoginRewardByDay(i + 1);
        if (!day) {
            STAGE_LOG_WARN(kTag, "no login reward for day %d", i + 1);
        } else {
            // An empty picture leaves the layout's own icon in place. Type 0 does so without a
            // warning, since coins have no record to look up.
            const std::string picture = rewardPicture(day);
            if (!picture.empty()) {
                if (auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(button, "Img_Icon"))) {
                    icon->ignoreContentAdaptWithSize(true);
                    icon->loadTexture(picture);
                }
            } else if (day->BonusType == 1 || day->BonusType == 2) {
                STAGE_LOG_WARN(kTag, "day %d names %s %d, which has no record or picture", i + 1,
                               day->BonusType == 1 ? "avatar item" : "decoration", day->BonusID);
            } else if (day->BonusType != 0) {
                STAGE_LOG_WARN(kTag, "day %d has the unknown bonus type %d: it grants nothing", i + 1, day->BonusType);
            }
            if (Widget* amount = ui::Helper::seekWidgetByName(button, "Txt_Bonus_Num")) {
                progress::setText(amount, "X" + std::to_string(day->Number), kTag);
                // A single item shows no "X1".
                amount->setVisible(day->Number > 1);
            }
        }
        if (i + 1 < taken) {
            if (Widget* check = ui::Helper::seekWidgetByName(button, "Img_Check")) check->setVisible(true);
            progress::greyOut(button);
        } else if (i == today && available) {
            // Set before the glow is loaded, so a missing effect layout costs the glow but not the
            // claim. When no day is due the field keeps its 0.
            _claimDay = taken;
            if (Node* glow = ui::LayoutReader::createNode(kGlowLayout)) {
                const Size s = button->getContentSize();
                glow->setPosition(s.width / 2, s.height / 2);
                button->addChild(glow, 0, kGlowTag);
                if (auto* particle = dynamic_cast<ParticleSystem*>(ui::Helper::seekNodeByName(glow, "Particle_1")))
                    particle->setPositionType(ParticleSystem::PositionType::FREE);
                if (ui::ActionTimeline* timeline = ui::LayoutReader::createTimeline(kGlowLayout)) {
                    glow->runAction(timeline);
                    timeline->gotoFrameAndPause(0);
                    timeline->play(kGlowClip, true);
                }
            }
        }
    }

    if (Widget* get = progress::need(_root, "Btn_Get", kLayoutFile, kTag)) {
        progress::delayedButton(this, get, [this] { onClaim(); });
        get->setScale(0);
        get->setVisible(true);
        if (Node* parent = get->getParent()) get->setPositionX(parent->getContentSize().width / 2);
        ButtonBreathAction(get);
        get->setEnabled(available);
        if (!available) progress::greyOut(get);
    }
    if (Widget* close = progress::need(_root, "Btn_Close", kLayoutFile, kTag)) {
        progress::delayedButton(this, close, [this] { closeForm(nullptr); });
        delayShowNode(close, kCloseButtonDelay, FORM_SHOW_SPEED_NORMAL, false);
    }
    showFormAction(_root, popup::kPanelGame, popup::kBox, 1.0f);
}

// Each check that fails returns before _bClaimed is set and before anything is saved, so a refused
// tap leaves both the form and the save as they were.
void LoginRewardForm::onClaim() {
    if (_bClaimed || _bClosing) return;
    ItemList* items = ItemList::getInstance();
    const LoginRewardItem* day = items->getLoginRewardByDay(_claimDay);
    if (!day) return;
    // The popup's buttons were fixed when it was built: ask the rule again.
    if (!items->isLoginRewardAvailable() || items->getLoginDay() + 1 != _claimDay) {
        STAGE_LOG_INFO(kTag, "day %d was taken meanwhile; nothing granted", _claimDay);
        return;
    }
    // The flag stops further taps while the form waits to close. Saving comes before the switch,
    // so a day that turns out to grant nothing is still used up.
    _bClaimed = true;
    items->saveLastLoginTime(_claimDay, GTools::getInstance()->currentMachineTime());

    // Coins keep this picture. An avatar replaces it with its own icon, a box only if its picture
    // is not empty.
    std::string picture = kCoinsPicture;
    switch (day->BonusType) {
        case 0: progress::addCoins(day->Number); break;
        case 1:
            if (const Avatar* avatar = items->getAvatarByID(day->BonusID)) {
                Permission::getInstance()->unlockItemPermission(avatar->ItemKey);
                picture = avatar->UIIcon;
            } else {
                STAGE_LOG_ERROR(kTag, "day %d: avatar item %d has no record; nothing granted", _claimDay, day->BonusID);
            }
            break;
        case 2:
            if (const BoundingBox* box = items->getBoundingBoxById(day->BonusID)) {
                Permission::getInstance()->unlockItemPermission(box->Key);
                const std::string boxPicture = popup::boundingBoxPicture(box);
                if (!boxPicture.empty()) picture = boxPicture;
            } else {
                STAGE_LOG_ERROR(kTag, "day %d: decoration %d has no record; nothing granted", _claimDay, day->BonusID);
            }
            break;
        default:
            STAGE_LOG_WARN(kTag, "day %d has the unknown bonus type %d: nothing granted", _claimDay, day->BonusType);
            break;
    }
    if (_subWindowCallback) _subWindowCallback(true);
    // The lambda captures nothing, because this form starts closing after 0.2 seconds and may be
    // gone by the time the popup calls it.
    BuySuccessForm* got = BuySuccessForm::create(
        picture, ui::TextureResType::LOCAL, kPopupScale,
        [](Ref*) {
            auto* nc = NotificationCenter::getInstance();
            nc->postNotification(notify::kRefreshCoin);
            nc->postNotification(notify::kUnlockItem);
        },
        day->Number);
    if (got) got->show();
    // The close button still works during this delay. Whichever call comes second finds _bClosing
    // set and does nothing.
    delayExecute(this, kCloseDelay, [this] { closeForm(nullptr); });
}

void LoginRewardForm::closeForm(Ref*) {
    if (_bClosing) return;
    _bClosing = true;
    // _root is cleared in the callback and not here, because closePopup still needs it for the
    // closing.
    popup::closePopup(
        this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
}
