#pragma once
// Press the mould's mark (window 51), between rolling the dough and
// stirring in the egg.
//
// A mark picture lies over the rolled dough as an erase mask; the player
// drags the mould over it and every move erases one disc (half the mark
// area's width) at the finger, wherever the mould is. Sound 351 plays while
// the mould's face overlaps the mark area, at most once per 0.5 s. A release
// with less than 2 % of the picture left hides it and offers Next (step 53);
// otherwise the hint returns 2 s later. The mould goes home in 0.2 s after
// every release and keeps its touch after the pass: a further release only
// offers Next again.
#include "GUI/DragDrop.h"
#include "GUI/LayoutForm.h"
#include "Kitchen/EraseMask.h"
#include "Kitchen/SoundGate.h"
#include "stage/ui/Widget.h"

class BrushMarkForm : public LayoutForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_BRUSH_MARK;
    static constexpr const char* kLayoutFile = "ui/UI_Mark.csb";
    static constexpr double kThreshold = 0.02;
    static constexpr int kMaskZOrder = 10;
    static constexpr float kSoundGate = 0.5f;
    static constexpr float kGoHome = 0.2f;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kPressSound = 351;
    static constexpr const char* kGuideKey = "BrushMarkForm::onScheduleGuide";
    static constexpr const char* kSoundKey = "BrushMarkForm::showSoundRepeat";

    BrushMarkForm();
    ~BrushMarkForm() override;
    static BrushMarkForm* createInst();
    bool init() override;

    bool createUI();
    bool checkFinishMark();
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);
    void showSoundRepeat(float dt) { _gate.reopen(); }
    void onTouchMould(stage::ui::Widget::TouchEventType type);

    // ---- read by tests
    EraseMask& getMask() { return _mask; }
    stage::ui::Widget* getMould() const { return _mould; }
    stage::Node* getMarkArea() const { return _markArea; }
    stage::Node* getMouldFace() const { return _mouldFace; }
    bool isPassed() const { return _bPassed; }

private:
    stage::Node* _panelBowl = nullptr;
    stage::Node* _markArea = nullptr;
    stage::ui::Widget* _mould = nullptr;
    stage::Node* _mouldFace = nullptr;
    EraseMask _mask;
    DragDrop _drag{"", kTouchSound, kGoHome};
    SoundGate _gate{kSoundKey, kSoundGate};
    bool _bPassed = false;
};
