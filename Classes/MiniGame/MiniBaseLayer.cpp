/*
 * Runs what the mini games share: the back key, pausing, the pause and game-over panels, the
 * countdown and the flying rewards. gameState decides what the back key does, while phase stops
 * late rewards from counting once the game is over. Pausing mutes the shared audio and keeps a
 * list of the nodes it halted; resuming, restarting or quitting puts the volumes back. setupTopBar
 * has to run before the pause panel opens, because it records the spot where the panel's close
 * button goes.
 */
#include "MiniGame/MiniBaseLayer.h"

#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameInfo.h"
#include "stage/actions/Actions.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "minigame";
// A picture lives 3 x 0.5 = 1.5 s but a new one starts every 0.6 s, so neighbours overlap on
// screen.
constexpr float kCountdownStep = 0.6f;
constexpr float kCountdownScale = 4.0f;
constexpr float kCountdownShrink = 0.5f;
constexpr const char* kCountdownPictures[4] = {"Minigames/Common/countdown_03.png", "Minigames/Common/countdown_02.png",
                                               "Minigames/Common/countdown_01.png",
                                               "Minigames/Common/countdown_go.png"};

MiniGTools* tools() { return MiniGTools::getInstance(); }
AudioEngine* audio() { return AudioEngine::getInstance(); }

// Collects node and every node below it that is not paused yet.
void collectRunning(Node* node, std::vector<RefPtr<Node>>& out) {
    // A paused node is left out but its children are still visited, as they may be running. The
    // RefPtr keeps a node alive until the game resumes, even if it is removed meanwhile.
    if (!node->isPaused()) out.emplace_back(node);
    for (Node* child : node->getChildren()) collectRunning(child, out);
}

}  // namespace

MiniBaseLayer::MiniBaseLayer() = default;

MiniBaseLayer::~MiniBaseLayer() {
    keyboardOff();
    pausableNodes.clear();
    _halted.clear();
}

Size MiniBaseLayer::winSize() const { return Director::getInstance()->getWinSize(); }

// ---------------------------------------------------------------- keys

void MiniBaseLayer::onEnter() {
    Layer::onEnter();
    if (_keyboardWanted) keyboardOn();
}

void MiniBaseLayer::onExit() {
    Layer::onExit();
    keyboardOff();
}

void MiniBaseLayer::keyboardOn() {
    if (_keyboard) return;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _keyboard = listener;
}

void MiniBaseLayer::keyboardOff() {
    if (!_keyboard) return;
    // The destructor also comes here, possibly after the Director is gone, and getInstance() is
    // not called then.
    if (Director::hasInstance()) Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboard);
    _keyboard = nullptr;
}

void MiniBaseLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    if (event) event->stopPropagation();
    switch (gameState) {
        case GAME_STATE_PLAYING: showPausePanel(); break;
        case GAME_STATE_PAUSED: resumeGame(); break;
        case GAME_STATE_OVER: quitGame(); break;
        default: break;
    }
}

// ---------------------------------------------------------------- pause

void MiniBaseLayer::pauseMiniGame() {
    // A second pause must not save the muted volumes as the ones to restore.
    if (!volumesMuted) {
        savedMusicVolume = audio()->getBackgroundMusicVolume();
        savedEffectsVolume = audio()->getEffectsVolume();
    }
    volumesMuted = true;
    audio()->setBackgroundMusicVolume(0);
    audio()->setEffectsVolume(0);
    // Only nodes still running are listed, so one the game had paused itself stays paused after
    // the resume. On a second pause the list grows by newly running nodes and keeps the earlier
    // ones.
    collectRunning(this, _halted);
    for (const RefPtr<Node>& node : pausableNodes)
        if (!node->isPaused()) _halted.push_back(node);
    for (const RefPtr<Node>& node : _halted) node->pause();
    gameState = GAME_STATE_PAUSED;
}

void MiniBaseLayer::resumeMiniGame() {
    volumesMuted = false;
    audio()->setBackgroundMusicVolume(savedMusicVolume);
    audio()->setEffectsVolume(savedEffectsVolume);
    std::vector<RefPtr<Node>> halted;
    // The list is emptied before the nodes resume, so a pause set off during the loop would fill a
    // fresh list and not the one being walked.
    halted.swap(_halted);
    for (const RefPtr<Node>& node : halted) node->resume();
    gameState = GAME_STATE_PLAYING;
    tools()->hideNativeAd();
}

