/*
 * Builds the module's menu from a layout file and turns touches and the back key into scene
 * changes. A tapped picture replaces the menu with that game's preview, while the close button and
 * the back key both end in leave. The stored run flag ties a visit together: loadMiniGame(true)
 * clears it, the preview sets it when a game starts, and leave reads it to choose the result. The
 * back key listener follows the layer's stay on screen, through setBackKey in onEnter and onExit.
 */
#include "MiniGame/MiniGame.h"

#include <cstdio>

#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameInfo.h"
#include "MiniGame/MiniGamePreview.h"
#include "MiniGame/MiniLoadingLayer.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "minigame";
// Shares of the window width, indexed by game: on a window 1000 wide the pictures stand at x 200,
// 500 and 800.
constexpr float kItemX[MINI_GAME_COUNT] = {0.2f, 0.5f, 0.8f};
}  // namespace

Scene* MiniGame::loadMiniGame(bool fromMainGame) {
    // The preview's back key comes through here with false, so a game started earlier in the same
    // visit still counts when the player finally leaves.
    if (fromMainGame) {
        KeyValueStore* store = KeyValueStore::getInstance();
        store->setBoolForKey(kHasRunKey, false);
        store->flush();
    }
    return MiniLoadingLayer::createScene();
}

Scene* MiniGame::createScene() { return sceneWith(create()); }

MiniGame* MiniGame::create() { return createInitialised(new MiniGame()); }

// Covers a layer destroyed without a last onExit, since the listener's lambda holds a bare this.
// After a normal exit the call finds no listener and does nothing.
MiniGame::~MiniGame() { setBackKey(false); }

bool MiniGame::init() {
    if (!Layer::init()) return false;
    MiniGTools* tools = MiniGTools::getInstance();
    tools->showNormalPopAd();
    tools->showBannerAd();
    const Size win = Director::getInstance()->getWinSize();
    Widget* root = ui::LayoutReader::createWidget(kLayout);
    if (!root) {
        // Still a way out: the back key leaves the module.
        STAGE_LOG_ERROR(kTag, "%s cannot be read; the menu is empty (the back key leaves)", kLayout);
        return true;
    }
    root->setContentSize(win);
    addChild(root);
    MiniGTools::fillWindow(ui::seekNodeByName(root, "Image_Bg"));
    float topHeight = 0;
    if (Node* top = ui::seekNodeByName(root, "Panel_Top")) {
        topHeight = top->getContentSize().height;
        // The height taken here is also subtracted from the list below, so the two share the
        // window: 960 high with a 90 high panel puts the panel at 870 and leaves 870 for the list.
        top->setPositionY(win.height - topHeight);
    }
    if (Widget* close = ui::seekWidgetByName(root, "Button_Close")) {
        close->setPositionX(win.width - close->getContentSize().width / 2 - 10);
        close->setTouchEnabled(true);
        close->addTouchEventListener([this, close](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) leave(close);
        });
    }
    if (Node* bar = ui::seekNodeByName(root, "Image_Bar")) {
        bar->setPosition(0, win.height - bar->getContentSize().height / 2);
        // The lower bound of 1 keeps a picture without width from dividing by zero.
        bar->setScaleX(win.width / std::max(1.0f, bar->getContentSize().width));
    }
    auto* list = dynamic_cast<ui::ListView*>(ui::seekWidgetByName(root, "ListView_Items"));
    Widget* templ = list ? ui::seekWidgetByName(list, "Panel_Row") : nullptr;
    if (!list || !templ) {
        STAGE_LOG_ERROR(kTag, "%s has no ListView_Items with a Panel_Row; the menu shows no game", kLayout);
        return true;
    }
    list->setContentSize(Size(win.width, win.height - topHeight));
    // Holds the template across removeFromParent, which may drop the last other reference before
    // clone has read it.
    RefPtr<Widget> model(templ);
    templ->removeFromParent();
    Widget* row = model->clone();
    list->pushBackCustomItem(row);
    row->setContentSize(Size(win.width, row->getContentSize().height));
    // Layout names count from 1 and games from 0, so Item_1 is game 0. A name missing from the
    // layout only drops that one picture.
    for (int i = 0; i < MINI_GAME_COUNT; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item_%d", i + 1);
        Widget* item = ui::seekWidgetByName(row, name);
        if (!item) continue;
        if (auto* image = dynamic_cast<ui::ImageView*>(item)) image->loadTexture(miniGameInfo(i)->listIcon);
        item->setPositionX(win.width * kItemX[i]);
        // The tag carries the game index to onItem, which passes it on to the preview.
        item->setTag(i);
        item->setTouchEnabled(true);
        item->addTouchEventListener(
            [this, item](Ref*, Widget::TouchEventType type) { onItem(item, static_cast<int>(type)); });
    }
    return true;
}

void MiniGame::onEnter() {
    Layer::onEnter();
    setBackKey(true);
}

void MiniGame::onExit() {
    Layer::onExit();
    setBackKey(false);
}

void MiniGame::setBackKey(bool on) {
    // Acts only on a real change, so onEnter, onExit, leave and the destructor may call it in
    // whatever order they come without adding or removing a listener twice.
    if (on && !_keyboard) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this](KeyCode key, Event* event) {
            if (key != KeyCode::KEY_BACK) return;
            if (event) event->stopPropagation();
            leave(nullptr);
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _keyboard = listener;
    } else if (!on && _keyboard) {
        // The destructor may run when the director no longer exists. In that case just the
        // reference is dropped, and no director is asked for.
        if (Director::hasInstance()) Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboard);
        _keyboard = nullptr;
    }
}

void MiniGame::onItem(Widget* item, int type) {
    switch (static_cast<Widget::TouchEventType>(type)) {
        case Widget::TouchEventType::BEGAN: item->setScale(1.1f); break;
        case Widget::TouchEventType::MOVED:
        case Widget::TouchEventType::CANCELED: item->setScale(1.0f); break;
        case Widget::TouchEventType::ENDED:
            MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_BUTTON, false);
            item->setScale(1.0f);
            // Replacing instead of pushing keeps the module at one place on the scene stack, so
            // popping one scene on leaving is enough to get back to the main game.
            Director::getInstance()->replaceScene(MiniGamePreview::createScene(item->getTag()));
            break;
    }
}

void MiniGame::leave(Widget* button) {
    MiniGTools* tools = MiniGTools::getInstance();
    // A null button means the back key: there is no click sound to play and no widget to lock.
    if (button) tools->playEffect(EFFECT_MUSIC_BUTTON);
    setBackKey(false);
    if (button) MiniGTools::delayEnableWidget(button);
    // The default false makes a key that was never written count as no game started.
    const bool played = KeyValueStore::getInstance()->getBoolForKey(kHasRunKey, false);
    tools->returnGameMainScene(played ? MINI_GAME_RESULT_PLAYED : MINI_GAME_RESULT_NONE);
}
