#pragma once
// The scene of the night between two days: it holds the night form and
// purges the textures nothing uses any more when it goes.
#include "stage/scene/Scene.h"

class NightScene : public stage::Scene {
public:
    // A new night scene holding NightSceneForm::createInst(); the hall
    // replaces the day scene with it inside a 1 s fade.
    static stage::Scene* scene();
    ~NightScene() override;
};
