/*
 * Shows the hall and turns touches, notifications and timers into moves of the HallDay rules. The
 * first entry builds the screen and starts the sweeping; its end draws a chore, the finished chore
 * opens the shop, and the spawner then brings customers until the plan's count is listed. Served
 * and denied customers are counted, and the last job arms the rating and the after-work chore,
 * which leads to closing and the night scene. Delayed steps are tagged actions on this form, so
 * leaving the scene can cancel them; restoreOnEntry arms them again from the day's state and the
 * marks kept in Player.
 */
#include "Hall/HallForm.h"

#include <algorithm>

#include "Data/SaveManage.h"
#include "Entity/BoundingBox.h"
#include "Entity/DailyTask.h"
#include "Entity/Images.h"
#include "Entity/ItemList.h"
#include "Entity/MedalCard.h"
#include "Entity/Module.h"
#include "Entity/PathList.h"
#include "Entity/Permission.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockSuccessForm.h"
#include "Hall/AvatarRender.h"
#include "Hall/ChatDialogForm.h"
#include "Hall/CustomerSpawner.h"
#include "Hall/FloorSweeping.h"
#include "Hall/GameScene.h"
#include "Hall/MetrialListForm.h"
#include "Hall/NightScene.h"
#include "Hall/OverallRatingForm.h"
#include "Hall/RepeatSprite.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/Transition.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "hall";

// These values index both _stations and kStationNames, so the three must keep the same order.
// WAITER is the first station that takes touches: loops that start there leave out the bar.
enum Station { BAR = 0, WAITER, TV, SHOW, WINDOW, DESK1, DESK2 };

// Sounds of the hall.
constexpr int kSoundStation = 51;
// The first of two neighbouring clips; onStationTouched adds the random offset.
constexpr int kSoundWaiter = 976;
constexpr int kSoundNewCustomer = 951;
constexpr int kSoundBell = 77;

NotificationCenter* notices() { return NotificationCenter::getInstance(); }
GTools* tools() { return GTools::getInstance(); }
void playSound(int id) { SoundManage::getInstance()->playSound(id); }

Widget* seek(Node* root, const char* name) { return root ? ui::Helper::seekWidgetByName(root, name) : nullptr; }

}  // namespace

const char* const HallForm::kStationNames[kStationCount] = {"Panel_Bar",    "Panel_Waiter", "Panel_Tv",   "Panel_Show",
                                                            "Panel_Window", "Panel_Desk1",  "Panel_Desk2"};

HallForm* HallForm::create() { return createAuto<HallForm>(); }

HallForm::HallForm() : LayoutForm(WINDOW_ID_HALL, kLayoutFile, kTag) {
    // Each handler captures this form by raw pointer, so every name added here needs its removal
    // in the destructor; otherwise a later notice would call into a destroyed hall.
    notices()->addObserver(
        this, [this](Ref* o) { openDoorNotify(o); }, notify::kOpenDoor);
    notices()->addObserver(
        this, [this](Ref* o) { closeDoorNotify(o); }, notify::kCloseDoor);
    notices()->addObserver(
        this, [this](Ref* o) { finishJob(o); }, notify::kFinishJob);
    notices()->addObserver(
        this, [this](Ref* o) { denyJob(o); }, notify::kDenyJob);
    notices()->addObserver(
        this, [this](Ref* o) { finishPreparedTask(o); }, notify::kFinishPrepareTask);
    notices()->addObserver(
        this, [this](Ref* o) { refreshDecoration(o); }, notify::kRefreshDecoration);
    notices()->addObserver(
        this, [this](Ref* o) { showGuide(o); }, notify::kShowRoleGuid);
}

HallForm::~HallForm() {
    notices()->removeObserver(this, notify::kOpenDoor);
    notices()->removeObserver(this, notify::kCloseDoor);
    notices()->removeObserver(this, notify::kFinishJob);
    notices()->removeObserver(this, notify::kDenyJob);
    notices()->removeObserver(this, notify::kFinishPrepareTask);
    notices()->removeObserver(this, notify::kRefreshDecoration);
    notices()->removeObserver(this, notify::kShowRoleGuid);
    // The order in progress must not keep pointing at a customer of this hall.
    Player* player = Player::getInstance();
    // Only a customer from this hall's own list is cleared. If the current order already belongs
    // to someone else, it stays.
    if (player->currentRole() && isCustomer(player->currentRole())) player->setCurrentRole(nullptr);
}

bool HallForm::init() { return Form::init(); }

// ---------------------------------------------------------------- helpers

GameScene* HallForm::dayScene() { return GameScene::running(); }

void HallForm::showWindow(int id) {
    // With no day scene running the request is dropped with a warning; nothing is kept for later.
    if (GameScene* scene = dayScene())
        scene->showWinForm(id);
    else
        STAGE_LOG_WARN(kTag, "window %d asked for outside a day scene", id);
}

UIGuideForm* HallForm::guide() { return UIGuideForm::current(); }

Widget* HallForm::getStation(const std::string& name) const {
    for (int i = 0; i < kStationCount; ++i)
        if (name == kStationNames[i]) return _stations[i];
    return nullptr;
}

