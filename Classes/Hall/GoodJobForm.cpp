/*
 * Rewards a finished chore and then lets the day go on. open() stores the caller's window id and a
 * continuation, then shows the popup; its first onEnter settles the reward and builds the layout,
 * and the confirm button leads to afterClose. That method saves the stars and either runs the
 * continuation or passes it to a level-up popup. The flow also continues when the layout or the
 * button is missing.
 */
#include "Hall/GoodJobForm.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Module.h"
#include "Entity/Player.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Platform/MavSDK.h"
#include "Progress/LevelUpForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "goodjob";

}  // namespace

GoodJobForm::GoodJobForm() : LayoutForm(WINDOW_ID_GOOD_JOB, kLayoutFile, kTag) { MavSDK::hideBannerAD(); }

GoodJobForm::~GoodJobForm() = default;

// The layout is left to the first onEnter, because the reward depends on the caller id and open()
// sets that only after init.
bool GoodJobForm::init() { return Form::init(); }

void GoodJobForm::onEnter() {
    Form::onEnter();
    // The test keeps a second entry from running computeReward again, which could take another
    // pending chore off the list.
    if (!_bBuilt) createUI();
    MavSDK::hideBannerAD();
}

void GoodJobForm::onExit() { Form::onExit(); }

// Prefers the day scene, including one that a transition is still bringing in, and falls back to
// whatever scene is running.
void GoodJobForm::show() {
    if (GameScene* day = GameScene::running()) {
        day->addPopLayer(this, GameScene::kPopupZOrder);
    } else if (Scene* scene = Director::getInstance()->getRunningScene()) {
        scene->addChild(this, GameScene::kPopupZOrder);
    } else {
        STAGE_LOG_ERROR(kTag, "no running scene to show the good-job popup on");
    }
}

// Removes the first pending chore whose first window is the caller's and grants its stars. With
// chores 3, 7 and 9 pending and 7 belonging to the caller, 3 and 9 remain. Without a match the
// list is written back unchanged and no reward is set.
void GoodJobForm::computeReward() {
    Player* player = Player::getInstance();
    std::vector<int> pending = player->taskIds();
    ItemList* items = ItemList::getInstance();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        Module* module = items->getModuleByID(*it);
        if (!module) {
            STAGE_LOG_WARN(kTag, "pending chore %d has no Module record; left pending", *it);
            continue;
        }
        // Only the first window of a chore counts. The empty test must come first, as front() on
        // an empty vector is undefined.
        if (!module->windowID.empty() && module->windowID.front() == _callerId) {
            _bRewarded = true;
            _stars = kRewardStars;
            // Erasing invalidates the iterator, so the loop has to end here; it also limits the
            // reward to one chore per popup.
            pending.erase(it);
            break;
        }
    }
    player->setTaskIds(std::move(pending));
}

void GoodJobForm::createUI() {
    _bBuilt = true;
    // Settled before the layout is loaded, so a missing layout does not cost the reward and the
    // star text below has its number.
    computeReward();

    if (!attachLayout("the chore's reward is given without the popup")) {
        // Nothing to press: take the popup's part at once so the day goes on.
        _bClosing = true;
        // Run as an action so that the popup is not removed while its own onEnter is still on the
        // stack. The captured reference keeps it alive through afterClose, which may change the
        // main form.
        RefPtr<GoodJobForm> self(this);
        runAction(CallFunc::create([self] {
            self->afterClose();
            self->removeFromParent();
        }));
        return;
    }
    // The shade covers the whole window and swallows every touch below.
    if (Widget* panel = ui::Helper::seekWidgetByName(_root, "Panel_Game")) panel->setContentSize(_winSize);

    GTools* tools = GTools::getInstance();
    if (Widget* box = ui::Helper::seekWidgetByName(_root, "Img_Center")) {
        tools->autoLayoutNode(box, {LayoutCode::CENTER});
        popIn(box);
    }
    // Without a matching chore the popup still appears, but its reward panel stays hidden.
    if (Widget* info = ui::Helper::seekWidgetByName(_root, "Panel_Info")) info->setVisible(_bRewarded);
    _txtNum = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(_root, "Txt_Num"));
    if (_txtNum) {
        char text[32];
        std::snprintf(text, sizeof text, "x %d", _stars);
        _txtNum->setString(text);
    }
    if (Widget* confirm = ui::Helper::seekWidgetByName(_root, "Btn_Confirm")) {
        confirm->setTouchEnabled(true);
        confirm->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { onTouchConfirm(sender, type); });
        ButtonBreathAction(confirm);
    } else {
        STAGE_LOG_ERROR(kTag, "%s has no \"Btn_Confirm\"; the popup closes by itself", kLayoutFile);
        // Imitates a finished press after 1 s with no sender. It relies on pressRelease accepting
        // a null button and reporting ENDED as a release.
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                       onTouchConfirm(nullptr, Widget::TouchEventType::ENDED);
                                   })));
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_POPUP_OPEN);
}

