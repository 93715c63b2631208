/*
 * Builds the title screen in one pass and then lets delayed actions and touch callbacks run it.
 * init calls createUI, which attaches the layout, wires the buttons, stacks the skeletons in one
 * panel and schedules the strollers, the login reward and the welcome sound. A stroller reaching
 * mid-screen posts a notification that comes back to openHomeDoor, so walkers and door are linked
 * through the notification centre alone. The widget pointers found in createUI are shared by the
 * later callbacks and may be null when the layout lacks a name, hence the checks before use.
 */
#include "Hall/HomeForm.h"

#include "Data/ResourceManager.h"
#include "Entity/ItemList.h"
#include "Entity/RoleList.h"
#include "GUI/UIManager.h"
#include "Hall/GameScene.h"
#include "Platform/MavSDK.h"
#include "Progress/LoginRewardForm.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;
using TouchType = stage::ui::Widget::TouchEventType;

namespace {
constexpr const char* kTag = "home";
const Color4B kSkyColour(89, 212, 255, 255);
}  // namespace

Scene* HomeForm::scene() {
    Scene* scene = Scene::create();
    if (HomeForm* form = create())
        scene->addChild(form);
    else
        STAGE_LOG_ERROR(kTag, "the home screen cannot be built");
    return scene;
}

HomeForm* HomeForm::create() { return createAuto<HomeForm>(); }

HomeForm::HomeForm() : LayoutForm(WINDOW_ID_HOME, kLayoutFile, kTag) {
    // The lambda holds a raw pointer to this form, so the registration must not outlive it; the
    // destructor removes it under the same target and name.
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { openHomeDoor(o); }, notify::kOpenHomeDoor);
}

HomeForm::~HomeForm() {
    ResourceManager::getInstance()->delayClearMemory();
    NotificationCenter::getInstance()->removeObserver(this, notify::kOpenHomeDoor);
}

bool HomeForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

// The name serves as both folder and file stem: "door" loads skeleton/home/door/door.json and
// door.atlas. With a non-empty `then`, `first` is followed on track 0 by `then` looping; the logo
// uses this to play "chuxian" once and stay in "xunhuan". The node is added to _panelGame, so that
// pointer must be set before the first call.
SkeletonAnimation* HomeForm::addSkeleton(const std::string& name, int z, const std::string& first, bool firstLoop,
                                         const std::string& then) {
    const std::string base = "skeleton/home/" + name + "/" + name;
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
    node->setAnimation(0, first, firstLoop);
    if (!then.empty()) node->addAnimation(0, then, true, 0);
    _panelGame->addChild(node, z);
    return node;
}

