#pragma once
// Brush the egg wash (window 52), between stirring in the egg and
// fermenting the dough.
//
// The bowl of beaten egg slides in at the right; the unwashed dough lies
// over the washed one as an erase mask. The brush dipped into the bowl gains
// paint (+2 a move), brushed over the dough it erases where it passes and
// loses paint (-2 a move); a dry brush erases nothing (MaskBrush). A release
// with less than 10 % of the picture left shows the wet tip at full opacity,
// switches the brush off and offers Next (step 54); otherwise the hint comes
// back 2 s later, pointing at the dough while the brush is wet, else at the
// bowl.
#include "GUI/LayoutForm.h"
#include "Kitchen/MaskBrush.h"

class BrushEggForm : public LayoutForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_BRUSH_EGG;
    static constexpr const char* kLayoutFile = "ui/UI_BrushEgg.csb";
    static constexpr int kMaskZOrder = 10;
    static constexpr float kBowlSlideIn = 0.2f;
    static constexpr float kFirstGuide = 0.5f;
    // The bowl stops with 0.7 of its width inside the right edge.
    static constexpr float kBowlInside = 0.7f;
    static constexpr const char* kGuideKey = "BrushEggForm::onScheduleGuide";
    static constexpr const char* kSoundKey = "BrushEggForm::showSoundRepeat";
    static MaskBrush::Rule rule();

    BrushEggForm();
    ~BrushEggForm() override;
    static BrushEggForm* createInst();
    bool init() override;

    bool createUI();
    void addDrawNodeAt(const stage::Vec2& p) { _brush.mask().addDrawNodeAt(p); }
    bool checkBrushPizza() { return _brush.brushTarget(); }
    bool checkBrushGetEgg() { return _brush.dipSource(); }
    bool checkFinish() { return _brush.checkFinish(); }
    void showSoundRepeat(float dt) { _brush.gate().reopen(); }
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);

    // ---- read by tests
    MaskBrush& getBrush() { return _brush; }
    stage::ui::Widget* getBrushWidget() const { return _brushWidget; }
    stage::Node* getBowl() const { return _bowl; }
    stage::Node* getBowlEgg() const { return _bowlEgg; }
    stage::Node* getPizza() const { return _pizza; }
    stage::Node* getBrushHead() const { return _head; }
    stage::Node* getBrushEgg() const { return _brushEgg; }
    bool isPassed() const { return _bPassed; }

private:
    void onPass();

    stage::ui::Widget* _brushWidget = nullptr;
    stage::Node* _bowl = nullptr;
    stage::Node* _bowlEgg = nullptr;
    stage::Node* _pizza = nullptr;
    stage::Node* _head = nullptr;
    stage::Node* _brushEgg = nullptr;
    MaskBrush _brush;
    bool _bPassed = false;
};
