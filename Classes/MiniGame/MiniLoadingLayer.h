#pragma once
// The module's loading screen: three dots counting for 3 s, then the menu.
#include <vector>

#include "stage/scene/Scene.h"

namespace stage::ui {
class Widget;
}

class MiniLoadingLayer : public stage::Layer {
public:
    static constexpr const char* kLayout = "Minigames/Mini_UI_Loading.json";
    static constexpr float kSeconds = 3.0f;
    static constexpr float kTick = 0.2f;

    static stage::Scene* createScene();
    static MiniLoadingLayer* create();

    void onEnter() override;
    void onExit() override;

    // ---- read by tests
    int getCounter() const { return _counter; }
    const std::vector<stage::Node*>& getDots() const { return _dots; }

private:
    void buildScreen();
    void tick();

    int _counter = 0;
    std::vector<stage::Node*> _dots;  // children of the layout, in order
};
