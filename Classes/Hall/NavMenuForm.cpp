/*
 * Runs the menu bar that lies over the day's windows: buttons, coin count, level ring and the
 * mini-game panel. createUI looks up the widgets by name and bindButtons ties them to actions; the
 * open window is asked from the running GameScene through currentForm, and the back and next rules
 * are worked out from that id. Other code drives the bar through its show and hide methods or
 * through the notifications the constructor subscribes to. Coins, stars and level are read from
 * SaveManage, so they must be saved before a refresh. Widgets absent from the layout stay null,
 * hence the many null tests.
 */
#include "Hall/NavMenuForm.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/AlertDialog.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/GameScene.h"
#include "Hall/HomeForm.h"
#include "Progress/DecorationShopForm.h"
#include "Progress/MedalListForm.h"
#include "Progress/PhotoForm.h"
#include "Progress/VideoGetGiftForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/ProgressTimer.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"
#include "stage/ui/TextAtlas.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "navbar";
constexpr int kZInfo = 20;
constexpr int kZFlight = 10;
constexpr float kButtonDelay = 0.5f;
constexpr float kMenuMoveTime = 1.0f;
constexpr float kItemMove = 0.5f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kHomeGlide = 0.2f;
constexpr float kColumnStep = 110.0f;
constexpr float kMiniGameDelay = 0.2f;
constexpr float kGiftDelay = 0.1f;
constexpr float kFlightPlaceholder = 40.0f;
constexpr RES_SOUND_ID kSoundCapture = 53;
constexpr RES_SOUND_ID kSoundArrival = 503;

using TouchType = Widget::TouchEventType;

void playEffect(RES_SOUND_ID id) { SoundManage::getInstance()->playSound(id); }

GameScene* dayScene() { return GameScene::running(); }

void showWin(int id) {
    if (GameScene* scene = dayScene())
        scene->showWinForm(id);
    else
        STAGE_LOG_WARN(kTag, "no day scene runs: window %d is not shown", id);
}

// Texts, number atlases and button titles take the same string.
void setWidgetText(Widget* widget, const std::string& text) {
    // A null widget fails both casts and the last test, so it is passed over without a warning.
    if (auto* t = dynamic_cast<ui::Text*>(widget))
        t->setString(text);
    else if (auto* a = dynamic_cast<ui::TextAtlas*>(widget))
        a->setString(text);
    else if (widget)
        STAGE_LOG_WARN(kTag, "\"%s\" cannot show text", widget->getName().c_str());
}

void keepHomePoint(Node* node) {
    // The layout position is kept as text in the user string; hideMenu parses it again to send
    // Btn_Decorate back. Nothing else may be stored in that string on these nodes.
    if (node) node->setUserString(mav::MavUtils::pointToString(node->getPosition()));
}

// Squash on press; the action on release.
void onRelease(Widget* widget, Form* form, std::function<void(Widget*)> action, bool squash = true) {
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([form, widget, squash, action = std::move(action)](Ref*, TouchType type) {
        // With squash, pressRelease plays the press animation and reports the release; without it,
        // an ENDED event is what counts. kNoSound is passed because the actions play their own
        // sound.
        if (squash ? form->pressRelease(widget, type, Form::kNoSound) : type == TouchType::ENDED) action(widget);
    });
}

void askDialog(int msgId, std::function<void()> onYes) {
    AlertDialog* dialog = AlertDialog::createDialog(msgId, true, [onYes = std::move(onYes)](AlertDialogButtonEnum v) {
        if (v == ALERT_DIALOG_BUTTON_YES && onYes) onYes();
    });
    if (dialog)
        dialog->show();
    else
        STAGE_LOG_ERROR(kTag, "message box %d could not be built", msgId);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

NavMenuForm::NavMenuForm() : LayoutForm(WINDOW_ID_NAV_MENU, kLayoutFile, kTag) {
    _bBackKeyEnabled = false;
    // The callbacks capture this, so each name subscribed here must also stand in the destructor's
    // list; otherwise a later post would call into a deleted bar. The Ref argument lets the same
    // methods serve as observers and as plain calls with nullptr.
    auto* nc = NotificationCenter::getInstance();
    nc->addObserver(
        this, [this](Ref* o) { goBackFrom(o); }, notify::kGoBackMenu);
    nc->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kRefreshCoin);
    nc->addObserver(
        this, [this](Ref* o) { showCaptureForm(o); }, notify::kCapturePhoto);
    nc->addObserver(
        this, [this](Ref* o) { refreshRoleInfos(o); }, notify::kRoleInfos);
    nc->addObserver(
        this, [this](Ref* o) { showTipDialog(o); }, notify::kDialogTip);
    addVideoListener();
}

