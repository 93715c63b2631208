/*
 * Shows one game's pictures with a Start button and opens either the game or the way back to the
 * menu. The game index is set before initialisation, and the screen is built on the first onEnter
 * from that index. startGame creates the game layer first and marks the visit as played only once
 * that has worked. As in the menu, the back key listener is attached on entering and removed on
 * leaving.
 */
#include "MiniGame/MiniGamePreview.h"

#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameInfo.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "minigame";
}

Scene* MiniGamePreview::createScene(int gameIndex) { return sceneWith(create(gameIndex)); }

MiniGamePreview* MiniGamePreview::create(int gameIndex) {
    auto* layer = new MiniGamePreview();
    // buildScreen picks the pictures by this index, so it has to be in place before the layer
    // enters a scene.
    layer->setGameIndex(gameIndex);
    return createInitialised(layer);
}

// The listener's lambda holds a bare this, so it must not outlive the layer.
MiniGamePreview::~MiniGamePreview() { setBackKey(false); }

void MiniGamePreview::onEnter() {
    Layer::onEnter();
    // onEnter can run again for the same layer; the flag keeps a second layout from being added on
    // top of the first.
    if (!_built) buildScreen();
    setBackKey(true);
}

void MiniGamePreview::onExit() {
    Layer::onExit();
    setBackKey(false);
}

void MiniGamePreview::buildScreen() {
    // Set before the layout is read, so a failed read is logged once and not tried again on the
    // next entry.
    _built = true;
    const Size win = Director::getInstance()->getWinSize();
    Widget* root = ui::LayoutReader::createWidget(kLayout);
    if (!root) {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; the preview is empty (the back key goes back)", kLayout);
        return;
    }
    root->setContentSize(win);
    addChild(root);
    MiniGTools::fillWindow(ui::seekNodeByName(root, "Image_Bg"));
    if (Node* top = ui::seekNodeByName(root, "Panel_Top")) top->setPositionY(win.height - top->getContentSize().height);
    if (Widget* start = ui::seekWidgetByName(root, "Button_Start")) {
        start->setPositionX(win.width - start->getContentSize().width / 2 - 10);
        start->setTouchEnabled(true);
        start->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) startGame();
        });
    }
    if (Node* bar = ui::seekNodeByName(root, "Image_Bar")) {
        bar->setPosition(0, win.height - bar->getContentSize().height / 2);
        bar->setScaleX(win.width / std::max(1.0f, bar->getContentSize().width));
    }
    if (Node* preview = ui::seekNodeByName(root, "Image_Preview")) preview->setPosition(win.width / 2, win.height / 2);
    // With an index outside the table the layout keeps its own pictures, and Start later fails in
    // createGame.
    if (const MiniGameInfo* info = miniGameInfo(_gameIndex)) {
        // The cast gives null both for a missing widget and for one of another type, and the
        // picture is then skipped.
        if (auto* game = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(root, "Image_Game")))
            game->loadTexture(info->previewImage);
        if (auto* name = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(root, "Image_Name_Title")))
            name->loadTexture(info->nameImage);
    }
}

void MiniGamePreview::setBackKey(bool on) {
    if (on && !_keyboard) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this](KeyCode key, Event* event) {
            if (key != KeyCode::KEY_BACK) return;
            if (event) event->stopPropagation();
            // Dropped before the scene change, so another release of the key cannot ask for a
            // second replacement. The call in onExit then has nothing left to do.
            setBackKey(false);
            // Passing false keeps the run flag, so a game played earlier in this visit is still
            // reported on leaving.
            Director::getInstance()->replaceScene(MiniGame::loadMiniGame(false));
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _keyboard = listener;
    } else if (!on && _keyboard) {
        if (Director::hasInstance()) Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboard);
        _keyboard = nullptr;
    }
}

MiniBaseLayer* MiniGamePreview::createGame(int gameIndex) {
    switch (gameIndex) {
        case MINI_GAME_HIT_MOUSE: return MiniHitMouseScene::create();
        case MINI_GAME_FIND_CAT: return MiniFindCatScene::create();
        case MINI_GAME_FISHING: return MiniFishingScene::create();
        default: STAGE_LOG_ERROR(kTag, "no mini-game %d to start", gameIndex); return nullptr;
    }
}

void MiniGamePreview::startGame() {
    if (_started) return;  // one game per preview, whatever the taps
    MiniGTools* tools = MiniGTools::getInstance();
    tools->playEffect(EFFECT_MUSIC_BUTTON);
    MiniBaseLayer* game = createGame(_gameIndex);
    // Leaves before _started and the run flag are set: after a failed creation Start can be tapped
    // again, and the visit does not count as played.
    if (!game) return;
    _started = true;
    tools->preloadAllEffect();
    // Read back by MiniGame::leave, where true gives the result PLAYED instead of NONE.
    KeyValueStore::getInstance()->setBoolForKey(MiniGame::kHasRunKey, true);
    Scene* scene = Scene::create();
    scene->addChild(game);
    Director::getInstance()->replaceScene(scene);
}