void HomeForm::createUI() {
    GTools* tools = GTools::getInstance();
    addChild(LayerColor::create(kSkyColour), 0);

    if (attachLayout("the home screen shows its animations only", 3))
        _panelGame = ui::seekNodeByName(_root, "Panel_Game");
    // Without the panel the animations still show, on the form itself.
    if (!_panelGame) _panelGame = this;

    // Falling back to the form gives the lookups below a real node to search even when the layout
    // did not load.
    Node* root = _root ? _root : this;
    _btnSoundOn = ui::seekWidgetByName(root, "Btn_SoundOn");
    _btnSoundOff = ui::seekWidgetByName(root, "Btn_SoundOff");
    if (_btnSoundOn) _btnSoundOn->addTouchEventListener([this](Ref* s, TouchType t) { onClickSoundOnCallback(s, t); });
    if (_btnSoundOff)
        _btnSoundOff->addTouchEventListener([this](Ref* s, TouchType t) { onClickSoundOffCallback(s, t); });
    // Sets the starting visibility from the saved sound state, since both buttons exist in the
    // layout at once.
    refreshSoundButtons();
    tools->autoLayoutNode(_btnSoundOn, {LayoutCode::TOP, LayoutCode::RIGHT});
    tools->autoLayoutNode(_btnSoundOff, {LayoutCode::TOP, LayoutCode::RIGHT});

    _btnParent = ui::seekWidgetByName(root, "Btn_Parent");
    _loginReward = ui::seekWidgetByName(root, "Img_LoginReward");
    if (_loginReward) {
        _loginReward->setTouchEnabled(true);
        _loginReward->addTouchEventListener([this](Ref* s, TouchType t) { onClickLoginRewardCallback(s, t); });
        tools->autoLayoutNode(_loginReward, {LayoutCode::TOP});
        _redDot = ui::seekWidgetByName(_loginReward, "Img_RedDot");
    }
    // One condition drives both the red dot and the automatic opening, so the dot is showing while
    // the 1 s delay runs.
    if (ItemList::getInstance()->isLoginRewardAvailable()) {
        if (_redDot) _redDot->setVisible(true);
        delayExecute(this, kLoginRewardDelay, [this] { showLoginRewardForm(); });
    } else if (_redDot) {
        _redDot->setVisible(false);
    }

    _miniGame = ui::seekWidgetByName(root, "Img_MiniGame");
    if (_miniGame) {
        _miniGame->addTouchEventListener([this](Ref* s, TouchType t) { onClickMiniGameCallback(s, t); });
        tools->autoLayoutNode(_miniGame, {LayoutCode::SCALE_POSITION});
    }
    if (_btnParent) _btnParent->addTouchEventListener([this](Ref* s, TouchType t) { onClickToParenetsCallback(s, t); });
    if (Widget* more = ui::seekWidgetByName(root, "Btn_MoreGame")) more->setVisible(false);

    // The house, its door, the foreground and the logo, scaled to the window.
    SkeletonAnimation* house = addSkeleton("fangzi", 1, "fangzi", true);
    // Kept in a field because openHomeDoor animates it later. Its z of 2 puts it over the house
    // (1) and behind the strollers (3), which in turn pass behind the foreground (4).
    _door = addSkeleton("door", 2, "door_close", false);
    SkeletonAnimation* front = addSkeleton("qianjing", 4, "qianjing", true);
    SkeletonAnimation* logo = addSkeleton("logo", 5, "chuxian", false, "xunhuan");
    for (SkeletonAnimation* node : {house, _door, front}) {
        node->setPosition(0, 0);
        tools->layoutScale(node);
    }
    const Size& win = getWindowSize();
    // Unlike the three nodes above, which sit at the origin, the logo is placed by window
    // fractions: a 960 x 640 window puts it at (480, 512).
    logo->setPosition(win.width * 0.5f, win.height * 0.8f);
    tools->layoutScale(logo);

    _startPanel = ui::seekWidgetByName(root, "Panel_2");
    if (_startPanel) {
        _startPanel->addTouchEventListener([this](Ref* s, TouchType t) { onClickStartCallback(s, t); });
        tools->autoLayoutNode(_startPanel, {LayoutCode::CENTER_X});
        _startSkeleton = addSkeleton("start", 5, "start_chuxian", false, "start_xunhuan");
        // Copied after autoLayoutNode has handled the panel, so the picture and the touch area
        // share the adjusted position. The panel takes the touches; the skeleton is the visible
        // button.
        _startSkeleton->setPosition(_startPanel->getPosition());
        // The layout keeps it off: the first seconds belong to the animations.
        _startPanel->setTouchEnabled(false);
        delayExecute(this, kStartLockSeconds, [this] { _startPanel->setTouchEnabled(true); });
    } else {
        STAGE_LOG_ERROR(kTag, "%s has no Panel_2; the game cannot be started", kLayoutFile);
    }

    createRoles();
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_HOME);
    delayExecute(this, kWelcomeDelay, [] { SoundManage::getInstance()->playSound(kSoundWelcome); });
}

// Exactly one of the two buttons shows: Btn_SoundOn while sound is on, Btn_SoundOff while it is
// off. Each therefore displays the current state, and tapping it switches to the other.
void HomeForm::refreshSoundButtons() {
    const bool on = SoundManage::getInstance()->isSoundOn();
    if (_btnSoundOn) _btnSoundOn->setVisible(on);
    if (_btnSoundOff) _btnSoundOff->setVisible(!on);
}

// ---------------------------------------------------------------- strollers

void HomeForm::createRoles() {
    // All six delays are armed at once with growing lengths instead of chaining: stroller 0 comes
    // after 1 s, stroller 1 after 16 s and stroller 5 after 76 s. A stroller that cannot be
    // created thus does not hold up the later ones.
    for (int k = 0; k < kRoleCount; ++k)
        delayExecute(this, kFirstRoleDelay + kRoleInterval * k, [this, k] { createRole(k); });
}