NavMenuForm::~NavMenuForm() {
    auto* nc = NotificationCenter::getInstance();
    for (const char* name :
         {notify::kGoBackMenu, notify::kRefreshCoin, notify::kCapturePhoto, notify::kRoleInfos, notify::kDialogTip})
        nc->removeObserver(this, name);
    removeVideoListener();
    // The director may be gone already when the bar dies at shutdown, and the listener can then no
    // longer be taken out of its dispatcher.
    if (_touchListener && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
}

NavMenuForm* NavMenuForm::create() { return createAuto<NavMenuForm>(); }

bool NavMenuForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void NavMenuForm::onEnter() {
    Form::onEnter();
    // Coins and level may have changed while the bar was out of a scene, so both are read again on
    // every entry.
    refresh(nullptr);
    refreshRoleInfos(nullptr);
}

int NavMenuForm::currentForm() {
    GameScene* scene = dayScene();
    return scene ? scene->getCurrentForm() : WINDOW_ID_NONE;
}

// ---------------------------------------------------------------- building

void NavMenuForm::createUI() {
    // init still succeeds without a layout: the bar then exists with null widgets and still
    // answers notifications and step logic without showing anything.
    if (!attachLayout("the bar shows nothing")) return;

    auto find = [this](const char* name) { return ui::Helper::seekWidgetByName(_root, name); };
    _gameMenu = find("Panel_GameMenu");
    _btnBack = find("Btn_Back");
    _btnHall = find("Btn_Hall");
    _hallMenu = find("Panel_HallMenu");
    _btnOpen = find("Btn_Open");
    _btnClose = find("Btn_Close");
    _btnHome = find("Btn_Home");
    _btnCapture = find("Btn_Capture");
    _btnDecorate = find("Btn_Decorate");
    _btnSoundOn = find("Btn_SoundOn");
    _btnSoundOff = find("Btn_SoundOff");
    _btnNext = find("Btn_Next");
    _info = find("Img_Info");
    _infoPart1 = find("Img_Info_Part1");
    _infoPart2 = find("Img_Info_Part2");
    _infoPart3 = find("Img_Info_Part3");
    _txtLevel = find("Txt_Level");
    _coinBoard = find("Img_Coin_Bg");
    _labelCoin = find("Label_Coin");
    _adLayout = find("Panel_AdLayout");
    _adBlock = find("Panel_AdBlock");
    _miniGame = find("Img_MiniGame");
    _adPos2 = find("Img_AdPos2");

    // Hidden until a mode or an event calls for them; Btn_Decorate is left out because it stays
    // visible while the hall menu is folded.
    for (Widget* w : {_gameMenu, _btnClose, _btnHome, _btnCapture, _btnSoundOn, _btnSoundOff, _btnNext})
        if (w) w->setVisible(false);
    for (const char* name : {"Img_VideoAd", "Img_VideoReward"})
        if (Widget* w = find(name)) w->setVisible(false);

    if (_info) {
        _info->setLocalZOrder(kZInfo);
        // Hides the panel's own picture while its parts, which do not inherit the opacity, stay
        // visible.
        _info->setCascadeOpacityEnabled(false);
        _info->setOpacity(0);
    }

    if (_infoPart2) {
        // The ring is built in code and starts empty; refreshRoleInfos sets its share of the way
        // to the next level.
        if (Sprite* ringSprite = Sprite::create(kRingPicture)) {
            _ring = ProgressTimer::create(ringSprite);
            if (_ring) {
                _ring->setType(ProgressTimer::Type::RADIAL);
                _ring->setPercentage(0);
                const Size s = _infoPart2->getContentSize();
                _ring->setPosition(s.width * 0.5f * _infoPart2->getScaleX(), s.height * 0.5f * _infoPart2->getScaleY());
                _infoPart2->addChild(_ring);
            }
        }
    }

    GTools* tools = GTools::getInstance();
    for (Widget* w : {_btnNext, _adPos2})
        if (w) tools->autoLayoutNode(w, {LayoutCode::RIGHT});
    // The level panel stands in the top row beside the coin board, so it
    // follows the top edge as the board does (in a taller window it would
    // otherwise hang over the middle of the screen).
    for (Widget* w : {_info, _coinBoard})
        if (w) tools->autoLayoutNode(w, {LayoutCode::RIGHT, LayoutCode::TOP});
    // Btn_Back sits in the top row beside Btn_Hall, so it follows the top edge too.
    for (Widget* w :
         {_btnOpen, _btnClose, _btnHome, _btnCapture, _btnDecorate, _btnSoundOn, _btnSoundOff, _btnHall, _btnBack})
        if (w) tools->layoutTop(w);
    // Home points after the top alignment, so the folded column lines up
    // with the open button whatever the window's height.
    for (Node* n :
         std::initializer_list<Node*>{_btnHome, _btnCapture, _btnDecorate, _btnSoundOn, _btnSoundOff, _adLayout})
        keepHomePoint(n);

    if (_btnNext) {
        _btnNext->setTouchEnabled(true);
        RepeatButtonAction(_btnNext);
    }
    bindButtons();

    auto* listener = EventListenerTouchOneByOne::create();
    // Without swallowing, a touch that folds the menu still reaches whatever lies below the bar.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](stage::Touch* t, stage::Event* e) { return onTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

void NavMenuForm::bindButtons() {
    onRelease(_btnOpen, this, [this](Widget* w) {
        playEffect(RES_SOUND_ID_BUTTON);
        // Ends what is left of the press animation, so the button is at normal size when it is
        // swapped for its counterpart. While the menu still moves, the press sounds but does
        // nothing more.
        w->stopAllActions();
        w->setScale(1);
        if (!_bMenuMoving) showMenu();
    });
    onRelease(_btnClose, this, [this](Widget* w) {
        playEffect(RES_SOUND_ID_BUTTON);
        w->stopAllActions();
        w->setScale(1);
        if (!_bMenuMoving) hideMenu();
    });
    for (Widget* back : {_btnHome, _btnBack})
        onRelease(back, this, [this](Widget* w) {
            playEffect(RES_SOUND_ID_BUTTON);
            delayExecute(w, kButtonDelay, [this] { goBackFrom(nullptr); });
        });
    onRelease(_btnHall, this, [this](Widget*) {
        playEffect(RES_SOUND_ID_BUTTON);
        askDialog(kMsgLeaveToHall, [this] { onGameBackHallCallback(); });
    });
    onRelease(_btnCapture, this, [this](Widget* w) {
        playEffect(kSoundCapture);
        delayExecute(w, kButtonDelay, [this] { showCaptureForm(nullptr); });
    });
    onRelease(_btnDecorate, this, [this](Widget* w) {
        playEffect(RES_SOUND_ID_BUTTON);
        delayExecute(w, kButtonDelay, [] {
            if (DecorationShopForm* shop = DecorationShopForm::create()) shop->show();
        });
    });
    onRelease(_btnSoundOn, this, [this](Widget* w) {
        playEffect(RES_SOUND_ID_BUTTON);
        delayExecute(w, kButtonDelay, [this] {
            // The two sound buttons share one place. Opacity is set along with visibility because
            // menuItemMoveTo fades the inactive one to 0; made visible alone, it would stay
            // transparent.
            SoundManage::getInstance()->setSoundOn(false);
            if (_btnSoundOn) {
                _btnSoundOn->setVisible(false);
                _btnSoundOn->setOpacity(0);
            }
            if (_btnSoundOff) {
                _btnSoundOff->setVisible(true);
                _btnSoundOff->setOpacity(255);
            }
        });
    });
    onRelease(_btnSoundOff, this, [this](Widget* w) {
        playEffect(RES_SOUND_ID_BUTTON);
        delayExecute(w, kButtonDelay, [this] {
            SoundManage::getInstance()->setDefaultScene(currentForm() == WINDOW_ID_HALL ? 1 : 2);
            SoundManage::getInstance()->setSoundOn(true);
            if (_btnSoundOn) {
                _btnSoundOn->setVisible(true);
                _btnSoundOn->setOpacity(255);
            }
            if (_btnSoundOff) {
                _btnSoundOff->setVisible(false);
                _btnSoundOff->setOpacity(0);
            }
        });
    });
    onRelease(
        _infoPart1, this,
        [](Widget*) {
            playEffect(RES_SOUND_ID_POPUP_OPEN);
            if (MedalListForm* medals = MedalListForm::create()) medals->show();
        },
        false);
    onRelease(_btnNext, this, [this](Widget* w) {
        playEffect(RES_SOUND_ID_POPUP_OPEN);
        delayExecute(w, kButtonDelay, [this] { onNextPressed(); });
    });
    if (_miniGame) {
        _miniGame->setTouchEnabled(true);
        _miniGame->addTouchEventListener([this](Ref*, TouchType type) {
            if (!pressRelease(_miniGame, type, RES_SOUND_ID_BUTTON)) return;
            // The button's lock of 0.5 s is longer than the 0.2 s wait, so a second tap cannot
            // start another mini-game in between.
            delayEnableWidget(_miniGame, kButtonDelay);
            runAction(
                Sequence::create(DelayTime::create(kMiniGameDelay), CallFunc::create([this] { startMiniGame(); })));
        });
    }
    if (_adBlock) {
        // Taps stay off until the invitation's animation reports kInviteReadyEvent.
        _adBlock->setTouchEnabled(false);
        _adBlock->addTouchEventListener([this](Ref*, TouchType type) {
            if (type == TouchType::ENDED) onInvitationTapped();
        });
    }
}

// Folds an open hall menu on any touch that gets here. Returning false gives up the rest of the
// touch, so no move or end events follow.
bool NavMenuForm::onTouchBegan(stage::Touch*, stage::Event*) {
    if (_hallMenu && _hallMenu->isVisible() && _bMenuOpen) hideMenu();
    return false;
}

// ---------------------------------------------------------------- modes

void NavMenuForm::showHallMenu() {
    if (_hallMenu) _hallMenu->setVisible(true);
    if (_gameMenu) _gameMenu->setVisible(false);
    if (_btnHall) _btnHall->setVisible(false);
    restoreDefualtStatus();
    showCoinBoard();
}

void NavMenuForm::showGameMenu() {
    if (_hallMenu) _hallMenu->setVisible(false);
    if (_gameMenu) _gameMenu->setVisible(true);
    if (_btnHall) _btnHall->setVisible(true);
    if (_btnBack) {
        const int cur = currentForm();
        // Relies on the chore ids standing in one unbroken run from WINDOW_ID_WASH_WINDOW to
        // WINDOW_ID_WASH_DISH. The button is hidden there, yet goBackFrom still has a rule for
        // chores, since kGoBackMenu can arrive without it.
        const bool noBack = (cur >= WINDOW_ID_WASH_WINDOW && cur <= WINDOW_ID_WASH_DISH) || cur == WINDOW_ID_STEP_FIRST;
        _btnBack->setVisible(!noBack);
    }
}

void NavMenuForm::showNoneMenu() {
    if (_hallMenu) _hallMenu->setVisible(false);
    if (_gameMenu) _gameMenu->setVisible(true);
    if (_btnBack) _btnBack->setVisible(false);
    if (_btnHall) _btnHall->setVisible(false);
    hideAdPanel();
    // showGameMenu does not bring the coin board back; that takes showHallMenu or showCoinBoard.
    hideCoinBoard();
}

void NavMenuForm::showInfos() {
    if (_info) _info->setVisible(true);
}

void NavMenuForm::hideInfos() {
    if (_info) _info->setVisible(false);
}

void NavMenuForm::showCoinBoard() {
    if (_coinBoard) _coinBoard->setVisible(true);
}

void NavMenuForm::hideCoinBoard() {
    if (_coinBoard) _coinBoard->setVisible(false);
}

void NavMenuForm::restoreDefualtStatus() {
    _bMenuOpen = false;
    if (_btnOpen) _btnOpen->setVisible(true);
    if (_btnClose) _btnClose->setVisible(false);
    for (Widget* w : {_btnHome, _btnCapture, _btnSoundOn, _btnSoundOff, _btnDecorate}) {
        if (!w) continue;
        // The stop comes before the reset: a running move or fade would otherwise carry on and,
        // after a fold, hide the button again at its end.
        w->stopAllActions();
        w->setScale(1);
        w->setVisible(w == _btnDecorate);
        restoreWidgetPosition(w, kHomeGlide);
    }
}

void NavMenuForm::hideNext() {
    if (_btnNext) _btnNext->setVisible(false);
}

// ---------------------------------------------------------------- step chain

void NavMenuForm::showNext(std::function<void()> callback) {
    // An empty callback is allowed and sends the next press down the fixed step chain. The
    // callback is kept after use, until the next showNext replaces it.
    _nextCallback = std::move(callback);
    if (_btnNext) {
        _btnNext->setVisible(true);
        RepeatButtonAction(_btnNext);
    }
    playEffect(RES_SOUND_ID_NEXT);
}

void NavMenuForm::onNextPressed() {
    if (_nextCallback) {
        // Hidden before the continuation runs, so that a showNext called inside it is not undone.
        hideNext();
        // A copy: the continuation may hand the bar a new one while it runs.
        std::function<void()> next = _nextCallback;
        next();
    } else {
        onClickNext(nullptr);
    }
}

namespace {
// The making steps in the order the Next button walks them.
constexpr WINDOW_ID kStepChain[] = {
    WINDOW_ID_GET_METRIAL,     WINDOW_ID_ADD_BASE_METRIAL, WINDOW_ID_STIR_BASE_METRIAL, WINDOW_ID_KNEAD_METRIAL,
    WINDOW_ID_ROLLING_METRIAL, WINDOW_ID_BRUSH_MARK,       WINDOW_ID_STIR_EGG,          WINDOW_ID_BRUSH_EGG,
    WINDOW_ID_OVEN_FERMENT,    WINDOW_ID_CUT_METRIAL,      WINDOW_ID_ADD_CUT_METRIAL,   WINDOW_ID_OVEN_BAKE,
    WINDOW_ID_ADD_HERB,        WINDOW_ID_CUT_PIZZA,        WINDOW_ID_BOUNDING_BOX,
};
constexpr int kStepCount = static_cast<int>(std::size(kStepChain));

int chainIndexOf(int id) {
    for (int i = 0; i < kStepCount; ++i)
        if (kStepChain[i] == id) return i;
    return -1;
}
}  // namespace

int NavMenuForm::nextStepOf(int current) {
    // WINDOW_ID_STIR_EGG gives WINDOW_ID_BRUSH_EGG; the last entry and ids outside the chain give
    // WINDOW_ID_NONE.
    const int i = chainIndexOf(current);
    // The boxing step has no Next of its own: its form decides.
    return i >= 0 && i + 1 < kStepCount ? kStepChain[i + 1] : WINDOW_ID_NONE;
}

int NavMenuForm::previousStepOf(int current) {
    // The delivery game follows the boxing step.
    if (current == WINDOW_ID_EXPRESS) return WINDOW_ID_BOUNDING_BOX;
    const int i = chainIndexOf(current);
    if (i < 0 || current == WINDOW_ID_BOUNDING_BOX) return WINDOW_ID_NONE;
    // The first step goes back to the hall: WINDOW_ID_GET_METRIAL gives WINDOW_ID_HALL, while
    // WINDOW_ID_ADD_BASE_METRIAL gives WINDOW_ID_GET_METRIAL.
    return i == 0 ? WINDOW_ID_HALL : kStepChain[i - 1];
}

void NavMenuForm::onClickNext(Ref*) {
    hideNext();
    const int next = nextStepOf(currentForm());
    if (next >= 0) showWin(next);
}

// ---------------------------------------------------------------- back rule

void NavMenuForm::goBackFrom(Ref*) {
    // The open window decides what leaving costs: the hall leads home, a making step or the
    // delivery game goes one step back, the avatar window returns without asking, and a chore or
    // any other window asks before going to the hall. The boxing step is kept out of the step-back
    // branch because previousStepOf has no answer for it, so it ends in the last branch.
    const int cur = currentForm();
    if (cur == WINDOW_ID_HALL) {
        askDialog(kMsgLeaveToHome, [this] { onGameExitHallCallback(); });
    } else if ((isMakingStep(cur) && cur != WINDOW_ID_BOUNDING_BOX) || cur == WINDOW_ID_EXPRESS) {
        askDialog(kMsgStepBack, [this] { onGameLastStepCallback(); });
    } else if (cur == WINDOW_ID_AVATAR) {
        showWin(WINDOW_ID_HALL);
    } else if (cur >= WINDOW_ID_WASH_WINDOW && cur <= WINDOW_ID_WASH_DISH) {
        // A chore keeps the day's chore list and the after-work flag: back
        // in the hall it can be done again and the day can still close.
        askDialog(kMsgLeaveToHall, [this] { onGameBackHallCallback(); });
    } else {
        askDialog(kMsgLeaveToHall, [this] { onGameExitAlertCallback(); });
    }
}

void NavMenuForm::onGameExitHallCallback() {
    // The customers die with the day scene: forget the one being served.
    Player::getInstance()->reset();
    Scene* home = HomeForm::scene();
    if (home)
        Director::getInstance()->replaceScene(home);
    else
        STAGE_LOG_ERROR(kTag, "the home screen could not be built");
}

void NavMenuForm::onGameLastStepCallback() {
    if (auto* guide = UIGuideForm::current()) guide->autoHideGuide();
    const int previous = previousStepOf(currentForm());
    if (previous >= 0) showWin(previous);
}

void NavMenuForm::onGameExitAlertCallback() {
    // Drops the current order's state before the hall is shown; a chore takes
    // onGameBackHallCallback instead, which keeps it.
    Player::getInstance()->reset();
    showWin(WINDOW_ID_HALL);
    SoundManage::getInstance()->stopSound();
}

// Leaves Player untouched, so what it holds survives the return; Btn_Hall uses this way too.
void NavMenuForm::onGameBackHallCallback() { showWin(WINDOW_ID_HALL); }

void NavMenuForm::showCaptureForm(Ref*) {
    if (PhotoForm* photo = PhotoForm::create()) {
        photo->setCaptureFormId(currentForm());
        photo->show();
    }
}

void NavMenuForm::showTipDialog(Ref* sender) {
    // The message id travels as an Integer; a post with no object or another type is dropped.
    auto* id = dynamic_cast<Integer*>(sender);
    if (!id) return;
    AlertDialog* dialog = AlertDialog::createDialog(id->value, false, nullptr);
    if (!dialog) return;
    dialog->setIsAutoHideBanner(true);
    dialog->show();
}

// ---------------------------------------------------------------- coins and level

void NavMenuForm::refresh(Ref*) {
    if (_labelCoin)
        setWidgetText(_labelCoin, std::to_string(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0)));
}

NavMenuForm::LevelProgress NavMenuForm::computeLevel(int starTotal) {
    LevelProgress p;
    // Negative totals count as 0. Each pass of the loop below pays the price of the current row:
    // with rows of 10 and 20 stars, a total of 35 passes both and leaves 5.
    int exp = std::max(starTotal, 0);
    ItemList* items = ItemList::getInstance();
    const Level* rec = items->getLevelByID(1);
    while (rec && rec->LvUpExp > 0 && exp >= rec->LvUpExp) {
        if (p.level >= ItemList::kLevelRows) {
            // Row 22 repeats from here on: take all its levels at once.
            p.level += exp / rec->LvUpExp;
            // With 250 stars left and a row of 100, the level rises by 2, 50 stars remain and the
            // ring shows 50 percent. One division replaces a loop that would turn once per level;
            // LvUpExp is above 0 here, as the loop condition demands.
            exp %= rec->LvUpExp;
            break;
        }
        exp -= rec->LvUpExp;
        ++p.level;
        // The row number is capped at the table's end, while the level itself goes on rising.
        rec = items->getLevelByID(std::min(p.level, ItemList::kLevelRows));
    }
    if (!rec || rec->LvUpExp <= 0)
        STAGE_LOG_ERROR(kTag, "level %d has no row with stars to gain: the level stops there",
                        std::min(p.level, ItemList::kLevelRows));
    p.starsLeft = exp;
    // An absent row, or one with nothing to gain, gives starsNeeded 0 and a percent of 0, which
    // avoids a division by zero.
    p.starsNeeded = (rec && rec->LvUpExp > 0) ? rec->LvUpExp : 0;
    p.percent = p.starsNeeded > 0 ? static_cast<float>(exp) / static_cast<float>(p.starsNeeded) * 100.0f : 0.0f;
    return p;
}

void NavMenuForm::refreshRoleInfos(Ref*) {
    Player* player = Player::getInstance();
    SaveManage* save = SaveManage::getInstance();
    player->setLevelUp(false);
    const LevelProgress p = computeLevel(save->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0));
    // Compared before the new level is written back. Saved 3 and computed 4 raise the flag; a
    // second refresh finds 4 saved and clears it, so whoever needs the flag must read it before
    // then.
    player->setLevelUp(p.level > save->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0));
    save->setIntSave(SAVE_ID_INT_ROLE_LEVEL, p.level);
    if (_txtLevel) setWidgetText(_txtLevel, std::to_string(save->getIntSave(SAVE_ID_INT_ROLE_LEVEL, p.level)));
    if (_ring) _ring->setPercentage(p.percent);
    player->setLevelPercent(p.percent);

    const int saved = save->getIntSave(SAVE_ID_INT_ROLE_ICON_ID, 0);
    // Ids below 1, such as the default 0 of a new save, mean badge 1.
    const int badgeId = saved >= 1 ? saved : 1;
    ItemList* items = ItemList::getInstance();
    const MedalCard* card = items->getMedalCardById(badgeId);
    if (!card && badgeId != 1) {
        STAGE_LOG_WARN(kTag, "badge %d has no medal card: card 1 is shown", badgeId);
        card = items->getMedalCardById(1);
    }
    auto* badge = dynamic_cast<ui::ImageView*>(_infoPart3);
    if (card && badge)
        badge->loadTexture(card->Icon);
    else if (!card)
        STAGE_LOG_WARN(kTag, "no medal card for the badge: the layout's picture stays");
}

