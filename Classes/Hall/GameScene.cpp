#include "Hall/GameScene.h"

#include <map>

#include "GUI/Form.h"
#include "GUI/UIGuideForm.h"
#include "Hall/CleanUpDeskForm.h"
#include "Hall/CleanWashForm.h"
#include "Hall/GameSceneLoadingForm.h"
#include "Hall/HallForm.h"
#include "Hall/NavMenuForm.h"
#include "Hall/WashDishForm.h"
#include "Hall/WashWindowForm.h"
#include "Platform/MavSDK.h"
#include "Progress/ActorAvatarForm.h"
#include "Sound/SoundManage.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/Transition.h"

using namespace stage;

namespace {

constexpr const char* kTag = "gamescene";
constexpr const char* kNotifyKey = "delaySendNotification";
constexpr float kNotifyDelay = 0.1f;
const Color4B kSkyColour(120, 230, 240, 255);

using AdPanel = MainFormRow::AdPanel;
using Menu = MainFormRow::Menu;

// What each main form gets. 30 (the loading bar itself) has no row: showing
// it would put one loading bar after another for ever.
constexpr MainFormRow kRows[] = {
    {5, AdPanel::SECOND, false, false, true, Menu::HALL},
    {33, AdPanel::HIDDEN, false, true, false, Menu::NONE_COIN},
    {40, AdPanel::HOME, false, true, true, Menu::GAME},
    {41, AdPanel::HIDDEN, false, true, true, Menu::GAME},
    {42, AdPanel::HOME, false, true, true, Menu::GAME},
    {43, AdPanel::HOME, false, true, true, Menu::GAME},
    {46, AdPanel::HIDDEN, true, false, false, Menu::GAME},
    {47, AdPanel::SECOND, false, true, true, Menu::GAME},
    {48, AdPanel::HOME, true, true, true, Menu::GAME},
    {49, AdPanel::HOME, false, true, true, Menu::GAME},
    {50, AdPanel::HOME, true, true, true, Menu::GAME},
    {51, AdPanel::SECOND, false, true, true, Menu::GAME},
    {52, AdPanel::HOME, true, true, true, Menu::GAME},
    {53, AdPanel::HOME, false, true, true, Menu::GAME},
    {54, AdPanel::HOME, true, true, true, Menu::GAME},
    {55, AdPanel::HOME, false, true, true, Menu::GAME},
    {56, AdPanel::HIDDEN, true, true, true, Menu::GAME},
    {57, AdPanel::HIDDEN, false, true, true, Menu::GAME},
    {58, AdPanel::SECOND, true, true, true, Menu::GAME},
    {59, AdPanel::HOME, false, true, true, Menu::GAME},
    {60, AdPanel::HIDDEN, true, true, true, Menu::GAME},
    {61, AdPanel::SECOND, true, true, true, Menu::GAME},
    {63, AdPanel::HOME, false, true, true, Menu::NONE_COIN},
    {66, AdPanel::HIDDEN, false, false, true, Menu::NONE},
};

// The main forms the game ships with; the subsystems still to come (the
// kitchen, the avatar screen, the delivery game) add their lines here.
std::map<int, GameScene::FormBuilder> shippedBuilders() {
    return {
        {WINDOW_ID_WASH_WINDOW, [] { return static_cast<Form*>(WashWindowForm::createInst()); }},
        {WINDOW_ID_CLEAN_UP_DESK, [] { return static_cast<Form*>(CleanUpDeskForm::createInst()); }},
        {WINDOW_ID_CLEAN_WASH, [] { return static_cast<Form*>(CleanWashForm::createInst()); }},
        {WINDOW_ID_WASH_DISH, [] { return static_cast<Form*>(WashDishForm::createInst()); }},
        {WINDOW_ID_AVATAR, [] { return static_cast<Form*>(ActorAvatarForm::create()); }},
    };
}

std::map<int, GameScene::FormBuilder>& builders() {
    static std::map<int, GameScene::FormBuilder> table = shippedBuilders();
    return table;
}

GameScene::FormBuilder builderFor(int id) {
    auto it = builders().find(id);
    return it == builders().end() ? nullptr : it->second;
}

// Adds one of the scene's own forms; one whose init failed (null) is
// logged and left out.
template <class T>
T* addOwnForm(Scene* scene, T* form, int z, const char* what) {
    if (!form) {
        STAGE_LOG_ERROR(kTag, "the %s cannot be built; the day goes on without it", what);
        return nullptr;
    }
    scene->addChild(form, z);
    return form;
}

}  // namespace

// ---------------------------------------------------------------- creation

GameScene* GameScene::scene() { return create(); }

GameScene* GameScene::create() { return createAuto<GameScene>(); }

GameScene* GameScene::running() {
    if (!Director::hasInstance()) return nullptr;
    Scene* scene = Director::getInstance()->getRunningScene();
    // While the night fades into a new day, the coming day is the one.
    if (auto* fade = dynamic_cast<TransitionScene*>(scene)) scene = fade->getInScene();
    return dynamic_cast<GameScene*>(scene);
}

GameScene::GameScene() = default;

GameScene::~GameScene() = default;

