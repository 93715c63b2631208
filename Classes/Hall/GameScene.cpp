/*
 * Builds the day scene and swaps its main forms. showWinForm checks the id against a fixed table,
 * takes the current form away and puts a loading bar in its place; the bar calls finishLoading,
 * which builds the form and lets applyRow set the navigation bar and the ads from the table row.
 * The hall skips the bar and runs finishLoading directly. _currentId carries the choice across the
 * loading second and _currentNode holds whichever form or bar is attached, so both are set before
 * the steps that read them. The overlay and navigation bar may be null, and each use tests for
 * that.
 */
#include "Hall/GameScene.h"

#include <map>

#include "GUI/Form.h"
#include "GUI/UIGuideForm.h"
#include "Hall/GameSceneLoadingForm.h"
#include "Hall/HallForm.h"
#include "Hall/NavMenuForm.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/Transition.h"

// The main forms of the table below, one block per subsystem.
// -- the chores
#include "Hall/CleanUpDeskForm.h"
#include "Hall/CleanWashForm.h"
#include "Hall/WashDishForm.h"
#include "Hall/WashWindowForm.h"
// -- the kitchen
#include "Kitchen/AddBaseMetrialForm.h"
#include "Kitchen/AddCutMetrialForm.h"
#include "Kitchen/AddHerbForm.h"
#include "Kitchen/BoundingBoxForm.h"
#include "Kitchen/BrushEggForm.h"
#include "Kitchen/BrushMarkForm.h"
#include "Kitchen/CheckOutForm.h"
#include "Kitchen/CutMetrialForm.h"
#include "Kitchen/CutPizzaForm.h"
#include "Kitchen/EatPizzaForm.h"
#include "Kitchen/GetMetrialForm.h"
#include "Kitchen/KneadMetrialForm.h"
#include "Kitchen/OvenBakeForm.h"
#include "Kitchen/OvenFermentForm.h"
#include "Kitchen/RollingMetrialForm.h"
#include "Kitchen/StirBaseMetrialForm.h"
#include "Kitchen/StirEggForm.h"
// -- progression
#include "Progress/ActorAvatarForm.h"
// -- the delivery game
#include "Express/ExpressGameForm.h"

using namespace stage;