// ---------------------------------------------------------------- hall menu animation

void NavMenuForm::menuItemMoveTo(Node* node, const Vec2& target, bool opaqueAtStart, bool appear, bool elasticOut) {
    if (!node) return;
    node->setVisible(true);
    node->setOpacity(opaqueAtStart ? 255 : 0);
    FiniteTimeAction* fade = appear ? static_cast<FiniteTimeAction*>(FadeIn::create(kItemMove))
                                    : static_cast<FiniteTimeAction*>(FadeOut::create(kItemMove));
    MoveTo* move = MoveTo::create(kItemMove, target);
    FiniteTimeAction* eased = elasticOut ? static_cast<FiniteTimeAction*>(EaseElasticOut::create(move, kElasticPeriod))
                                         : static_cast<FiniteTimeAction*>(EaseElasticIn::create(move, kElasticPeriod));
    FiniteTimeAction* squash = Sequence::create(ScaleTo::create(0.1f, 1.3f, 0.7f), ScaleTo::create(0.1f, 0.7f, 1.3f),
                                                ScaleTo::create(0.1f, 1, 1));
    // Fade and move last 0.5 s and run alongside the 0.3 s squash, so the whole spawn takes 0.5 s.
    Spawn* together = Spawn::create(fade, eased, squash);
    // A button that fades out is hidden afterwards, because zero opacity alone would leave it in
    // place for touches.
    if (appear)
        node->runAction(together);
    else
        node->runAction(Sequence::create(together, Hide::create()));
}

