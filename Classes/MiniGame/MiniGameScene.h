#pragma once
// A plain layer of the module with a scene factory; no screen opens it.
#include "stage/scene/Scene.h"

class MiniGameScene : public stage::Layer {
public:
    static stage::Scene* createScene();
    static MiniGameScene* create();
};