void MiniBaseLayer::restoreVolumes() {
    if (!volumesMuted) return;
    audio()->setBackgroundMusicVolume(savedMusicVolume);
    audio()->setEffectsVolume(savedEffectsVolume);
}

// ---------------------------------------------------------------- panels

float MiniBaseLayer::showStepTime(int speed) {
    switch (speed) {
        case MINI_FORM_SHOW_SPEED_FAST: return 0.05f;
        case MINI_FORM_SHOW_SPEED_SLOW: return 0.15f;
        default: return 0.1f;
    }
}

// Grows to 1.3, dips to 0.9 and settles at 1.0, so a scale set in the layout is lost. With delay
// 0.2 at normal speed the node rests after 0.2 + 3 x 0.1 = 0.5 s. Call it once per showing: a
// second call during the delay reads the node as hidden and leaves it so.
void MiniBaseLayer::delayShowNode(Node* node, float delay, int speed) {
    if (!node) return;
    const float t = showStepTime(speed);
    node->stopAllActions();
    node->setScale(0);
    // Hidden until it grows: a button of no size must not take a touch at its centre.
    const bool shown = node->isVisible();
    node->setVisible(false);
    node->runAction(Sequence::create(DelayTime::create(delay),
                                     CallFunc::create([node, shown] { node->setVisible(shown); }),
                                     ScaleTo::create(t, 1.3f), ScaleTo::create(t, 0.9f), ScaleTo::create(t, 1.0f)));
}

// With a board 400 high, a bottom part 120 high and 10 for both gaps, the top goes to y 410 and
// the bottom to -10 - 120 = -130. Both parts must exist, or neither moves.
void MiniBaseLayer::makeRoomForAd(Node* board, float above, float below) {
    Node* top = ui::seekNodeByName(board, "Panel_Board_Top");
    Node* bottom = ui::seekNodeByName(board, "Panel_Board_Bottom");
    if (!top || !bottom) return;
    top->setPositionY(board->getContentSize().height + above);
    bottom->setPositionY(-below - bottom->getContentSize().height);
}

void MiniBaseLayer::showPanel(Widget* panel, Node* board, bool adLoaded) {
    // The panel hangs on the scene, outside the tree that collectRunning walks, so pausing the
    // layer does not freeze its buttons and animations.
    if (Scene* scene = getScene()) scene->addChild(panel, kPanelZOrder);
    if (!board) return;
    board->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([board, adLoaded] {
                                          if (adLoaded) tools()->showNativeAd(board);
                                      })));
}

Widget* MiniBaseLayer::buildPanel(const char* layout) {
    Widget* root = ui::LayoutReader::createWidget(layout);
    if (!root) {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; the game goes on without its panel", layout);
        return nullptr;
    }
    const Size win = winSize();
    root->setAnchorPoint(Vec2::ZERO);
    root->setPosition(Vec2::ZERO);
    root->setContentSize(win);
    root->setTouchEnabled(true);
    // The root covers the window and swallows touches, so the game underneath gets none while the
    // panel is open.
    root->setSwallowTouches(true);
    if (Node* centre = ui::seekNodeByName(root, "Img_Center")) centre->setPosition(win.width / 2, win.height / 2);
    return root;
}

void MiniBaseLayer::wireButton(Node* root, const char* name, void (MiniBaseLayer::*action)()) {
    Widget* button = ui::seekWidgetByName(root, name);
    if (!button) return;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this, action](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) return;
        tools()->playEffect(EFFECT_MUSIC_BUTTON);
        (this->*action)();
    });
}

