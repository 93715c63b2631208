#pragma once
// The scene of one working day.
//
// It owns a sky-coloured background (z -1), the tutorial overlay (z 2), the
// navigation bar (z 3), the hall, which it keeps for its whole life, and
// exactly one main form at a time (z 1). Popups go above everything (z 10,
// addPopLayer).
//
// showWinForm(id) is the one way to change the main form: the current one
// is taken away with cleanup, the hall comes back at once (id 5), any other
// form after a one-second loading bar (GameSceneLoadingForm), when
// finishLoading() builds it and sets the bar's mode, the mini-game panel,
// the interstitial and the banner for the id (see MainFormRow).
//
// Refused ids change nothing: -1 silently; any id without a row in the
// table (negative, above 76, 30 which would loop for ever, 45, ...) with
// one log line.
//
// A main form that cannot be built (its subsystem is not in the game yet,
// or its init fails) is logged once; no main form is shown and the bar
// shows its game menu, whose hall button always leads back to the hall.
//
// Forms taken away are released at the end of the frame, not at once, so a
// main form may ask for the next one from inside its own handler.
//
// Other code reaches the day scene as the running scene (running()).
#include <functional>
#include <string>

#include "GUI/WindowId.h"
#include "stage/base/Ref.h"
#include "stage/scene/Scene.h"

class Form;
class HallForm;
class NavMenuForm;
class UIGuideForm;

// What the day scene sets up for one main form: one row per window id that
// may be the main form, in id order (GameScene.cpp). A row without a builder
// is a form not in the game yet: asking for it shows the bar's game menu.
struct MainFormRow {
    // The bar's ad panel: left as it is, home slot (showAdPanelWith(0)),
    // second slot (showAdPanelWith(1)), hidden.
    enum class AdPanel { KEEP, HOME, SECOND, HIDDEN };
    // An interstitial ad when the form is shown.
    enum class PopAd { NONE, SHOW };
    // The banner ad while the form is shown.
    enum class Banner { HIDE, SHOW };
    // The bar's level and coin panel.
    enum class Info { HIDE, SHOW };
    // The bar's buttons. NONE_COIN: none, then the coin board.
    enum class Menu { HALL, GAME, NONE, NONE_COIN };
    // Returns a constructed and initialised form (autoreleased), or null.
    using Builder = Form* (*)();

    WINDOW_ID id;
    AdPanel adPanel;
    PopAd popAd;
    Banner banner;
    Info info;
    Menu menu;
    Builder build;  // null: not in the game yet (the hall is the scene's own)
};

// The builder of a main form of class T (T::createInst()).
template <class T>
Form* buildMainForm() {
    return T::createInst();
}

class GameScene : public stage::Scene {
public:
    static constexpr int kPopupZOrder = 10;
    static constexpr int kMainFormZOrder = 1;
    static constexpr int kGuideZOrder = 2;
    static constexpr int kNavZOrder = 3;
    static constexpr int kBackgroundZOrder = -1;
    // Seconds of the loading bar between two main forms.
    static constexpr float kLoadingSeconds = 1.0f;

    // Both build a new day scene (autoreleased), null when init fails.
    static GameScene* scene();
    static GameScene* create();
    // The running scene when it is a day scene (also while a transition
    // brings one in), else null.
    static GameScene* running();

    GameScene();
    ~GameScene() override;
    bool init() override;

    void showWinForm(int id);
    // Builds the main form of the current id; run by showWinForm for the
    // hall and by the loading bar when it ends.
    void finishLoading();
    void addPopLayer(stage::Node* node, int z);
    // Posts name (no object) 0.1 s later.
    void delaySendNotification(std::string name);

    virtual int getCurrentForm() const { return _currentId; }
    virtual void setCurrentForm(int id) { _currentId = id; }

    NavMenuForm* getNavForm() const { return _navForm; }
    UIGuideForm* getGuideForm() const { return _guideForm; }
    HallForm* getHallForm() const { return _hallForm.get(); }
    // The main form or the loading bar attached now; null in between.
    Form* getCurrentNode() const { return _currentNode.get(); }
    bool isLoading() const { return _bLoading; }
    bool getInterstitialFlag() const { return _bInterstitial; }

    // The table row of an id, or null when the id has none.
    static const MainFormRow* mainFormRow(int id);

    // Replaces the builder of a row's form (tests put stand-ins in); an
    // empty builder stands for a form not in the game. Ids without a row
    // are ignored.
    using FormBuilder = std::function<Form*()>;
    static void setMainFormBuilder(int id, FormBuilder builder);
    // Back to the builders of the table.
    static void resetMainFormBuilders();

private:
    void takeAwayCurrentNode();
    void applyRow(const MainFormRow& row, bool formShown);

    int _currentId = -1;
    stage::RefPtr<HallForm> _hallForm;
    stage::RefPtr<Form> _currentNode;
    UIGuideForm* _guideForm = nullptr;  // child at z 2
    NavMenuForm* _navForm = nullptr;    // child at z 3
    bool _bInterstitial = false;
    bool _bLoading = false;
    std::string _pendingNotification;
};