namespace {

constexpr const char* kTag = "gamescene";
constexpr const char* kNotifyKey = "delaySendNotification";
constexpr float kNotifyDelay = 0.1f;
const Color4B kSkyColour(120, 230, 240, 255);

using AdPanel = MainFormRow::AdPanel;
using PopAd = MainFormRow::PopAd;
using Banner = MainFormRow::Banner;
using Info = MainFormRow::Info;
using Menu = MainFormRow::Menu;

// Every main form, in id order, one line each. A subsystem adds its form by
// naming its builder in its row (and its header above). The loading bar
// (WINDOW_ID_GAME_SCENE_LOADING) has no row: showing it would put one
// loading bar after another for ever.
constexpr MainFormRow kRows[] = {
    {WINDOW_ID_HALL, AdPanel::SECOND, PopAd::NONE, Banner::HIDE, Info::SHOW, Menu::HALL, nullptr},
    // progression
    {WINDOW_ID_AVATAR, AdPanel::HIDDEN, PopAd::NONE, Banner::SHOW, Info::HIDE, Menu::NONE_COIN,
     &buildMainForm<ActorAvatarForm>},
    // the chores
    {WINDOW_ID_WASH_WINDOW, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<WashWindowForm>},
    {WINDOW_ID_CLEAN_UP_DESK, AdPanel::HIDDEN, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<CleanUpDeskForm>},
    {WINDOW_ID_CLEAN_WASH, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<CleanWashForm>},
    {WINDOW_ID_WASH_DISH, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<WashDishForm>},
    // the kitchen
    {WINDOW_ID_GET_METRIAL, AdPanel::HIDDEN, PopAd::SHOW, Banner::HIDE, Info::HIDE, Menu::GAME,
     &buildMainForm<GetMetrialForm>},
    {WINDOW_ID_ADD_BASE_METRIAL, AdPanel::SECOND, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<AddBaseMetrialForm>},
    {WINDOW_ID_STIR_BASE_METRIAL, AdPanel::HOME, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<StirBaseMetrialForm>},
    {WINDOW_ID_KNEAD_METRIAL, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<KneadMetrialForm>},
    {WINDOW_ID_ROLLING_METRIAL, AdPanel::HOME, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<RollingMetrialForm>},
    {WINDOW_ID_BRUSH_MARK, AdPanel::SECOND, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<BrushMarkForm>},
    {WINDOW_ID_BRUSH_EGG, AdPanel::HOME, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<BrushEggForm>},
    {WINDOW_ID_STIR_EGG, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME, &buildMainForm<StirEggForm>},
    {WINDOW_ID_OVEN_FERMENT, AdPanel::HOME, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<OvenFermentForm>},
    {WINDOW_ID_OVEN_BAKE, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<OvenBakeForm>},
    {WINDOW_ID_CUT_METRIAL, AdPanel::HIDDEN, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<CutMetrialForm>},
    {WINDOW_ID_ADD_CUT_METRIAL, AdPanel::HIDDEN, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<AddCutMetrialForm>},
    {WINDOW_ID_ADD_HERB, AdPanel::SECOND, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<AddHerbForm>},
    {WINDOW_ID_CUT_PIZZA, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<CutPizzaForm>},
    {WINDOW_ID_BOUNDING_BOX, AdPanel::HIDDEN, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME,
     &buildMainForm<BoundingBoxForm>},
    {WINDOW_ID_EAT, AdPanel::SECOND, PopAd::SHOW, Banner::SHOW, Info::SHOW, Menu::GAME, &buildMainForm<EatPizzaForm>},
    {WINDOW_ID_CHECKOUT, AdPanel::HOME, PopAd::NONE, Banner::SHOW, Info::SHOW, Menu::NONE_COIN,
     &buildMainForm<CheckOutForm>},
    // the delivery game
    {WINDOW_ID_EXPRESS, AdPanel::HIDDEN, PopAd::NONE, Banner::HIDE, Info::SHOW, Menu::NONE,
     &buildMainForm<ExpressGameForm>},
};

// Builders put in by tests, by window id; they win over the table's.
std::map<int, GameScene::FormBuilder>& overrides() {
    // Built on first use and shared by all day scenes, so an override outlives the scene it was
    // set for until resetMainFormBuilders() clears the map.
    static std::map<int, GameScene::FormBuilder> table;
    return table;
}

// An empty override stands for a form that is not in the game.
GameScene::FormBuilder builderFor(const MainFormRow& row) {
    // Looks up with find rather than operator[], which would add an empty entry for the id and so
    // hide the row's own builder from then on.
    auto it = overrides().find(row.id);
    if (it != overrides().end()) return it->second;
    if (row.build) return row.build;
    return nullptr;
}

// Adds one of the scene's own forms; one whose init failed (null) is
// logged and left out.
template <class T>
T* addOwnForm(Scene* scene, T* form, int z, const char* what) {
    // The null goes back to the caller and ends up in _guideForm or _navForm, which is why the
    // later code tests those pointers before using them.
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

// A null scene, or a scene or incoming scene of another type, fails the cast and gives null, so
// callers must test the result.
GameScene* GameScene::running() {
    if (!Director::hasInstance()) return nullptr;
    Scene* scene = Director::getInstance()->getRunningScene();
    // While the night fades into a new day, the coming day is the one.
    if (auto* fade = dynamic_cast<TransitionScene*>(scene)) scene = fade->getInScene();
    return dynamic_cast<GameScene*>(scene);
}

// Constructor and destructor are defined here, where HallForm and Form are complete types; the
// header only forward-declares the classes its RefPtr members hold.
GameScene::GameScene() = default;

GameScene::~GameScene() = default;

// Only a failing Scene::init makes this fail; a missing overlay, hall or navigation bar is logged
// and the scene still comes up. All three are built before showWinForm, because showing the hall
// runs finishLoading at once and that reads all three members.
bool GameScene::init() {
    if (!Scene::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(kSkyColour, win.width, win.height), kBackgroundZOrder);
    _guideForm = addOwnForm(this, UIGuideForm::create(), kGuideZOrder, "tutorial overlay");
    // Not added as a child here: finishLoading attaches it. This reference keeps the hall alive
    // while another main form has its place, so the same hall object returns each time.
    _hallForm = HallForm::create();
    if (!_hallForm) STAGE_LOG_ERROR(kTag, "the hall cannot be built; the day goes on without it");
    _navForm = addOwnForm(this, NavMenuForm::create(), kNavZOrder, "navigation bar");
    showWinForm(WINDOW_ID_HALL);
    return true;
}

// ---------------------------------------------------------------- table

const MainFormRow* GameScene::mainFormRow(int id) {
    // The row lives in a constant table, so the returned pointer stays valid. A null result is
    // also how showWinForm and setMainFormBuilder recognise an id they must refuse.
    for (const MainFormRow& row : kRows)
        if (row.id == id) return &row;
    return nullptr;
}

void GameScene::setMainFormBuilder(int id, FormBuilder builder) {
    // An empty builder is stored too, and builderFor then returns it instead of the row's. An
    // override for WINDOW_ID_HALL has no effect, since finishLoading takes _hallForm without
    // asking builderFor.
    if (mainFormRow(id)) overrides()[id] = std::move(builder);
}

void GameScene::resetMainFormBuilders() { overrides().clear(); }

// ---------------------------------------------------------------- dispatch

void GameScene::takeAwayCurrentNode() {
    // Null is normal here: showWinForm has already emptied the slot when it calls finishLoading
    // itself.
    if (!_currentNode) return;
    // Released at the end of the frame: the form may be the one whose
    // handler asked for the change.
    Form* node = _currentNode.get();
    // Removal drops the parent's reference and the assignment below drops ours. The extra
    // reference taken here, handed to the autorelease pool, keeps the object alive until the
    // calling handler has returned.
    node->retain();
    node->autorelease();
    // The argument true asks for cleanup, which cancels actions running on the form. FloorSweeping
    // counts on this when the hall is taken away in mid-sweep and repairs the result in
    // onHallEntered().
    node->removeFromParent(true);
    _currentNode = nullptr;
}

// Both refusals come before the first change, so a bad id leaves the form, the sound and
// _currentId alone. A second request during loading takes the first bar away and starts a new one:
// asking for WINDOW_ID_EAT and then WINDOW_ID_CHECKOUT within the second builds only the checkout
// form.
void GameScene::showWinForm(int id) {
    if (id == WINDOW_ID_NONE) return;
    if (!mainFormRow(id)) {
        STAGE_LOG_WARN(kTag, "showWinForm(%d): no main form has that id; nothing changes", id);
        return;
    }
    SoundManage::getInstance()->stopSound();
    takeAwayCurrentNode();
    // Must be set before finishLoading runs, now or a second later, because that method gets no
    // argument and picks the row from this field.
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
    // The bar compares itself with getCurrentNode() when its glide ends and hands over only if
    // they match, so without this assignment the chosen form would never be built.
    _currentNode = bar;
    _bLoading = true;
    addChild(bar, kMainFormZOrder);
    // Overlay and navigation bar stay hidden while the bar runs; finishLoading makes both visible
    // again.
    if (_guideForm) _guideForm->setVisible(false);
    if (_navForm) _navForm->setVisible(false);
}

// Runs for the hall, for a bar that could not be built, and at the end of a bar's glide. It works
// from _currentId alone, so a setCurrentForm call during loading changes which form is built.
void GameScene::finishLoading() {
    if (_guideForm) {
        _guideForm->autoHideGuide();
        _guideForm->setVisible(true);
    }
    if (_navForm) _navForm->setVisible(true);
    // Cleared before the form is built, because applyRow returns early for a form that failed and
    // would otherwise leave the previous form's flag standing.
    _bInterstitial = false;
    _bLoading = false;
    // Removes the loading bar when the bar is the caller; after a direct call from showWinForm the
    // slot is already empty and this does nothing.
    takeAwayCurrentNode();

    const MainFormRow* row = mainFormRow(_currentId);
    // showWinForm lets no such id through, but setCurrentForm stores whatever it is given.
    if (!row) return;

    Form* form = nullptr;
    if (_currentId == WINDOW_ID_HALL) {
        form = _hallForm.get();
        if (!form) STAGE_LOG_ERROR(kTag, "window %d: there is no hall to show", WINDOW_ID_HALL);
    } else if (FormBuilder build = builderFor(*row)) {
        form = build();
        if (!form) STAGE_LOG_ERROR(kTag, "window %d: its form failed to initialise; no main form", _currentId);
    } else {
        STAGE_LOG_INFO(kTag, "window %d: its form is not in the game yet; no main form", _currentId);
    }
    if (form) {
        // Set before applyRow, which calls showPopAD and possibly showBanner through this pointer.
        _currentNode = form;
        addChild(form, kMainFormZOrder);
    }
    applyRow(*row, form != nullptr);
}

// Turns one row into calls on the navigation bar and the ads. For WINDOW_ID_CHECKOUT the row gives
// showAdPanelWith(0), showInfos, showNoneMenu followed by showCoinBoard, hideNext, no
// interstitial, and the banner shown. formShown must be true only when _currentNode holds the
// form.
void GameScene::applyRow(const MainFormRow& row, bool formShown) {
    NavMenuForm* nav = _navForm;
    // The row is ignored here, since its settings belong to a form that is not on screen.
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
            case AdPanel::HOME: nav->showAdPanelWith(0); break;
            case AdPanel::SECOND: nav->showAdPanelWith(1); break;
            case AdPanel::HIDDEN: nav->hideAdPanel(); break;
            case AdPanel::KEEP: break;
        }
        if (row.info == Info::SHOW)
            nav->showInfos();
        else
            nav->hideInfos();
        switch (row.menu) {
            case Menu::HALL: nav->showHallMenu(); break;
            case Menu::GAME: nav->showGameMenu(); break;
            case Menu::NONE: nav->showNoneMenu(); break;
            case Menu::NONE_COIN:
                nav->showNoneMenu();
                nav->showCoinBoard();
                break;
        }
        // Hidden for every row, so a form starts without a next button left over from the one
        // before it.
        nav->hideNext();
    }
    _bInterstitial = row.popAd == PopAd::SHOW;
    if (_bInterstitial) _currentNode->showPopAD();
    // The banner is asked for through the navigation bar, or through the main form itself when
    // that bar could not be built.
    if (row.banner == Banner::SHOW)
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
    // The popup becomes a child of the scene, not of the main form, so showWinForm does not remove
    // it. It has to take itself away when it closes.
    addChild(node, z);
}

void GameScene::delaySendNotification(std::string name) {
    // There is one slot, and the callback reads it when it fires, not when it is scheduled. If B
    // is requested before the delay for A has run out, B is the name that gets posted.
    _pendingNotification = std::move(name);
    scheduleOnce([this](float) { NotificationCenter::getInstance()->postNotification(_pendingNotification); },
                 kNotifyDelay, kNotifyKey);
}