bool HallForm::isCustomer(const RoleArmature* c) const {
    // Compares pointers only and never reads the customer, so it can be asked about one that
    // belongs to another hall.
    return c && std::find(customers.begin(), customers.end(), c) != customers.end();
}

void HallForm::armStep(int tag, float delay, std::function<void()> step) {
    // Stopping the old action first means one pending step per tag: arming again restarts the
    // delay instead of running the step twice. Several paths rely on this, for example the rating,
    // which can be armed by the last job, by a failed spawn and by a re-entry.
    stopActionByTag(tag);
    Action* action = Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(step)));
    action->setTag(tag);
    runAction(action);
}

// Takes the hint away and cancels the one being prepared, without starting a new wait. The next
// hint comes only after another call of showGuide, from an entry or a notification.
void HallForm::withdrawHint() {
    hintShown = false;
    if (UIGuideForm* g = guide()) g->autoHideGuide();
    unschedule(kHintKey);
}

// ---------------------------------------------------------------- entering

void HallForm::onEnter() {
    Form::onEnter();
    // createUI ends up in _day.start, which sets the started mark. Later entries therefore keep
    // the built screen and the customers and only repair what the removal interrupted.
    if (!_day.isStarted())
        startDay();
    else
        restoreOnEntry();
    if (_waiter) _waiter->refreshAvatar();
    // The banner is left as the day scene sets it for the hall (hidden): an
    // entry after a mini-game, which the day scene does not see, keeps it so.
    if (_day.state() == HallDay::OPEN) {
        // The withdrawal has to come first, because showGuide returns at once while hintShown is
        // set. The step waits 1 second and showGuide another 2, so a hint appears about 3 seconds
        // after the entry at the earliest.
        withdrawHint();
        armStep(TAG_ENTRY_GUIDE, 1.0f, [this] { showGuide(nullptr); });
    }
    refreshDecoration(nullptr);
}

void HallForm::startDay() {
    Player::getInstance()->reset();
    createUI();
}

namespace {

// A walk on a path the data left without steps never ends (logged when the
// table is read): the customer stops where it stands, so the day goes on.
void arriveIfPathless(RoleArmature* c, int pathId) {
    if (c->getRoleStatus() == RoleArmature::STATUS_WALKING && PathList::getInstance()->getPathListByID(pathId).empty())
        c->finishWalkInstance();
}

}  // namespace

void HallForm::restoreOnEntry() {
    // A removal with cleanup stopped every timeline and pending delay of the
    // screen: the stations' touch locks among them.
    setStationsTouch(true);
    startTv();
    for (RoleArmature* c : customers) {
        // A tap blocks the customer for half a second through an action on the customer itself. If
        // the removal cancelled that action, the customer would stay untouchable without this
        // line.
        c->touchable = true;
        if (c->getRoleStatus() == RoleArmature::STATUS_WALKING) {
            c->finishWalkInstance();
        } else if (c->getRoleStatus() == RoleArmature::STATUS_AT_END) {
            // Served or sent away, but the wait before the out walk was cancelled.
            if (c->isLeaving()) {
                c->startGoBack();
                arriveIfPathless(c, c->outPathId);
            } else {
                c->idleAction();
            }
        }
    }
    Player* player = Player::getInstance();
    // The answer is taken once, before any step below changes the state. When the closing chores
    // are done, beginClosing moves the day to CLOSING and arms the shop's closing itself; the
    // entry read beforehand does not ask for that a second time.
    const HallDay::Entry entry = _day.onEntry(player->isDayOver(), player->isAfterTask());
    if (entry.resumeSweeping && _sweeping) _sweeping->onHallEntered();
    if (entry.startSpawner) startSpawner();
    if (entry.beginClosing) beginClosing();
    // The same tags and delays as in armDayEnd, so a step that startSpawner has just armed is
    // replaced rather than doubled.
    if (entry.armRating) armStep(TAG_RATING, 1.0f, [this] { showOverallRating(); });
    if (entry.armAfterWork) armStep(TAG_AFTER_TASK, 2.0f, [this] { showAfterTask(); });
    if (entry.finishDay) finishOneDay(nullptr);
    if (entry.armCloseShop) armStep(TAG_CLOSE_SHOP, 1.0f, [this] { showShopCloseAnimation(); });
}

DailyTask* HallForm::planOf(int id) { return ItemList::getInstance()->getDailyTaskByID(id); }

// ---------------------------------------------------------------- the day

void HallForm::initTestData() {
    // This is the real start of the day: the saved day number is read, with 1 when nothing is
    // saved. It must precede showShopCleaningMode, which takes the kind of cleaning from the plan
    // chosen here.
    _day.start(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_GAME_DAYS, 1), &HallForm::planOf);
    customers.clear();
    showShopCleaningMode();
    armStep(TAG_CLEANING_GUIDE, 1.0f, [this] { showCleaningGuide(); });
}