void HomeForm::createRole(int index) {
    // Indexes run from 0 to 5 while the records are looked up by ids 1 to 6.
    Role* role = RoleList::getInstance()->getRoleByID(index + 1);
    if (!role) {
        STAGE_LOG_WARN(kTag, "no Role record %d; that stroller stays away", index + 1);
        return;
    }
    RoleArmature* walker = RoleArmature::create(role, kRoleScale);
    if (!walker) return;
    _panelGame->addChild(walker, 3);

    GTools* tools = GTools::getInstance();
    const Size& win = getWindowSize();
    const int W = static_cast<int>(win.width);
    const float y = win.height * 0.25f;
    const float d = static_cast<float>(tools->random(100, 50));
    const float e = static_cast<float>(tools->random(W + 100, 50));
    const Vec2 left(-d, y), mid(W / 2.0f, y), right(e, y);
    // Runs when the walker passes `mid`. It captures nothing, so the walker holds no pointer to
    // the form.
    auto passDoor = [] { NotificationCenter::getInstance()->postNotification(notify::kOpenHomeDoor); };
    // A draw of 0 walks left to right, any other result right to left; the door point in the
    // middle is the same both ways.
    if (tools->random(0, 2) == 0)
        walker->moveStart(left, mid, right, true, passDoor);
    else
        walker->moveStart(right, mid, left, true, passDoor);
}

void HomeForm::openHomeDoor(Ref*) {
    if (!_door) return;
    _door->setAnimation(0, "door_open", false);
    SkeletonAnimation* door = _door;
    // The closing is queued behind the opening on the same track rather than set, so it does not
    // cut the opening short.
    delayExecute(this, kDoorCloseDelay, [door] { door->addAnimation(0, "door_close", false, 0); });
}

// ---------------------------------------------------------------- login reward

void HomeForm::showLoginRewardForm() {
    // Counts every request, including those turned away below because the window is already open.
    ++_loginRewardRequests;
    // The automatic opening and the button can both ask within the same second; this check keeps a
    // second copy from being stacked on the first.
    if (UIManager::getInstance()->findForm(WINDOW_ID_LOGIN_REWARD)) {
        STAGE_LOG_INFO(kTag, "the login reward is open already");
        return;
    }
    LoginRewardForm* reward = LoginRewardForm::create();
    if (!reward) {
        STAGE_LOG_ERROR(kTag, "the login reward cannot be built");
        return;
    }
    reward->setIsGamePlaying(false);
    addChild(reward, kLoginRewardZOrder);
    reward->setSubWindowCallback([this](bool taken) { onLoginRewardClosed(taken); });
}

void HomeForm::onLoginRewardClosed(bool taken) {
    // Closing the window without taking the reward leaves the dot on as a reminder.
    if (taken && _redDot) _redDot->setVisible(false);
}

// ---------------------------------------------------------------- buttons

void HomeForm::onClickSoundOnCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    // The callback receives every touch phase, and the switch happens only once pressRelease
    // returns true.
    if (!pressRelease(button, type, RES_SOUND_ID_BUTTON)) return;
    settleButton(button);
    SoundManage::getInstance()->setSoundOn(false);
    refreshSoundButtons();
}

void HomeForm::onClickSoundOffCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!pressRelease(button, type, RES_SOUND_ID_BUTTON)) return;
    settleButton(button);
    // Switching on from here starts the home music again.
    SoundManage::getInstance()->setDefaultScene(0);
    SoundManage::getInstance()->setSoundOn(true);
    refreshSoundButtons();
}

void HomeForm::onClickToParenetsCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!pressRelease(button, type, kNoSound)) return;
    settleButton(button);
    MavSDK::showParentsMail();
}

void HomeForm::onClickLoginRewardCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!pressRelease(button, type, RES_SOUND_ID_BUTTON)) return;
    delayEnableWidget(button, 0.5f);
    showLoginRewardForm();
}

void HomeForm::onClickMiniGameCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!pressRelease(button, type, RES_SOUND_ID_BUTTON)) return;
    delayEnableWidget(button, 0.5f);
    // The callback handed to playMiniGame puts the home music back on.
    delayExecute(this, 0.2f, [this] {
        playMiniGame(false, [] { SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_HOME); });
    });
}

void HomeForm::onClickStartCallback(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* panel = dynamic_cast<Widget*>(sender);
    SoundManage::getInstance()->playSound(kSoundStart);
    // The 1 s given here is longer than the 0.5 s before the scene change, so the panel is not due
    // back before the change is attempted.
    delayEnableWidget(panel, 1.0f);
    if (_startSkeleton) _startSkeleton->addAnimation(0, "start_dianji", false, 0);
    // The day scene is built when the delay ends, not at the tap. If that fails, the error is
    // logged and the title screen stays in place.
    delayExecute(this, kStartDelay, [] {
        if (GameScene* day = GameScene::scene())
            Director::getInstance()->replaceScene(day);
        else
            STAGE_LOG_ERROR(kTag, "the day scene cannot be built");
    });
}