// Events pass through pressRelease, and closing starts only when it returns true. Setting
// _bClosing at that moment makes afterClose, and with it the star payment, happen once.
void GoodJobForm::onTouchConfirm(Ref* sender, Widget::TouchEventType type) {
    if (_bClosing) return;
    auto* button = dynamic_cast<Widget*>(sender);
    if (pressRelease(button, type, RES_SOUND_ID_BUTTON)) {
        // One close only: a second tap during the close animation does nothing.
        _bClosing = true;
        settleButton(button);
        if (button) button->setTouchEnabled(false);
        if (!ui::Helper::seekWidgetByName(_root, "Img_Center")) {
            // No box to animate: close at once.
            afterClose();
            removeFromParent();
            return;
        }
        closeFormAction(_root, true, "Panel_Game", "Img_Center", [this](Ref*) { afterClose(); });
    }
}

// The stars are saved before the notification goes out, so listeners that read the total find the
// new value. The star animation starts from the middle of the window.
void GoodJobForm::afterClose() {
    if (_stars != 0) SaveManage::getInstance()->addIntSave(SAVE_ID_INT_STAR_TOTAL, _stars, 0);
    NotificationCenter::getInstance()->postNotification(notify::kRoleInfos);
    GameScene* day = GameScene::running();
    if (NavMenuForm* nav = day ? day->getNavForm() : nullptr) {
        const Size design = Director::getInstance()->getWinSize();
        nav->playAddStarAnimation(Vec2(design.width / 2, design.height / 2), _stars);
    }
    // Copied to a local because what follows may change forms or release this popup, and the call
    // must not depend on the member surviving.
    std::function<void()> continuation = _continuation;
    _root = nullptr;
    _txtNum = nullptr;
    if (Player::getInstance()->isLevelUp()) {
        // The level rose: the level-up popup runs the continuation when it closes.
        if (LevelUpForm* up = LevelUpForm::create()) {
            // The continuation is either handed over here or run at the end of this method, never
            // both; running it twice would repeat the form change it makes.
            up->setContinuation(continuation);
            up->show();
            return;
        }
        STAGE_LOG_WARN(kTag, "no level-up popup; going on");
    }
    if (continuation) continuation();
}

// The function captures nothing and looks the day scene up when it runs, so it can outlive the
// popup. The hall is shown first, without a loading bar, so it is already the main form when the
// notification arrives.
std::function<void()> GoodJobForm::prepareTaskContinuation() {
    return [] {
        if (GameScene* day = GameScene::running())
            day->showWinForm(WINDOW_ID_HALL);
        else
            STAGE_LOG_WARN(kTag, "no day scene to show the hall on");
        NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    };
}

std::function<void()> GoodJobForm::dayOverContinuation() {
    return [] {
        Player* player = Player::getInstance();
        // The flag is read before the next line clears it, so the day ends only if the
        // after-closing task was under way. Both are settled before the hall is shown, so code run
        // by its entry sees the new state.
        if (player->isAfterTask()) player->setDayOver(true);
        player->setAfterTask(false);
        if (GameScene* day = GameScene::running())
            day->showWinForm(WINDOW_ID_HALL);
        else
            STAGE_LOG_WARN(kTag, "no day scene to show the hall on");
    };
}

// The popup starts with one reference, released on failure and given to the autorelease pool on
// success, so the returned pointer is not owned by the caller. Id and continuation are set before
// show(), since entering the scene reads the id. The continuation is moved only after init
// succeeds, because the failure path still has to call it.
GoodJobForm* GoodJobForm::open(int callerId, std::function<void()> continuation) {
    auto* popup = new GoodJobForm();
    if (!popup->init()) {
        popup->release();
        STAGE_LOG_ERROR(kTag, "the good-job popup could not be built; going on without it");
        if (continuation) continuation();
        return nullptr;
    }
    popup->autorelease();
    popup->setCallerId(callerId);
    popup->setContinuation(std::move(continuation));
    popup->show();
    return popup;
}
