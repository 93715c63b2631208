#pragma once
// Stir in the egg (window 53), between the mould's mark and the egg wash.
//
// The egg (an item widget, Item 12) slides in 0.5 s after the step opens;
// the player drops it onto the bowl and taps it to crack it. The cracked
// egg fades into the bowl, and 0.5 s after the egg's use is complete the
// two stirring tools of the base step come in (StirTools). The first stir
// in the bowl hides the cracked egg and shows the beaten egg, whose
// timeline ("ui/Node_jiaobanjidan.csb", clip "animation0") plays while
// stirring (no fade steps here); its last frame ends the step as in step
// 48, and Next opens step 52. The end of a tool's touch neither reopens the
// sound gate nor plays the tool's rest clip.
//
// The cracked egg fades in only while the stirring has not begun, so it
// never comes back over the beaten egg.
#include "GUI/LayoutForm.h"
#include "Kitchen/StirTools.h"

class ItemWidget;
namespace stage::ui {
class ActionTimeline;
}

class StirEggForm : public LayoutForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_STIR_EGG;
    static constexpr const char* kLayoutFile = "ui/UI_StirEgg.csb";
    static constexpr const char* kTimelineFile = "ui/Node_jiaobanjidan.csb";
    static constexpr const char* kClip = "animation0";
    static constexpr int kEggItem = 12;
    static constexpr RES_SOUND_ID kCrackSound = 256;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr float kEggDelay = 0.5f;
    static constexpr float kEggSlide = 0.5f;
    static constexpr float kEggFadeDelay = 0.5f;
    static constexpr float kEggFade = 0.5f;
    static constexpr float kToolsDelay = 0.5f;
    static constexpr const char* kGuideKey = "StirEggForm::onScheduleGuide";
    static constexpr const char* kSoundKey = "StirEggForm::showSoundRepeat";
    // Hint phases.
    static constexpr int kPhaseEgg = 0;
    static constexpr int kPhaseStir = 2;

    StirEggForm();
    ~StirEggForm() override;
    static StirEggForm* createInst();
    bool init() override;
    void refresh(stage::Ref* sender) override;

    bool createUI();
    void addEgg();
    void createStir();
    void checkCollision(stage::ui::Widget* panel) { _tools.checkCollision(panel); }
    void setStirTouchEnabled(bool enabled) { _tools.setTouchEnabled(enabled); }
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);
    void showSoundRepeat(float dt) { _tools.gate().reopen(); }

    // ---- read by tests
    StirTools& getTools() { return _tools; }
    ItemWidget* getEgg() const { return _egg; }
    stage::Node* getBowlEgg() const { return _bowlEgg; }
    stage::Node* getEffectNode() const { return _effect; }
    stage::ui::ActionTimeline* getTimeline() const { return _timeline; }
    int getGuidePhase() const { return _guidePhase; }
    bool isDone() const { return _bDone; }

private:
    void finishStir();
    void onEggCracked();

    stage::Node* _bowlEgg = nullptr;
    stage::Node* _effect = nullptr;
    stage::ui::ActionTimeline* _timeline = nullptr;  // runs on _effect
    ItemWidget* _egg = nullptr;                      // child of "Img_Egg"
    StirTools _tools;
    int _guidePhase = kPhaseEgg;
    bool _bDone = false;
    bool _bStirred = false;
};