void HallForm::showDailyWorkBeforeShopOpened() {
    // Only chores that can open are drawn (the others were logged with the tables).
    std::vector<int> chores = _day.choresToDraw();
    chores.erase(
        std::remove_if(chores.begin(), chores.end(), [](int id) { return !ItemList::getInstance()->choreCanOpen(id); }),
        chores.end());
    if (chores.empty()) {
        // An empty draw must not block the day. Chore 0 leaves nothing pending, and the shop opens
        // without waiting for a finished-chore notice that would never come.
        _day.beginChore(0);
        STAGE_LOG_ERROR(kTag, "day plan %d names no chore before opening that can open; the shop opens at once",
                        _day.plan() ? _day.plan()->ID : 0);
        openShop();
        return;
    }
    const int n = static_cast<int>(chores.size());
    // The index relies on random leaving out its upper bound: with three chores it is 0, 1 or 2.
    // The list is known not to be empty here.
    const int id = chores[static_cast<size_t>(tools()->random(0, n))];
    // The chore goes into two lists with different uses. The day's pending list decides when the
    // shop opens, while the player's task list is where GoodJobForm looks for a chore that earns
    // stars.
    _day.beginChore(id);
    Player::getInstance()->addTaskId(id);
    // The tip takes the module id as its tag, which is how finishPreparedTask finds it for
    // removal. A chore other than these two gets no tip but is pending all the same.
    for (int chore : _day.pendingChores()) {
        if (chore == kModuleTidy)
            addTip(_stations[SHOW], 0.8f, chore, 0);
        else if (chore == kModuleWindow)
            addTip(_stations[WINDOW], 0.8f, chore, 0);
    }
}

// What a tap may open depends on the state: while the shop is open any window passed in is shown,
// with a chore pending only that chore's own window, and before opening or during closing none.
void HallForm::onTouchModuleCallback(int windowId) {
    if (_day.state() == HallDay::BEFORE_OPENING || _day.state() == HallDay::CLOSING) return;
    withdrawHint();
    Module* module = ItemList::getInstance()->getModuleByWindowID(windowId);
    Player* player = Player::getInstance();
    if (_day.state() == HallDay::OPEN) {
        // A back from the after-work chore clears the order, the after-work
        // flag with it: the chore opened again must still end the day.
        const int afterWork = _day.afterWorkChore();
        if (_day.allJobsDone() && module && afterWork != 0 && module->ID == afterWork && !player->isAfterTask())
            showAfterTask();
        showWindow(windowId);
    } else if (_day.state() == HallDay::CHORE && module && _day.isChorePending(module->ID)) {
        // The same back clears the chore list: the pending chore keeps its reward.
        player->addTaskIdOnce(module->ID);
        showWindow(windowId);
    }
}

void HallForm::finishPreparedTask(Ref*) {
    // The list is copied because finishChore erases from the original while this loop runs. The
    // notice names no chore, so every pending one with a Module record counts as done.
    const std::vector<int> pending = _day.pendingChores();
    for (int id : pending) {
        Module* module = ItemList::getInstance()->getModuleByID(id);
        if (!module) {
            STAGE_LOG_ERROR(kTag, "pending chore %d has no Module record; it stays pending", id);
            continue;
        }
        _day.finishChore(module->ID);
        removeTip(module->ID);
    }
    // Testing for CHORE makes a repeated notice harmless to the day: once the shop is open, it is
    // not opened again. A chore left pending for want of a record keeps the shop shut.
    if (_day.pendingChores().empty() && _day.state() == HallDay::CHORE) openShop();
}

void HallForm::openShop() {
    // The state changes before the one-second wait. If the hall is removed during that wait,
    // restoreOnEntry finds OPEN, gives the stations their touch back and starts the spawner, so
    // the lost step is made up for.
    _day.open();
    for (int i = WAITER; i < kStationCount; ++i)
        if (_stations[i]) _stations[i]->setTouchEnabled(false);
    armStep(TAG_OPEN_SHOP, 1.0f, [this] {
        for (int i = WAITER; i < kStationCount; ++i)
            if (_stations[i]) _stations[i]->setTouchEnabled(true);
        startSpawner();
    });
}

void HallForm::startSpawner() {
    // The first customer comes at once and the timer brings the others.
    createHeros(0);
    // The first step may already have found the day's count listed.
    if (_day.state() != HallDay::OPEN) return;
    const int listed = static_cast<int>(customers.size());
    // createHeros stops the spawner when the count is reached, but at this point the timer does
    // not exist yet, and scheduling it afterwards would undo that stop. On a re-entry with 4 of 4
    // customers listed, no timer is started.
    if (listed >= _day.customerCount()) return;
    schedule([this](float dt) { createHeros(dt); }, kSpawnInterval, kSpawnerKey);
}

void HallForm::stopSpawner() { unschedule(kSpawnerKey); }