void NavMenuForm::setMenuMovingFor(float seconds) {
    // The lock is released by a delayed action on the bar; the open and close buttons test it.
    _bMenuMoving = true;
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { _bMenuMoving = false; })));
}

void NavMenuForm::showMenu() {
    _bMenuOpen = true;
    if (_btnOpen) _btnOpen->setVisible(false);
    if (_btnClose) _btnClose->setVisible(true);
    setMenuMovingFor(kMenuMoveTime);
    // Targets are counted from the open button. With it at (50, 600), home goes to (160, 600),
    // sound to (50, 490), capture to (50, 380) and decorate to (50, 270).
    const Vec2 o = _btnOpen ? _btnOpen->getPosition() : Vec2::ZERO;
    const bool soundOn = SoundManage::getInstance()->isSoundOn();
    menuItemMoveTo(_btnHome, o + Vec2(kColumnStep, 0), false, true, true);
    // Both sound buttons travel to the same spot; the one matching the current state fades in, and
    // the other fades out and is hidden.
    menuItemMoveTo(_btnSoundOn, o + Vec2(0, -kColumnStep), false, soundOn, true);
    menuItemMoveTo(_btnSoundOff, o + Vec2(0, -kColumnStep), false, !soundOn, true);
    menuItemMoveTo(_btnCapture, o + Vec2(0, -2 * kColumnStep), true, true, true);
    menuItemMoveTo(_btnDecorate, o + Vec2(0, -3 * kColumnStep), true, true, true);
}

