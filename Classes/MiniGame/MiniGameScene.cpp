/*
 * Makes an empty module layer and, on request, a scene around it.
 */
#include "MiniGame/MiniGameScene.h"

#include "MiniGame/MiniGTools.h"

using namespace stage;

Scene* MiniGameScene::createScene() { return sceneWith(create()); }

MiniGameScene* MiniGameScene::create() { return createInitialised(new MiniGameScene()); }
