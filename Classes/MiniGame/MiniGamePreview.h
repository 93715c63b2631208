#pragma once
// One game's preview with its Start button; the back key goes back to the
// loading screen (and so to the menu).
#include "stage/scene/Scene.h"

namespace stage {
class EventListenerKeyboard;
}

class MiniBaseLayer;

class MiniGamePreview : public stage::Layer {
public:
    static constexpr const char* kLayout = "Minigames/Mini_UI_Select.json";

    static stage::Scene* createScene(int gameIndex);
    static MiniGamePreview* create(int gameIndex);
    // A new, initialised game layer of that index; null for another index or
    // a failed initialisation.
    static MiniBaseLayer* createGame(int gameIndex);

    void onEnter() override;
    void onExit() override;
    ~MiniGamePreview() override;

    int getGameIndex() const { return _gameIndex; }
    void setGameIndex(int index) { _gameIndex = index; }
    // The Start button's work: the game's scene replaces the preview.
    void startGame();

private:
    void buildScreen();
    void setBackKey(bool on);

    int _gameIndex = 0;
    bool _built = false;
    bool _started = false;
    stage::RefPtr<stage::EventListenerKeyboard> _keyboard;
};