void NavMenuForm::hideMenu() {
    _bMenuOpen = false;
    if (_btnOpen) _btnOpen->setVisible(true);
    if (_btnClose) _btnClose->setVisible(false);
    setMenuMovingFor(kMenuMoveTime);
    const Vec2 o = _btnOpen ? _btnOpen->getPosition() : Vec2::ZERO;
    for (Widget* w : {_btnHome, _btnSoundOn, _btnSoundOff, _btnCapture}) menuItemMoveTo(w, o, true, false, false);
    // Btn_Decorate stays in view when the menu is folded, so it returns to its kept home point
    // instead of vanishing at the open button.
    if (_btnDecorate)
        menuItemMoveTo(_btnDecorate, mav::MavUtils::toPoint(_btnDecorate->getUserString()), true, true, false);
}

// ---------------------------------------------------------------- flights

void NavMenuForm::playFlight(const std::string& picture, Node* target, const Vec2& from, int count) {
    if (count < 1) return;
    const Vec2 to = GTools::getInstance()->toWorldPoint(target);
    for (int i = 0; i < count; ++i) {
        const int r1 = std::rand();
        const int r2 = std::rand();
        const int r3 = std::rand();
        // Spreads the sprites: dx is 0 to 99, dy -130 to -71 and h 70 to 129. Draws of 250, 75 and
        // 130 give 50, -115 and 80. A lone sprite gets no sideways shift.
        const float dx = count == 1 ? 0.0f : static_cast<float>(r1 % 100);
        const float dy = static_cast<float>(r2 % 60 - 130);
        const float h = static_cast<float>(r3 % 60 + 70);
        Sprite* sprite = Sprite::create(picture);
        if (!sprite) continue;
        // Without its picture the sprite still shows, as a placeholder of this size.
        if (!sprite->hasPicture()) sprite->setContentSize(Size(kFlightPlaceholder, kFlightPlaceholder));
        sprite->setPosition(from);
        // Stays hidden during the first 0.5 s wait; jump, pause and flight then bring it to the
        // target 1.6 s after the start.
        sprite->setVisible(false);
        addChild(sprite, kZFlight);
        sprite->runAction(Sequence::create(
            DelayTime::create(0.5f), Show::create(), JumpBy::create(0.3f, Vec2(dx, dy), h, 1), DelayTime::create(0.3f),
            Spawn::create(MoveTo::create(0.5f, to), ScaleTo::create(0.5f, 0.2f)), CallFunc::create([this] {
                // Every arrival shows the saved total, not one more coin, so with the coins saved
                // beforehand the label reaches its final value on the first arrival.
                refresh(nullptr);
                playEffect(kSoundArrival);
            }),
            RemoveSelf::create()));
    }
}

