#pragma once
// Kneading (window 49) and rolling (window 50) share one layout and one
// mechanism: the player taps the dough five times; each accepted tap plays
// one stage of the dough's timeline with the looping working sound 255, and
// the bar fills by a fifth when the stage ends (sound 57 after the first
// four). After the fifth the tap area stays off and Next leads on. While a
// stage plays the tap area is off, so quick tapping cannot skip stages; a
// touch that is cancelled does not count.
//
// A dough node whose timeline lacks a stage's clip is logged once and that
// stage ends at once, so the step can still be finished.
#include <string>

#include "Entity/Sound.h"
#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ActionTimeline;
class LoadingBar;
}  // namespace stage::ui

class DoughTapForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_RollingBase.csb";
    static constexpr int kTaps = 5;
    static constexpr RES_SOUND_ID kWorkSound = 255;
    static constexpr RES_SOUND_ID kStageSound = 57;
    static constexpr float kGuideReach = 100.0f;

    // What tells the two steps apart.
    struct Dough {
        const char* file;       // the dough node's layout
        const char* firstClip;  // played once on the dough node when it is built; null for none
        const char* sizer;      // child of the dough node whose size the tap area takes
        const char* tapClip;    // clip of every tap, or null: "animation%d" for tap k
    };

    DoughTapForm(WINDOW_ID id, Dough dough, const char* guideKey);
    ~DoughTapForm() override;
    bool init() override;

    bool createUI();
    void onTouchDough(stage::ui::Widget::TouchEventType type);
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);
    // The clip of tap k (1 to 5).
    std::string clipOfTap(int k) const;

    // ---- read by tests
    int getTapCount() const { return _tapCount; }
    bool isWorkSoundOn() const { return _bWorkSoundOn; }
    stage::ui::LoadingBar* getProgressBar() const { return _progressBar; }
    stage::ui::Widget* getTapArea() const { return _tapArea; }
    stage::Node* getDoughNode() const { return _doughNode; }
    stage::ui::ActionTimeline* getStageTimeline() const { return _stage; }

private:
    void finishStage();

    Dough _dough;
    const char* _guideKey;
    stage::Node* _panelBowl = nullptr;
    stage::Node* _doughNode = nullptr;
    stage::ui::Widget* _tapArea = nullptr;
    stage::ui::LoadingBar* _progressBar = nullptr;
    stage::ui::ActionTimeline* _stage = nullptr;  // the running stage, on Panel_Bowl
    int _tapCount = 0;
    bool _bWorkSoundOn = false;
    bool _bMissingClipLogged = false;
};