// The touched customer becomes the player's current order, which finishJob and denyJob later read
// back to know whom the job was for. The kind of touch event is not looked at.
void HallForm::onTouchHeroCallback(Ref* sender, Widget::TouchEventType) {
    auto* c = dynamic_cast<RoleArmature*>(sender);
    if (!c) return;
    withdrawHint();
    // Half a second without touch keeps a double tap from opening two windows. The action runs on
    // the customer, so the captured pointer lasts as long as the action.
    c->touchable = false;
    c->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([c] { c->touchable = true; })));
    Player* player = Player::getInstance();
    player->setCurrentRole(c);
    player->setMedalCardId(c->medalCardId);  // the card chosen for this customer, if any
    c->acceptOrder();
    player->resetSelFood();
    // The greeting depends on whether the customer brings a card: taken now,
    // before the chat below clears the flag.
    const bool medal = c->hasMedalCard;
    const int roleId = c->role ? c->role->ID : 0;
    // Even with a delay of 0 the greeting runs in a later action step, after the code below, so
    // role id and card flag are passed as copies.
    runAction(Sequence::create(DelayTime::create(0.0f),
                               CallFunc::create([this, roleId, medal] { playGreeting(roleId, medal); })));
    if (medal) {
        if (ChatDialogForm* chat = ChatDialogForm::createInst()) chat->show();
        // Clearing the flag makes the chat a one-time thing: the customer's next tap goes to the
        // other branch and opens the material list.
        c->hasMedalCard = false;
        c->refreshRoleStute(nullptr);
    } else if (MetrialListForm* card = MetrialListForm::create()) {
        card->_bFromMaterial = false;
        card->_bFromHall = true;
        card->show();
    }
}

// The clips of a role lie in a row: two for a customer with a card, then two for one without.
// Taking random's upper bound as left out, role 3 plays 700 or 701 with a card and 702 or 703
// without. An unknown role, or 0 for none, stays silent.
void HallForm::playGreeting(int roleId, bool withMedal) {
    int base = 0;
    switch (roleId) {
        case 1: base = 750; break;
        case 2: base = 800; break;
        case 3: base = 700; break;
        case 4: base = 850; break;
        case 5: base = 900; break;
        case 6: base = 920; break;
        default: return;
    }
    playSound(base + tools()->random(0, 2) + (withMedal ? 0 : 2));
}

void HallForm::playThanks(int roleId) {
    switch (roleId) {
        case 1: playSound(769 + tools()->random(0, 2)); break;
        case 2: playSound(819 + tools()->random(0, 2)); break;
        // Role 3 has three thanks, 719 to 721; the others have two each.
        case 3: playSound(719 + tools()->random(0, 3)); break;
        case 4: playSound(869 + tools()->random(0, 2)); break;
        case 5: playSound(904 + tools()->random(0, 2)); break;
        case 6: playSound(924 + tools()->random(0, 2)); break;
        default: break;
    }
}

// The job is counted first, so allJobsDone below already includes it, and a notice that comes
// while the shop is not open changes nothing. The job still counts when the current order is
// missing or belongs to no customer of this hall; only the thanks, the card and the walk out are
// then left out.
void HallForm::finishJob(Ref*) {
    if (!_day.countServed()) return;
    Player* player = Player::getInstance();
    RoleArmature* c = player->currentRole();
    bool ratingArmed = false;
    if (c && isCustomer(c)) {
        // A card chosen for this customer takes precedence over the one the player holds, which
        // may come from another order. The customer's copy is zeroed so that the same card is not
        // awarded twice.
        if (c->medalCardId != 0) player->setMedalCardId(c->medalCardId);
        c->medalCardId = 0;
        // Demand 2 marks the customers who bring a medal card (createHeros derives hasMedalCard
        // from it). A card id alone therefore unlocks nothing for anyone else.
        if (player->medalCardId() != 0 && c->demand == 2) {
            if (MedalCard* card = ItemList::getInstance()->getMedalCardById(player->medalCardId())) {
                Permission::getInstance()->unlockItemPermission(card->Key);
                UnlockSuccessForm* popup = UnlockSuccessForm::create();
                if (popup) {
                    popup->setKind(UNLOCK_KIND_MEDAL_CARD);
                    popup->setPictureName(card->Icon);
                }
                // The last job arms its rating before the popup is shown; ratingArmed then tells
                // armDayEnd to leave that step running instead of restarting its delay.
                if (_day.allJobsDone()) {
                    armStep(TAG_RATING, 1.0f, [this] { showOverallRating(); });
                    ratingArmed = true;
                }
                if (popup) popup->show();
            } else {
                STAGE_LOG_ERROR(kTag, "the customer brought medal card %d, which has no record; nothing is awarded",
                                player->medalCardId());
            }
            player->setMedalCardId(0);
        }
        playThanks(c->role ? c->role->ID : 0);
        c->happyAndGoBack();
        c->waiting = false;
    } else if (c) {
        STAGE_LOG_WARN(kTag, "a job finished for a customer who is not in the hall");
    }
    player->reset();
    if (_day.allJobsDone()) armDayEnd(ratingArmed);
}

// Unlike a served job, a refusal counts in every state and never awards a card: both copies of the
// card id are cleared. With three customers, two served and one sent away make 3 jobs, and the
// day's end is armed here.
void HallForm::denyJob(Ref*) {
    _day.countDenied();
    Player* player = Player::getInstance();
    RoleArmature* c = player->currentRole();
    if (c && isCustomer(c)) {
        playThanks(c->role ? c->role->ID : 0);
        player->setMedalCardId(0);
        c->medalCardId = 0;
        c->denyAndGoBack();
    }
    player->reset();
    if (_day.allJobsDone()) armDayEnd(false);
}

