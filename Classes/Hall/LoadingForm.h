#pragma once
// The first scene of the game (window 0): it loads the sprite sheets of
// resource scene 2, runs its bar for half a second and replaces itself with
// the home screen, once. It has no buttons; the back key ends the game.
//
// The marker starts at the bar's left end and glides the bar's width; the
// bar shows the marker's share. The home screen follows when the bar is
// full or, at the latest, when the glide ends; without a readable layout it
// follows after the same half second.
//
// The sheets are removed again (and unused textures purged) when the form
// is destroyed with its scene.
#include "GUI/LayoutForm.h"

namespace stage {
namespace ui {
class LoadingBar;
class Widget;
}  // namespace ui
}  // namespace stage

class LoadingForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Loading.csb";
    static constexpr float kSeconds = 0.5f;

    // A new scene holding createInst(); the first scene of the game.
    static stage::Scene* scene();
    // Construction (which loads the sheets), init, autorelease; null when init fails.
    static LoadingForm* createInst();

    LoadingForm();
    ~LoadingForm() override;
    bool init() override;

    void createUI();
    // Replaces the running scene with the home screen (no transition).
    void goHome();

    stage::ui::LoadingBar* getLoadingBar() const { return _loadingBar; }
    stage::ui::Widget* getMarker() const { return _marker; }
    bool hasLeft() const { return _bLeft; }

private:
    stage::ui::LoadingBar* _loadingBar = nullptr;
    stage::ui::Widget* _marker = nullptr;
    bool _bLeft = false;
};
