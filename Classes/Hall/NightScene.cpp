/*
 * Wraps the night form in a scene. A form that cannot be built is logged and leaves the scene
 * empty; null means the scene itself failed.
 */
#include "Hall/NightScene.h"

#include "Data/ResourceManager.h"
#include "Hall/NightSceneForm.h"
#include "stage/base/Log.h"

using namespace stage;

Scene* NightScene::scene() {
    NightScene* scene = createAuto<NightScene>();
    if (!scene) return nullptr;
    if (NightSceneForm* form = NightSceneForm::createInst())
        scene->addChild(form);
    else
        STAGE_LOG_ERROR("night", "the night form cannot be built");
    return scene;
}

NightScene::~NightScene() { ResourceManager::getInstance()->delayClearMemory(); }