void NavMenuForm::playAddCoinAnimation(const Vec2& from, int count) {
    playFlight(kCoinPicture, _labelCoin, from, count);
}

void NavMenuForm::playAddStarAnimation(const Vec2& from, int count) {
    playFlight(kStarPicture, _infoPart3, from, count);
}

// ---------------------------------------------------------------- mini-game panel

void NavMenuForm::showAdPanelWith(int place) {
    if (!_adLayout) return;
    _adLayout->setVisible(true);
    // Place 1 takes the spot of Img_AdPos2 and 0 the layout's own; any other value, or 1 without
    // that widget, leaves the panel where it is.
    if (place == 1 && _adPos2)
        _adLayout->setPosition(_adPos2->getPosition());
    else if (place == 0)
        restoreWidgetPosition(_adLayout, 0);
    playAdRewardCheck();
}

void NavMenuForm::hideAdPanel() {
    if (_adLayout) _adLayout->setVisible(false);
}

void NavMenuForm::playAdRewardCheck() {
    if (!_adBlock) return;
    _adBlock->setVisible(false);
    _adBlock->removeAllChildren();
    // Ends an earlier check loop, so that repeated calls do not leave several running on the
    // block.
    _adBlock->stopAllActions();
    _adBlock->setTouchEnabled(false);
    _adBlock->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kInviteCheckPeriod), CallFunc::create([this] { checkInvitation(); }))));
}