// The rating comes after 1 second and the after-work chore after 2. Each has its own tag, so
// neither cancels the other, and the chore does not wait for the rating to be closed.
void HallForm::armDayEnd(bool ratingAlready) {
    if (!ratingAlready) armStep(TAG_RATING, 1.0f, [this] { showOverallRating(); });
    armStep(TAG_AFTER_TASK, 2.0f, [this] { showAfterTask(); });
}

void HallForm::showOverallRating() {
    // Marked even when the form cannot be created, so a later entry does not try the rating again.
    _day.markRatingShown();
    if (OverallRatingForm* rating = OverallRatingForm::create()) {
        rating->setCustomers(customers);
        rating->show();
    }
}

void HallForm::showAfterTask() {
    Player* player = Player::getInstance();
    const int chore = _day.afterWorkChore();
    // Without a chore that can open, nothing would ever report the day as over, so the day goes
    // straight to closing.
    if (chore == 0 || !ItemList::getInstance()->choreCanOpen(chore)) {
        STAGE_LOG_ERROR(kTag, "day plan %d names no chore after work that can open; the day closes now",
                        _day.plan() ? _day.plan()->ID : 0);
        beginClosing();
        return;
    }
    // This method can run more than once a day: from its timer, after a re-entry and from a tap on
    // the desk. Taking the old tip off first keeps a single one on the desk, and addTaskIdOnce
    // does the same for the task list.
    removeTip(kAfterTaskTipTag);
    addTip(_stations[DESK1], 0.65f, kAfterTaskTipTag, 2);
    // A re-entry reads this flag: while it is set, onEntry does not arm this step again.
    player->setAfterTask(true);
    player->addTaskIdOnce(chore);
}

void HallForm::beginClosing() {
    // onEntry looks at the day-over mark only while the shop is open. The state takes over from
    // here, so the mark is used up.
    Player::getInstance()->setDayOver(false);
    _day.beginClosing();
    removeTip(kAfterTaskTipTag);
    armStep(TAG_CLOSE_SHOP, 1.0f, [this] { showShopCloseAnimation(); });
}

void HallForm::showShopCloseAnimation() {
    stopSpawner();
    // closeDay answers true once a day, so the saved number grows by one even if this step runs
    // again. A hall entered after this point goes straight to finishOneDay.
    if (_day.closeDay()) SaveManage::getInstance()->addIntSave(SAVE_ID_INT_GAME_DAYS, 1, 1);
    finishOneDay(nullptr);
}

void HallForm::finishOneDay(Ref*) {
    _day.beginClosing();
    // The tag leaves one pending change of scene however often this is called. When the night
    // scene cannot be built, the hall simply stays on screen.
    armStep(TAG_NIGHT, 0.5f, [] {
        Scene* night = NightScene::scene();
        if (!night) {
            STAGE_LOG_ERROR(kTag, "the night scene cannot be built");
            return;
        }
        Director::getInstance()->replaceScene(TransitionFade::create(1.0f, night));
    });
}

// ---------------------------------------------------------------- spawner

void HallForm::createHeros(float) {
    // The timer and startSpawner both come through here, and each call adds at most one customer.
    // The list keeps customers who have left, so its size is the number brought so far today;
    // removing one would make the spawner bring a replacement.
    if (_day.state() == HallDay::CHORE) return;
    _day.refreshPlan(&HallForm::planOf);
    const DailyTask* plan = _day.plan();
    const int n = static_cast<int>(customers.size());
    if (!plan || n >= _day.customerCount()) {
        stopSpawner();
        return;
    }
    std::vector<CustomerSpawner::Listed> listed;
    for (RoleArmature* c : customers)
        listed.push_back({c->role ? c->role->ID : 0, c->role ? c->role->Type : 0, c->model, c->inPathId});
    // A card is on offer when its IsLock is set and its permission is still missing. Once
    // finishJob has unlocked the last such card, the draw is told that there is none.
    bool onOffer = false;
    for (MedalCard* card : ItemList::getInstance()->getMedalCard())
        if (!Permission::getInstance()->getItemPermission(card->Key) && card->IsLock) onOffer = true;

    CustomerSpawner::Draw draw;
    RoleArmature* c = nullptr;
    if (CustomerSpawner::draw(
            *plan, listed, [](int id) { return RoleList::getInstance()->getRoleByID(id); }, onOffer, &draw))
        c = RoleArmature::create(draw.role, kCustomerScale);
    if (!c || !_gamePanel) {
        // The day goes on with the customers it has.
        _day.stopCustomersAt(n);
        stopSpawner();
        STAGE_LOG_ERROR(kTag, "the day ends its customers at %d", n);
        if (_day.state() == HallDay::OPEN && _day.allJobsDone()) armDayEnd(_day.ratingShown());
        return;
    }
    // The draw's values are filled in before the customer starts walking, as the check for an
    // empty path right after startGo needs inPathId.
    c->demand = draw.demand;
    c->model = draw.model;
    c->inPathId = draw.inPathId();
    c->outPathId = draw.outPathId();
    c->hasMedalCard = draw.demand == 2;
    _gamePanel->addChild(c, kCustomerZOrder);
    c->startGo();
    arriveIfPathless(c, c->inPathId);
    c->setTouchCallback([this](Ref* customer, Widget::TouchEventType type) { onTouchHeroCallback(customer, type); });
    customers.push_back(c);
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] { playSound(kSoundNewCustomer); })));
}

