/*
 * Rebuilds the loading screen each time the layer enters: old children and dot pointers go first,
 * then the layout is read and two timers start. One is an action that, after kSeconds, ends the
 * dot schedule, hides the native ad and replaces the scene; the other steps the dots. The dot
 * pointers are borrowed from the layout, so the list is emptied when the layer exits.
 */
#include "MiniGame/MiniLoadingLayer.h"

#include <cstdio>

#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace {
constexpr const char* kTickKey = "mini_loading_tick";
}

Scene* MiniLoadingLayer::createScene() { return sceneWith(create()); }

MiniLoadingLayer* MiniLoadingLayer::create() { return createInitialised(new MiniLoadingLayer()); }

void MiniLoadingLayer::onEnter() {
    Layer::onEnter();
    buildScreen();
}

void MiniLoadingLayer::onExit() {
    Layer::onExit();
    _dots.clear();
}

void MiniLoadingLayer::buildScreen() {
    removeAllChildren();
    _dots.clear();
    MiniGTools* tools = MiniGTools::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    if (ui::Widget* root = ui::LayoutReader::createWidget(kLayout)) {
        root->setContentSize(win);
        root->setTouchEnabled(true);
        addChild(root);
        MiniGTools::fillWindow(ui::seekNodeByName(root, "Image_Bg"));
        if (Node* picture = ui::seekNodeByName(root, "Image_Loading")) {
            if (tools->isNativeAdLoaded()) {
                // With an ad ready the picture drops by half its own height: 200 high in a 640
                // high window, it sits at y 220 instead of 320.
                picture->setPosition(win.width / 2, win.height / 2 - picture->getContentSize().height / 2);
                tools->showLoadingNativeAd();
            } else {
                picture->setPosition(win.width / 2, win.height / 2);
            }
        }
        for (int i = 1; i <= 3; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Image_Loading_Dot%d", i);
            if (Node* dot = ui::seekNodeByName(root, name)) {
                dot->setVisible(false);
                _dots.push_back(dot);
            }
        }
    } else {
        STAGE_LOG_ERROR("minigame", "%s cannot be read; the loading screen is empty", kLayout);
    }
    // Drops a scene change still pending from an earlier enter, so only the new one can fire.
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(kSeconds), CallFunc::create([this] {
                                   unschedule(kTickKey);
                                   MiniGTools::getInstance()->hideNativeAd();
                                   Director::getInstance()->replaceScene(MiniGame::createScene());
                               })));
    schedule([this](float) { tick(); }, kTick, kTickKey);
}

void MiniLoadingLayer::tick() {
    // The remainder is the number of dots lit: 0, 1, 2, 3, then none again. At 2, the dots at
    // index 0 and 1 show.
    const int b = _counter % 4;
    for (size_t i = 0; i < _dots.size(); ++i) _dots[i]->setVisible(b > static_cast<int>(i));
    ++_counter;
}