void NavMenuForm::checkInvitation() {
    // The engine clock in 64 bits: the invitation keeps coming after 2038.
    const int64_t now = Clock::epochSeconds();
    // _adLastShown is not reset by playAdRewardCheck, so restarting the loop does not shorten the
    // interval between two invitations.
    if (now - _adLastShown < kInviteInterval) return;
    _adLastShown = now;
    _adBlock->removeChildByTag(kInviteSkeletonTag);
    _adBlock->setVisible(true);
    _adBlock->setTag(1);
    SkeletonAnimation* invite = SkeletonAnimation::createWithJsonFile(kInviteSkeleton, kInviteAtlas, 1.0f);
    if (!invite) return;
    invite->setAnimation(0, kInviteAppear, false);
    invite->addAnimation(0, kInviteStand, true);
    Widget* block = _adBlock;
    invite->setEventListener([block](SkeletonTrackEntry*, SkeletonEvent* event) {
        if (event && event->name == kInviteReadyEvent) block->setTouchEnabled(true);
    });
    const Size s = _adBlock->getContentSize();
    invite->setPosition(s.width / 2, s.height / 2);
    _adBlock->addChild(invite, 1, kInviteSkeletonTag);
}

void NavMenuForm::onInvitationTapped() {
    delayEnableWidget(_adBlock, kButtonDelay);
    // The wait runs on the bar because its callback stops the actions of the block.
    // playAdRewardCheck then clears the invitation and starts a new check loop.
    runAction(Sequence::create(DelayTime::create(kMiniGameDelay), CallFunc::create([this] {
                                   _adBlock->stopAllActions();
                                   startMiniGame();
                                   playAdRewardCheck();
                               })));
}