void MiniBaseLayer::showPausePanel() {
    pauseMiniGame();
    gameState = GAME_STATE_PAUSED;
    if (pausePanel) {
        pausePanel->removeFromParent();
        pausePanel = nullptr;
    }
    const bool adLoaded = tools()->isNativeAdLoaded();
    Widget* panel = buildPanel(kPauseLayout);
    // The game is already paused when the layout is read, so it stays paused even if no panel can
    // be built.
    if (!panel) return;
    pausePanel = panel;
    Node* board = ui::seekNodeByName(panel, "Panel_Board");
    if (board) {
        board->setCascadeOpacityEnabled(false);
        if (adLoaded) makeRoomForAd(board, 0, 15);
        wireButton(board, "Button_Restart", &MiniBaseLayer::restartGame);
        wireButton(board, "Button_Quit", &MiniBaseLayer::quitGame);
        wireButton(board, "Button_Close", &MiniBaseLayer::resumeGame);
        Node* close = ui::seekNodeByName(board, "Button_Close");
        // Puts the close button over the pause button; the stored point is in world space and has
        // to be turned into the space of the button's parent.
        if (close && close->getParent()) close->setPosition(close->getParent()->convertToNodeSpace(pauseButtonPos));
        delayShowNode(ui::seekNodeByName(board, "Img_Title"), 0.2f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(ui::seekNodeByName(board, "Button_Restart"), 0.6f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(ui::seekNodeByName(board, "Button_Quit"), 0.6f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(close, 0.8f, MINI_FORM_SHOW_SPEED_NORMAL);
    }
    showPanel(panel, board, adLoaded);
}

void MiniBaseLayer::resumeGame() {
    resumeMiniGame();
    if (pausePanel) {
        pausePanel->removeFromParent();
        pausePanel = nullptr;
    }
}

bool MiniBaseLayer::isWin() const { return score >= miniGameTarget(gameIndex); }

void MiniBaseLayer::showGameOverPanel() {
    if (gameOverPanel) {
        gameOverPanel->removeFromParent();
        gameOverPanel = nullptr;
    }
    // Set before refresh() and the panel: from here on coins and time signs still in the air land
    // without their callback.
    phase = kPhaseOver;
    gameState = GAME_STATE_OVER;
    refresh();
    const bool adLoaded = tools()->isNativeAdLoaded();
    const bool win = isWin();
    const int target = miniGameTarget(gameIndex);
    tools()->playEffect(win ? EFFECT_MUSIC_GAME_WIN : EFFECT_MUSIC_GAME_OVER);
    Widget* panel = buildPanel(kGameOverLayout);
    if (!panel) return;
    gameOverPanel = panel;
    Node* board = ui::seekNodeByName(panel, "Panel_Board");
    if (board) {
        board->setCascadeOpacityEnabled(false);
        if (adLoaded) makeRoomForAd(board, 10, 10);
        Node* success = ui::seekNodeByName(board, "Img_Success_Title");
        Node* fail = ui::seekNodeByName(board, "Img_Fail_Title");
        if (success) success->setVisible(win);
        if (fail) fail->setVisible(!win);
        Node* title = win ? success : fail;
        auto* ticket1 = ui::seekWidgetByName(board, "Label_Ticket_1");
        auto* ticket2 = ui::seekWidgetByName(board, "Label_Ticket_2");
        auto* ticket3 = ui::seekWidgetByName(board, "Label_Ticket_3");
        const std::string scoreText = std::to_string(score);
        for (Widget* label : {ticket1, ticket2}) MiniGTools::setLabelText(label, scoreText);
        MiniGTools::setLabelText(ticket3, target == INT_MAX ? "-" : std::to_string(target));
        if (ticket1) ticket1->setVisible(win);
        if (ticket2) ticket2->setVisible(!win);
        Node* scoreLabel = win ? ticket1 : ticket2;
        wireButton(board, "Button_Retry", &MiniBaseLayer::restartGame);
        wireButton(board, "Button_Quit", &MiniBaseLayer::quitGame);
        Node* retry = ui::seekNodeByName(board, "Button_Retry");
        Node* quit = ui::seekNodeByName(board, "Button_Quit");
        if (win) {
            // Hidden before delayShowNode reads its visibility, so the retry button stays hidden
            // after a win; quit takes the middle of the board.
            if (retry) retry->setVisible(false);
            if (quit) quit->setPositionX(board->getContentSize().width / 2);
        }
        delayShowNode(title, 0.2f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(ui::seekNodeByName(board, "Img_Board_Bg"), 0.2f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(ui::seekNodeByName(board, "Img_Bonus"), 0.6f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(scoreLabel, 0.7f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(ui::seekNodeByName(board, "Img_Target"), 0.8f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(ticket3, 0.9f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(retry, 1.0f, MINI_FORM_SHOW_SPEED_NORMAL);
        delayShowNode(quit, 1.0f, MINI_FORM_SHOW_SPEED_NORMAL);
    }
    showPanel(panel, board, adLoaded);
}

// ---------------------------------------------------------------- leaving

void MiniBaseLayer::restartGame() {
    // Only the cleanup of a restart happens here: the score, the phase and the scene stay as they
    // are.
    restoreVolumes();
    tools()->hideNativeAd();
}

void MiniBaseLayer::quitGame() {
    if (_quitting) return;  // a double tap on quit leaves once
    _quitting = true;
    // The audio engine is shared, so a muted volume would carry over into the next scene.
    restoreVolumes();
    tools()->hideNativeAd();
    _keyboardWanted = false;
    keyboardOff();
    // The score alone decides the way out: quitting from the pause panel with the target reached
    // also counts as a win.
    if (isWin())
        tools()->returnGameMainScene(MINI_GAME_RESULT_WIN);
    else
        Director::getInstance()->replaceScene(MiniGame::loadMiniGame(false));
}

// ---------------------------------------------------------------- countdown and helpers

void MiniBaseLayer::startCountdown(int music) {
    // The four pictures start at 0, 0.6, 1.2 and 1.8 s, and onCountdownAdvance gets 1 to 4 at 0.6,
    // 1.2, 1.8 and 2.4 s. The whole sequence is one action of the layer, so a pause halts it.
    countdownStep = 0;
    const Size win = winSize();
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 4; ++i) {
        steps.push_back(CallFunc::create([this, i, music, win] {
            if (i == 0) tools()->playBgMusic(music, true);
            tools()->playEffect(i < 3 ? EFFECT_MUSIC_COUNTDOWN : EFFECT_MUSIC_GO);
            Sprite* picture = Sprite::create(kCountdownPictures[i]);
            picture->setPosition(win.width / 2, win.height / 2);
            picture->setScale(kCountdownScale);
            addChild(picture, kCountdownZOrder);
            // Shrinks from 4 to 1 in 0.5 s, fades in the next 0.5 s, and stays unseen for the last
            // 0.5 s before it removes itself. The last picture starts at 1.8 s and fades out until
            // 2.8 s, after onCountdownAdvance(4).
            picture->runAction(Sequence::create(
                ScaleTo::create(kCountdownShrink, 1.0f), FadeOut::create(kCountdownShrink),
                Spawn::create(ScaleTo::create(kCountdownShrink, 1.0f), FadeOut::create(kCountdownShrink)),
                RemoveSelf::create()));
            onCountdownPicture(i);
        }));
        steps.push_back(DelayTime::create(kCountdownStep));
        steps.push_back(CallFunc::create([this] { onCountdownAdvance(++countdownStep); }));
    }
    runAction(Sequence::create(steps));
}

// The result of began goes back to the dispatcher unchanged, so the callback decides whether the
// touch is taken. An empty function must not be passed, as it is called without a test.
void MiniBaseLayer::addTouchListener(std::function<bool(Touch*)> began) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [began = std::move(began)](Touch* touch, Event*) { return began(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MiniBaseLayer::setupTopBar(Node* root, float pauseX) {
    const Size win = winSize();
    if (Node* top = ui::seekNodeByName(root, "Panel_Top")) top->setPositionY(win.height - top->getContentSize().height);
    if (Node* bar = ui::seekNodeByName(root, "Img_Bar_Bg"))
        bar->setScaleX(win.width / std::max(1.0f, bar->getContentSize().width));
    MiniGTools::setLabelText(ui::seekNodeByName(root, "Label_Target"), std::to_string(miniGameTarget(gameIndex)));
    Widget* button = ui::seekWidgetByName(root, "Button_Pause");
    if (!button) return;
    // A negative pauseX means the default place: in a window 960 wide a button 80 wide goes to 960
    // - 40 - 10 = 910. Zero counts as a given position.
    button->setPositionX(pauseX >= 0 ? pauseX : win.width - button->getContentSize().width / 2 - 10);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) return;
        tools()->playEffect(EFFECT_MUSIC_BUTTON);
        showPausePanel();
    });
    pauseButtonPos = MiniGTools::toWorldPoint(button);
}

// Drops the first entry for the node and returns at once, since erase makes the iterator invalid.
// The list may hold the last reference, so the node should not be used afterwards unless someone
// else keeps it.
void MiniBaseLayer::removePausable(Node* node) {
    for (auto it = pausableNodes.begin(); it != pausableNodes.end(); ++it)
        if (it->get() == node) {
            pausableNodes.erase(it);
            return;
        }
}

// The hop takes 0.3 s, the rest 0.3 s and the flight 0.5 s, so landed runs after 1.1 s. The
// label's place is read when the flight is built, so a label that moves later is missed. The
// target is a world point used as a position in the layer, which fits only while the layer sits
// unscaled at the origin.
FiniteTimeAction* MiniBaseLayer::flightTo(Node* label, float dx, float dy, float height, std::function<void()> landed) {
    const Vec2 target = MiniGTools::toWorldPoint(label);
    return Sequence::create(JumpBy::create(0.3f, Vec2(dx, dy), height, 1), DelayTime::create(0.3f),
                            Spawn::create(MoveTo::create(0.5f, target), ScaleTo::create(0.5f, 0.2f)),
                            CallFunc::create([this, landed = std::move(landed)] {
                                if (phase != kPhaseOver && landed) landed();
                            }),
                            RemoveSelf::create());
}

void MiniBaseLayer::flyCoin(const Vec2& from, float delay, Node* coinLabel, std::function<void()> landed,
                            bool soundOnShow) {
    Sprite* coin = Sprite::create(kCoinPicture);
    coin->setPosition(from);
    addChild(coin, kCountdownZOrder);
    // Drawn in this order: dx, dy, then the height.
    const float dx = static_cast<float>(rand() % 100 - 50);
    // The ranges are dx -50 to 49, dy -130 to -71 and height 70 to 129, ends included.
    const float dy = static_cast<float>(rand() % 60 - 130);
    const float height = static_cast<float>(rand() % 60 + 70);
    FiniteTimeAction* flight = flightTo(coinLabel, dx, dy, height, std::move(landed));
    // The coin exists from the call on but stays hidden until the delay ends; a delay of 0.5 s
    // makes it land at 1.6 s. Without a delay soundOnShow has no effect.
    if (delay > 0) {
        coin->setVisible(false);
        coin->runAction(Sequence::create(DelayTime::create(delay), Show::create(), CallFunc::create([soundOnShow] {
                                             if (soundOnShow) tools()->playEffect(EFFECT_MUSIC_COIN2);
                                         }),
                                         flight));
    } else {
        coin->runAction(flight);
    }
}

void MiniBaseLayer::flyTimeSign(const Vec2& from, const std::string& textFrame, const Vec2& anchor, float delay,
                                Node* timeLabel, std::function<void()> landed) {
    Sprite* sign = Sprite::create(kTimePicture);
    sign->setAnchorPoint(anchor);
    sign->setPosition(from);
    addChild(sign, kCountdownZOrder);
    Sprite* text = Sprite::createWithSpriteFrameName(textFrame);
    const Size size = sign->getContentSize();
    text->setAnchorPoint(Vec2(0, 0.5f));
    // Starts a tenth of the sign's width to its right: for a sign 50 wide, x is 55. As a child the
    // text moves, hides and shrinks with the sign.
    text->setPosition(1.1f * size.width, size.height / 2);
    text->setScale(0.6f);
    sign->addChild(text);
    const float dy = static_cast<float>(rand() % 60 - 130);
    const float height = static_cast<float>(rand() % 60 + 70);
    FiniteTimeAction* flight = flightTo(timeLabel, 0, dy, height, std::move(landed));
    if (delay > 0) {
        sign->setVisible(false);
        sign->runAction(Sequence::create(DelayTime::create(delay), Show::create(), flight));
    } else {
        sign->runAction(flight);
    }
}
