#pragma once
// The common base of the three arcade games: the game state the back key
// follows, muting while paused, pausing the game, the pause and game-over
// panels, the start countdown and quitting with or without a win.
//
// - gameState: 0 playing, 1 paused, 2 over. The back key opens the pause
//   panel (0), closes it (1) or quits (2); the key listener belongs to the
//   layer and halts with it.
// - Pausing mutes music and effects (the volumes are saved only when they
//   are not muted already, so a second pause cannot save the silence) and
//   halts the game layer with everything below it and the pausableNodes:
//   nothing moves, counts or plays on while the pause panel is open.
// - The panels are added to the running scene above the game layer; their
//   root fills the window and swallows touches, so nothing below takes one.
// - Quitting with score >= the game's target leaves the module with a win;
//   below it the module's loading screen and menu follow. Only the first
//   quit counts.
#include <functional>
#include <string>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/input/Event.h"
#include "stage/scene/Scene.h"

namespace stage {
class EventListenerKeyboard;
class FiniteTimeAction;
namespace ui {
class Widget;
}
}  // namespace stage

enum MINI_FORM_SHOW_SPEED : int {
    MINI_FORM_SHOW_SPEED_FAST = 0,    // 0.05 s
    MINI_FORM_SHOW_SPEED_NORMAL = 1,  // 0.1 s
    MINI_FORM_SHOW_SPEED_SLOW = 2,    // 0.15 s; any other value 0.1 s
};

class MiniBaseLayer : public stage::Layer {
public:
    enum GameState : int { GAME_STATE_PLAYING = 0, GAME_STATE_PAUSED = 1, GAME_STATE_OVER = 2 };
    static constexpr int kPhaseOver = 6;
    static constexpr const char* kPauseLayout = "Minigames/Mini_Game_Pause.json";
    static constexpr const char* kGameOverLayout = "Minigames/Mini_Game_GameOver.json";
    static constexpr const char* kCoinPicture = "Minigames/Common/ui_minigame_floor_stars.png";
    static constexpr const char* kTimePicture = "Minigames/Common/mini_ui_info_time.png";
    static constexpr int kPanelZOrder = 100;
    static constexpr int kCountdownZOrder = 10;

    MiniBaseLayer();
    ~MiniBaseLayer() override;

    void onEnter() override;
    void onExit() override;
    virtual void onKeyReleased(stage::KeyCode key, stage::Event* event);

    // ---- in slot order
    virtual void showPausePanel();
    virtual void showGameOverPanel();
    virtual void resumeGame();
    virtual void restartGame();
    virtual void quitGame();
    virtual void refresh() {}
    virtual void pauseMiniGame();
    virtual void resumeMiniGame();

    // Scale 0 now; after delay 1.3, 0.9, 1.0 at the speed's step time.
    void delayShowNode(stage::Node* node, float delay, int speed);
    static float showStepTime(int speed);

    // ---- read by tests and the games
    int getScore() const { return score; }
    int getGameState() const { return gameState; }
    int getPhase() const { return phase; }
    int getGameIndex() const { return gameIndex; }
    bool isVolumesMuted() const { return volumesMuted; }
    int getCountdownStep() const { return countdownStep; }
    stage::ui::Widget* getPausePanel() const { return pausePanel; }
    stage::ui::Widget* getGameOverPanel() const { return gameOverPanel; }
    stage::ui::Widget* getGameRoot() const { return gameRoot; }
    const std::vector<stage::RefPtr<stage::Node>>& getPausableNodes() const { return pausableNodes; }
    bool isWin() const;

protected:
    // Four pictures 0.6 s apart (3, 2, 1, go) at the window's centre, the
    // game's music with the first; onCountdownPicture(step) after each
    // picture appears and onCountdownAdvance(step) after each advance
    // (the last, step 4, 2.4 s after the start). An action of the layer.
    void startCountdown(int music);
    virtual void onCountdownPicture(int step) {}
    virtual void onCountdownAdvance(int step) {}

    // Window size.
    stage::Size winSize() const;
    // A one-by-one touch listener on the layer whose began handler is began.
    void addTouchListener(std::function<bool(stage::Touch*)> began);
    // The games' top bar under root: "Panel_Top" pinned to the top edge,
    // "Img_Bar_Bg" stretched across, "Button_Pause" at pauseX (< 0: its half
    // width and 10 from the right edge) and wired, "Label_Target" showing the
    // target.
    void setupTopBar(stage::Node* root, float pauseX = -1);
    void removePausable(stage::Node* node);
    // A coin or time sprite's flight to a label: a jump by (dx, dy) with height
    // in 0.3 s, 0.3 s wait, a move to the label's world position in 0.5 s
    // while scaling to 0.2, then landed (unless the game is over) and removal.
    stage::FiniteTimeAction* flightTo(stage::Node* label, float dx, float dy, float height,
                                      std::function<void()> landed);
    // A coin of the current game that flies from from (in the layer's space)
    // to the coin label; delay: wait first, hidden meanwhile (and sound 2 as it
    // shows when soundOnShow).
    void flyCoin(const stage::Vec2& from, float delay, stage::Node* coinLabel, std::function<void()> landed,
                 bool soundOnShow = false);

    // A clock sign ("Minigames/Common/mini_ui_info_time.png" with the text
    // frame beside it) that flies from from to the time label the same way;
    // delay: hidden that long first.
    void flyTimeSign(const stage::Vec2& from, const std::string& textFrame, const stage::Vec2& anchor, float delay,
                     stage::Node* timeLabel, std::function<void()> landed);

    float savedMusicVolume = 1.0f;
    float savedEffectsVolume = 1.0f;
    int score = 0;
    int gameState = GAME_STATE_PLAYING;
    bool volumesMuted = false;
    int gameIndex = 0;
    stage::ui::Widget* gameRoot = nullptr;
    stage::ui::Widget* pausePanel = nullptr;
    stage::ui::Widget* gameOverPanel = nullptr;
    std::vector<stage::RefPtr<stage::Node>> pausableNodes;
    stage::Vec2 pauseButtonPos;
    int phase = 0;
    int countdownStep = 0;

private:
    void restoreVolumes();
    void keyboardOn();
    void keyboardOff();
    // A panel layout with its "Img_Center" centred and its root filling the
    // window and swallowing touches; null (logged) when it cannot be read.
    stage::ui::Widget* buildPanel(const char* layout);
    // The board's top and bottom parts moved above and below it, leaving the board to the ad.
    static void makeRoomForAd(stage::Node* board, float above, float below);
    // The panel into the running scene; the ad over the board 0.5 s later when one was loaded.
    void showPanel(stage::ui::Widget* panel, stage::Node* board, bool adLoaded);
    void wireButton(stage::Node* root, const char* name, void (MiniBaseLayer::*action)());

    stage::RefPtr<stage::EventListenerKeyboard> _keyboard;
    bool _keyboardWanted = true;
    bool _quitting = false;
    // What pauseMiniGame halted, resumed by resumeMiniGame.
    std::vector<stage::RefPtr<stage::Node>> _halted;
};