int NavMenuForm::musicAfterMiniGame(int currentForm) {
    // Chores are part of the hall and share its music; anything else, WINDOW_ID_NONE included,
    // gets the kitchen's.
    const bool hall =
        currentForm == WINDOW_ID_HALL || (currentForm >= WINDOW_ID_WASH_WINDOW && currentForm <= WINDOW_ID_WASH_DISH);
    return hall ? RES_SOUND_ID_MUSIC_HALL : RES_SOUND_ID_MUSIC_KITCHEN;
}

void NavMenuForm::startMiniGame() {
    playMiniGame(false, [] {
        // The window is asked for when the mini-game ends, not when it starts, so the music fits
        // what is open then.
        SoundManage::getInstance()->playMusic(musicAfterMiniGame(currentForm()));
        NotificationCenter::getInstance()->postNotification(notify::kRestoreAfterMiniGame);
    });
}

void NavMenuForm::finishVideoWatch(std::string key) {
    // Reacts to the gift video's key alone; other keys end here.
    if (key != kGiftVideoKey) return;
    runAction(Sequence::create(DelayTime::create(kGiftDelay), CallFunc::create([this] {
                                   VideoGetGiftForm* gift = VideoGetGiftForm::create();
                                   if (!gift) return;
                                   gift->setOwnerForm(getOwnerForm());
                                   gift->show();
                                   gift->setSubWindowCallback([](bool) {});
                               })));
}