// ---------------------------------------------------------------- the screen

void HallForm::createUI() {
    // Without the layout the panels stay null and every lookup below comes back empty, yet the day
    // still starts. createHeros then finds no game panel and ends the customers at 0, which leads
    // on to the day's end.
    if (attachLayout("the hall is empty")) _gamePanel = seek(_root, "Panel_Game");

    FloorSweeping::Hooks hooks;
    hooks.withdrawTapHint = [this] { withdrawHint(); };
    hooks.onSwept = [this] { showDailyWorkBeforeShopOpened(); };
    // The sweeping must exist before initTestData at the end of this method: the calls into it are
    // skipped while the pointer is null, and its onSwept hook is what moves the day on to the
    // chore.
    _sweeping = std::make_unique<FloorSweeping>(this, std::move(hooks));
    _sweeping->setup(_root);

    _tipsPanel = seek(_gamePanel, "Panel_Tips");
    // Above the furniture, whose highest order in the table below is 15.
    if (_tipsPanel) _tipsPanel->setLocalZOrder(17);
    _touchPanel = seek(_root, "Panel_Touch");
    for (int i = 0; i < kStationCount; ++i) {
        _stations[i] = seek(_touchPanel, kStationNames[i]);
        // Logged only when the layout itself was loaded; otherwise one missing layout would add
        // seven more errors.
        if (!_stations[i] && _root) STAGE_LOG_ERROR(kTag, "%s lacks the station %s", kLayoutFile, kStationNames[i]);
    }

    const float width = Director::getInstance()->getWinSize().width;
    if (Widget* wallPanel = seek(_gamePanel, "Panel_Wall")) {
        _wall = RepeatSprite::create(kWallTile, REPEAT_DIRECTION_BOTH);
        if (_wall) {
            // The tiles span the window's width and the panel's height, starting from the panel's
            // lower left corner. The first picture is provisional: onEnter applies the saved
            // decoration afterwards.
            _wall->setSize(Size(width, wallPanel->getContentSize().height));
            _wall->setAnchorPoint(Vec2::ZERO);
            wallPanel->addChild(_wall);
        }
    }
    if (Widget* floorPanel = seek(_gamePanel, "Panel_Floor")) {
        _floor = RepeatSprite::create(kFloorTile, REPEAT_DIRECTION_BOTH);
        if (_floor) {
            _floor->setSize(Size(width, floorPanel->getContentSize().height));
            _floor->setAnchorPoint(Vec2::ZERO);
            floorPanel->addChild(_floor);
        }
    }

    if (Widget* holder = seek(_gamePanel, "Img_Floor1_Part4")) {
        // The placeholder picture is made invisible while the waiter, its child, stays visible.
        // With the cascade left on, the waiter would take over the opacity of 0.
        holder->setCascadeOpacityEnabled(false);
        holder->setOpacity(0);
        _waiter = AvatarRender::create();
        if (_waiter) {
            _waiter->playActorStandAnimation();
            _waiter->playActorArmAnimation();
            _waiter->setScale(0.4f);
            _waiter->setPosition(Vec2::ZERO);
            holder->addChild(_waiter);
        }
    }

    static const struct {
        const char* name;
        int z;
    } kOrders[] = {
        {"Panel_Floor", 0},       {"Panel_Wall", 1},        {"Img_Carpet", 1},        {"Img_Line", 2},
        {"Img_Wall_Part1", 2},    {"Img_Wall_Part2", 2},    {"Img_Wall_Part3", 3},    {"Img_Floor1_Part1", 3},
        {"Img_Bell", 3},          {"Img_Floor1_Part2", 3},  {"Img_Floor1_Part4", 3},  {"Img_Floor1_Part5", 3},
        {"Img_Floor1_Part3", 4},  {"Img_Floor1_Part6", 4},  {"Img_Floor1_Part7", 4},  {"Img_Cat", 5},
        {"Img_Floor3_Part1", 15}, {"Img_Floor3_Part2", 15}, {"Img_Floor3_Part3", 15}, {"Img_Floor3_Part4", 15}};
    // This has to run before the cat is added below, since the cat copies its order from Img_Cat.
    // Names the layout lacks are passed over.
    for (const auto& order : kOrders)
        if (Widget* w = seek(_gamePanel, order.name)) w->setLocalZOrder(order.z);

    startTv();

    static const char* const kShadows[] = {"Img_Wall_Part1_Sd",    "Img_Floor1_Part6_Sd1", "Img_Floor1_Part6_Sd2",
                                           "Img_Floor1_Part7_Sd1", "Img_Floor1_Part7_Sd2", "Img_Floor3_Part1_Sd1",
                                           "Img_Floor3_Part2_Sd1", "Img_Floor3_Part2_Sd2", "Img_Floor3_Part3_Sd1",
                                           "Img_Floor3_Part3_Sd2", "Img_Floor3_Part4_Sd1", "Img_Floor3_Part4_Sd2"};
    // A negative order puts each shadow behind the siblings that have 0 or more.
    for (const char* name : kShadows)
        if (Widget* w = seek(_root, name)) w->setLocalZOrder(-1);

    if (Widget* catPlace = seek(_gamePanel, "Img_Cat")) {
        _cat = SkeletonAnimation::createWithJsonFile(kCatJson, kCatAtlas, 1.0f);
        if (_cat && catPlace->getParent()) {
            _cat->setAnimation(0, kCatAnimation, true);
            // The cat is added to the placeholder's parent, not to the placeholder, so the copied
            // position is in the right coordinates.
            _cat->setPosition(catPlace->getPosition());
            catPlace->getParent()->addChild(_cat, catPlace->getLocalZOrder());
        }
    }

    bindStations();
    setWidgetTouchEnabled(false);
    // Last of the setup, because it starts the day and needs the stations, the panels and the
    // sweeping in place.
    initTestData();
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_HALL);
}