bool GameScene::init() {
    if (!Scene::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(kSkyColour, win.width, win.height), kBackgroundZOrder);
    _guideForm = addOwnForm(this, UIGuideForm::create(), kGuideZOrder, "tutorial overlay");
    _hallForm = HallForm::create();
    if (!_hallForm) STAGE_LOG_ERROR(kTag, "the hall cannot be built; the day goes on without it");
    _navForm = addOwnForm(this, NavMenuForm::create(), kNavZOrder, "navigation bar");
    showWinForm(WINDOW_ID_HALL);
    return true;
}

// ---------------------------------------------------------------- table

const MainFormRow* GameScene::mainFormRow(int id) {
    for (const MainFormRow& row : kRows)
        if (row.id == id) return &row;
    return nullptr;
}

void GameScene::setMainFormBuilder(int id, FormBuilder builder) {
    if (builder)
        builders()[id] = std::move(builder);
    else
        builders().erase(id);
}

void GameScene::resetMainFormBuilders() { builders() = shippedBuilders(); }

// ---------------------------------------------------------------- dispatch

void GameScene::takeAwayCurrentNode() {
    if (!_currentNode) return;
    // Released at the end of the frame: the form may be the one whose
    // handler asked for the change.
    Form* node = _currentNode.get();
    node->retain();
    node->autorelease();
    node->removeFromParent(true);
    _currentNode = nullptr;
}

void GameScene::showWinForm(int id) {
    if (id == WINDOW_ID_NONE) return;
    if (!mainFormRow(id)) {
        STAGE_LOG_WARN(kTag, "showWinForm(%d): no main form has that id; nothing changes", id);
        return;
    }
    SoundManage::getInstance()->stopSound();
    takeAwayCurrentNode();
    _currentId = id;
    if (id == WINDOW_ID_HALL) {
        finishLoading();
        return;
    }
    GameSceneLoadingForm* bar = GameSceneLoadingForm::createInst();
    if (!bar) {
        STAGE_LOG_ERROR(kTag, "the loading bar cannot be built; window %d follows at once", id);
        finishLoading();
        return;
    }
    _currentNode = bar;
    _bLoading = true;
    addChild(bar, kMainFormZOrder);
    if (_guideForm) _guideForm->setVisible(false);
    if (_navForm) _navForm->setVisible(false);
}

void GameScene::finishLoading() {
    if (_guideForm) {
        _guideForm->autoHideGuide();
        _guideForm->setVisible(true);
    }
    if (_navForm) _navForm->setVisible(true);
    _bInterstitial = false;
    _bLoading = false;
    takeAwayCurrentNode();

    const MainFormRow* row = mainFormRow(_currentId);
    if (!row) return;

    Form* form = nullptr;
    if (_currentId == WINDOW_ID_HALL) {
        form = _hallForm.get();
        if (!form) STAGE_LOG_ERROR(kTag, "window 5: there is no hall to show");
    } else if (FormBuilder build = builderFor(_currentId)) {
        form = build();
        if (!form) STAGE_LOG_ERROR(kTag, "window %d: its form failed to initialise; no main form", _currentId);
    } else {
        STAGE_LOG_INFO(kTag, "window %d: its form is not in the game yet; no main form", _currentId);
    }
    if (form) {
        _currentNode = form;
        addChild(form, kMainFormZOrder);
    }
    applyRow(*row, form != nullptr);
}

void GameScene::applyRow(const MainFormRow& row, bool formShown) {
    NavMenuForm* nav = _navForm;
    if (!formShown) {
        // Nothing to play here: the game menu's hall button leads back.
        if (nav) {
            nav->hideAdPanel();
            nav->showInfos();
            nav->showGameMenu();
            nav->hideNext();
        }
        MavSDK::hideBannerAD();
        return;
    }
    if (nav) {
        switch (row.adPanel) {
            case AdPanel::HOME:
                nav->showAdPanelWith(0);
                break;
            case AdPanel::SECOND:
                nav->showAdPanelWith(1);
                break;
            case AdPanel::HIDDEN:
                nav->hideAdPanel();
                break;
            case AdPanel::KEEP:
                break;
        }
        if (row.info)
            nav->showInfos();
        else
            nav->hideInfos();
        switch (row.menu) {
            case Menu::HALL:
                nav->showHallMenu();
                break;
            case Menu::GAME:
                nav->showGameMenu();
                break;
            case Menu::NONE:
                nav->showNoneMenu();
                break;
            case Menu::NONE_COIN:
                nav->showNoneMenu();
                nav->showCoinBoard();
                break;
        }
        nav->hideNext();
    }
    _bInterstitial = row.interstitial;
    if (_bInterstitial) _currentNode->showPopAD();
    if (row.banner)
        (nav ? static_cast<Form*>(nav) : _currentNode.get())->showBanner();
    else
        MavSDK::hideBannerAD();
}

// ---------------------------------------------------------------- popups, notices

void GameScene::addPopLayer(Node* node, int z) {
    if (!node) {
        STAGE_LOG_WARN(kTag, "addPopLayer without a node");
        return;
    }
    addChild(node, z);
}

void GameScene::delaySendNotification(std::string name) {
    _pendingNotification = std::move(name);
    scheduleOnce([this](float) { NotificationCenter::getInstance()->postNotification(_pendingNotification); },
                 kNotifyDelay, kNotifyKey);
}
