#pragma once
// Stir the base (window 48), after pouring the base ingredients and before
// kneading.
//
// The player stirs the bowl with the whisk or the mixer (StirTools). Each
// stirring step fades the mixed dough ("File_Effect") in by 5 and the
// unmixed ingredients ("Panel_Effect") out by 5; once the dough is fully
// opaque (51 steps from 0) stirring plays the stirring timeline
// ("ui/Node_jiaoban.csb", clip "jiaoban") instead, in stretches; its last
// frame ends the step: the tools go home without touch and Next opens
// step 49. The locks follow "ENotify_UnlockItem".
#include "GUI/LayoutForm.h"
#include "Kitchen/StirTools.h"

namespace stage::ui {
class ActionTimeline;
}

class StirBaseMetrialForm : public LayoutForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_STIR_BASE_METRIAL;
    static constexpr const char* kLayoutFile = "ui/UI_StirBase.csb";
    static constexpr const char* kTimelineFile = "ui/Node_jiaoban.csb";
    static constexpr const char* kClip = "jiaoban";
    static constexpr int kFadeStep = 5;
    static constexpr float kBowlLeft = 50.0f;
    static constexpr const char* kGuideKey = "StirBaseMetrialForm::onScheduleGuide";
    static constexpr const char* kSoundKey = "StirBaseMetrialForm::showSoundRepeat";

    StirBaseMetrialForm();
    ~StirBaseMetrialForm() override;
    static StirBaseMetrialForm* createInst();
    bool init() override;
    void refresh(stage::Ref* sender) override;

    bool createUI();
    void createStir();
    bool checkCollision(stage::ui::Widget* panel) {
        _tools.checkCollision(panel);
        return _tools.isStirring();
    }
    void resumeAni() { _tools.resumeAni(); }
    void setStirTouchEnabled(bool enabled) { _tools.setTouchEnabled(enabled); }
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);
    void showSoundRepeat(float dt) { _tools.gate().reopen(); }

    // ---- read by tests
    StirTools& getTools() { return _tools; }
    stage::Node* getEffectNode() const { return _effect; }
    stage::Node* getEffectPanel() const { return _effectPanel; }
    stage::ui::ActionTimeline* getTimeline() const { return _timeline; }
    bool isDone() const { return _bDone; }

private:
    bool fadeStep();
    void finishStir();

    stage::Node* _effect = nullptr;
    stage::Node* _effectPanel = nullptr;
    stage::ui::ActionTimeline* _timeline = nullptr;  // runs on _effect
    StirTools _tools;
    bool _bDone = false;
};