void HallForm::startTv() {
    Node* tv = _gamePanel ? ui::Helper::seekNodeByName(_gamePanel, "FileNode_Tv") : nullptr;
    if (!tv) return;
    // Runs on the first build and on every later entry. The old timeline is stopped before its
    // holder is overwritten, so two loops never play on the same node.
    if (_tvTimeline) tv->stopAction(_tvTimeline.get());
    _tvTimeline = ui::LayoutReader::createTimeline(kTvTimeline);
    if (!_tvTimeline) return;
    tv->runAction(_tvTimeline.get());
    _tvTimeline->play(kClip, true);
}

void HallForm::setWidgetTouchEnabled(bool on) {
    if (Widget* panel = seek(_root, "Panel_TouchEnabled")) {
        panel->setSwallowTouches(on);
        panel->setTouchEnabled(on);
    }
}

void HallForm::setStationsTouch(bool on) {
    // The bar takes no touch; it only marks the counter.
    if (_stations[BAR]) _stations[BAR]->setTouchEnabled(false);
    for (int i = WAITER; i < kStationCount; ++i)
        if (_stations[i]) _stations[i]->setTouchEnabled(on);
}

void HallForm::bindStations() {
    for (int i = WAITER; i < kStationCount; ++i) {
        Widget* station = _stations[i];
        if (!station) continue;
        station->addTouchEventListener(
            [this, station](Ref*, Widget::TouchEventType type) { onStationTouched(station, type); });
    }
    setStationsTouch(true);
}

void HallForm::onStationTouched(Widget* station, Widget::TouchEventType type) {
    // One tap raises several touch events; only the release inside the station acts.
    if (type != Widget::TouchEventType::ENDED) return;
    playSound(kSoundStation);
    const Size& size = station->getContentSize();
    // The content size is unscaled, so half of it is multiplied by the station's own scale: a
    // station of 200 by 100 at scale 0.5 shifts the point by 50 and 25.
    const Vec2 centre = tools()->toWorldPoint(station) +
                        Vec2(size.width * 0.5f * station->getScaleX(), size.height * 0.5f * station->getScaleY());
    addParticleOnNode(kStarEffect, this, convertToNodeSpace(centre), 100);

    // The waiter and the TV act whatever the day's state is. The other stations go through
    // onTouchModuleCallback, which may ignore the tap, so the sound and the stars do not mean that
    // a window opens. Both desks lead to the same window.
    if (station == _stations[WAITER]) {
        playSound(kSoundWaiter + tools()->random(0, 2));
        withdrawHint();
        delayExecute(station, 1.0f, [] { showWindow(WINDOW_ID_AVATAR); });
    } else if (station == _stations[TV]) {
        // Locked with the station like the others, so a double tap starts one game.
        delayExecute(station, 0.5f, [this] {
            playMiniGame(false, [] { SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_HALL); });
        });
    } else if (station == _stations[SHOW]) {
        delayExecute(station, 1.0f, [this] { onTouchModuleCallback(WINDOW_ID_CLEAN_UP_DESK); });
    } else if (station == _stations[WINDOW]) {
        delayExecute(station, 1.0f, [this] { onTouchModuleCallback(WINDOW_ID_WASH_WINDOW); });
    } else if (station == _stations[DESK1] || station == _stations[DESK2]) {
        delayExecute(station, 1.0f, [this] { onTouchModuleCallback(WINDOW_ID_CLEAN_WASH); });
    }
}

void HallForm::addTip(Widget* station, float heightFactor, int tag, int z) {
    if (!station || !_tipsPanel) return;
    SkeletonAnimation* tipNode = SkeletonAnimation::createWithJsonFile(kTipsJson, kTipsAtlas, 1.0f);
    if (!tipNode) return;
    tipNode->setAnimation(0, kTipsAnimation, true);
    const Size& size = station->getContentSize();
    // The tip hangs in the tips panel rather than on the station, hence the way through world
    // coordinates. With a factor of 0.8, a station 300 high at scale 1 gets its tip 240 above its
    // base.
    const Vec2 world = tools()->toWorldPoint(station) + Vec2(size.width * 0.5f * station->getScaleX(),
                                                             heightFactor * size.height * station->getScaleY());
    tipNode->setPosition(_tipsPanel->convertToNodeSpace(world));
    tipNode->setTag(tag);
    _tipsPanel->addChild(tipNode, z);
}

