#pragma once
// The module's entry and its menu of the three games.
//
// loadMiniGame(true) is the way in from the main game: it marks that no game
// has been started in this visit yet ("HAS_RUN_MINIGAME" false, flushed) and
// gives the loading scene, which leads to the menu. The menu's close button
// and back key leave the module: result 0 when a game was started during the
// visit, 2 when none was.
#include "stage/scene/Scene.h"

namespace stage {
class EventListenerKeyboard;
namespace ui {
class Widget;
}
}  // namespace stage

class MiniGame : public stage::Layer {
public:
    static constexpr const char* kLayout = "Minigames/Mini_UI_List.json";
    static constexpr const char* kHasRunKey = "HAS_RUN_MINIGAME";

    static stage::Scene* loadMiniGame(bool fromMainGame);
    static stage::Scene* createScene();
    static MiniGame* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~MiniGame() override;

    // Leaves the module (the close button and the back key).
    void leave(stage::ui::Widget* button);

private:
    void setBackKey(bool on);
    void onItem(stage::ui::Widget* item, int type);

    stage::RefPtr<stage::EventListenerKeyboard> _keyboard;
};