// addTip does not check for an earlier tip with the same tag, so this takes off all that carry it.
void HallForm::removeTip(int tag) {
    if (!_tipsPanel) return;
    while (Node* tipNode = _tipsPanel->getChildByTag(tag)) tipNode->removeFromParent();
}

void HallForm::openDoorNotify(Ref*) { ringBell(true); }

void HallForm::closeDoorNotify(Ref*) { ringBell(false); }

// Opening and closing the door both swing the bell, but only opening is heard. A ring still in
// progress is stopped, so the new one plays from its start.
void HallForm::ringBell(bool withSound) {
    Node* bell = _gamePanel ? ui::Helper::seekNodeByName(_gamePanel, "FileNode_Bell") : nullptr;
    if (bell) {
        if (_bellTimeline) bell->stopAction(_bellTimeline.get());
        _bellTimeline = ui::LayoutReader::createTimeline(kBellTimeline);
        if (_bellTimeline) {
            bell->runAction(_bellTimeline.get());
            _bellTimeline->play(kClip, false);
        }
    }
    if (withSound) playSound(kSoundBell);
}

// ---------------------------------------------------------------- decoration

std::string HallForm::decorationPicture(int id) {
    BoundingBox* box = ItemList::getInstance()->getBoundingBoxById(id);
    // The tile picture is the second entry of Icons, so a record with fewer than two has none to
    // offer.
    if (!box || box->Icons.size() < 2) return "";
    Images* picture = ItemList::getInstance()->getImagesByID(box->Icons[1]);
    return picture ? picture->Path : "";
}

void HallForm::applyDecoration(RepeatSprite* sprite, int id, int fallbackId, Node* panel) {
    if (!sprite) return;
    std::string picture = decorationPicture(id);
    // The fallback is tried once, and not when it is the very id that failed. If it has no picture
    // either, the sprite keeps the texture it had.
    if (picture.empty() && id != fallbackId) {
        STAGE_LOG_ERROR(kTag, "decoration %d has no tile picture; showing %d", id, fallbackId);
        picture = decorationPicture(fallbackId);
    }
    if (picture.empty() || !sprite->setRepeatTexture(picture)) return;
    const float height = panel ? panel->getContentSize().height : sprite->getContentSize().height;
    sprite->setSize(Size(Director::getInstance()->getWinSize().width, height));
}

void HallForm::refreshDecoration(Ref*) {
    SaveManage* save = SaveManage::getInstance();
    // Runs on every entry and on each decoration notice. A wall or floor that could not be created
    // is skipped inside applyDecoration.
    applyDecoration(_wall, wallIdFor(save->getIntSave(SAVE_ID_INT_DECORATE_WALL_ID, 0)), kDefaultWallId,
                    _wall ? _wall->getParent() : nullptr);
    applyDecoration(_floor, floorIdFor(save->getIntSave(SAVE_ID_INT_DECORATE_FLOOR_ID, 0)), kDefaultFloorId,
                    _floor ? _floor->getParent() : nullptr);
}

// ---------------------------------------------------------------- tap hint

void HallForm::showGuide(Ref*) {
    if (hintShown) return;
    hintShown = false;
    if (UIGuideForm* g = guide()) g->autoHideGuide();
    // Each call drops the pending wait and starts a full 2 seconds again, so frequent calls put
    // the hint off. A hint already on screen is left alone.
    unschedule(kHintKey);
    scheduleOnce([this](float dt) { onScheduleGuide(dt); }, 2.0f, kHintKey);
}

void HallForm::onScheduleGuide(float) {
    const bool anyWaiting = std::any_of(customers.begin(), customers.end(), [](RoleArmature* c) { return c->waiting; });
    if (!anyWaiting) {
        // With nobody waiting, or no customer yet, the check repeats every 2 seconds until someone
        // can be pointed at.
        showGuide(nullptr);
        return;
    }
    // Draws until a waiting customer comes up (one does, so this ends).
    while (!customers.empty() && !hintShown && !_day.allJobsDone()) {
        // Drawing from the whole list and passing over those not waiting gives every waiting
        // customer the same chance. With customers 1 and 3 of four waiting, a draw of 0 is
        // discarded and a later 3 gets the hint.
        const int i = tools()->random(0, static_cast<int>(customers.size()));
        RoleArmature* c = customers[static_cast<size_t>(i)];
        if (!c->waiting) continue;
        // Ends the loop and also blocks showGuide until withdrawHint clears it.
        hintShown = true;
        if (UIGuideForm* g = guide()) g->showClick(tools()->toWorldPoint(c) + Vec2(0, kHintRaise));
    }
}

// ---------------------------------------------------------------- sweeping

void HallForm::showShopCleaningMode() {
    const DailyTask* plan = _day.plan();
    // Only the first mandatory task of the plan sets the kind of cleaning; a missing plan or an
    // empty list gives kind 1, so there is always something to sweep.
    cleaningKind = (plan && !plan->BeforeMustTasks.empty()) ? plan->BeforeMustTasks.front() : 1;
    if (_sweeping) _sweeping->showShopCleaningMode(cleaningKind);
}

void HallForm::hideShopCleaningMode() {
    if (_sweeping) _sweeping->hideShopCleaningMode();
}

void HallForm::showCleaningGuide() {
    if (_sweeping) _sweeping->showCleaningGuide();
}
