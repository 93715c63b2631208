#pragma once
// Wash the window (window 40), a chore before the shop opens.
//
// Three steps, one tool each: the detergent sprays drops onto the glass
// (each of the ten drops appears when the bottle's collision area first
// touches it), the rag wipes the dirty film off (solid circles erased from a
// render texture; the step ends at a release that leaves fewer than 2 % of
// the film's pixels with any alpha), the brush scrubs the eight mud spots
// (20 touches each). Each finished step parks its tool and brings the next;
// after the brush the good-job popup opens for window 40, whose continuation
// shows the hall and posts "ENotify_FinishPrepareTask".
//
// Drops and mud spots keep their counters in their integer slots. A step
// ends once: touches on its tool are ignored from then until the next tool
// is in place.
#include <vector>

#include "GUI/DragDrop.h"
#include "GUI/LayoutForm.h"
#include "stage/base/Ref.h"
#include "stage/ui/Widget.h"

namespace stage {
class DrawNode;
class Node;
class ParticleSystem;
class RenderTexture;
}  // namespace stage

class WashWindowForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_WashWindow.csb";
    static constexpr const char* kDoneEffect = "particle/effect_wancheng_star.plist";
    static constexpr int kDropCount = 10;
    static constexpr int kMudCount = 8;
    static constexpr int kMudRubs = 20;
    static constexpr int kMudOpacityStep = 12;
    static constexpr float kFilmLeft = 0.02f;
    static constexpr unsigned kEraserSegments = 20;
    static constexpr int kFilmZOrder = 10;
    static constexpr float kToolSlideIn = 0.5f;
    static constexpr float kGlideHome = 0.2f;
    static constexpr float kReleaseDelay = 0.2f;
    static constexpr float kStepEndDelay = 0.3f;
    static constexpr float kParkTime = 1.0f;
    static constexpr float kDropFadeIn = 0.5f;
    static constexpr float kGuideDelay = 2.0f;
    static constexpr float kScrubSoundGap = 0.5f;
    static constexpr int kPickSound = 50;
    static constexpr int kSpraySound = 61;
    static constexpr int kScrubSound = 70;
    static constexpr int kDoneSound = 73;
    static constexpr const char* kGuideKey = "WashWindowForm::onScheduleGuide";
    static constexpr const char* kScrubKey = "WashWindowForm::showSoundRepeat";

    WashWindowForm();
    ~WashWindowForm() override;
    static WashWindowForm* createInst();
    bool init() override;

    bool createUI();
    void showStep();
    void hideLastStep();
    void onTouchTool(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void checkCleanCollision();
    bool checkCleanFinish();
    void showSoundRepeat(float dt);
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);

    // 1 detergent, 2 rag, 3 brush, 4 done.
    int getStep() const { return _step; }
    bool isStepDone() const { return _bStepDone; }
    // Share of the film's pixels that still have alpha, 0 to 1.
    float filmLeft() const;
    stage::RenderTexture* getFilm() const { return _film; }
    stage::ui::Widget* getFilmPanel() const { return _panelBlots; }
    stage::ui::Widget* getDetergent() const { return _detergent; }
    stage::ui::Widget* getRag() const { return _rag; }
    stage::ui::Widget* getBrush() const { return _brush; }
    stage::DrawNode* getEraser() const { return _eraser.get(); }
    const std::vector<stage::ui::Widget*>& getDrops() const { return _drops; }
    const std::vector<stage::ui::Widget*>& getMuds() const { return _muds; }
    // The tool of the current step, or null.
    stage::ui::Widget* currentTool() const;

private:
    void buildFilm();
    void finishStep(stage::ui::Widget* tool);
    void cancelGuide();
    stage::Node* shadowOf(stage::ui::Widget* tool) const;
    stage::Node* collisionOf(stage::ui::Widget* tool) const;
    void putAt(stage::Node* node, stage::Node* marker) const;
    stage::Vec2 markerPosition(stage::Node* node, stage::Node* marker) const;

    stage::ui::Widget* _panelBlots = nullptr;
    stage::ui::Widget* _detergent = nullptr;
    stage::ui::Widget* _rag = nullptr;
    stage::ui::Widget* _brush = nullptr;
    stage::Node* _dotWork = nullptr;
    stage::Node* _dotPark = nullptr;
    stage::RefPtr<stage::DrawNode> _eraser;
    stage::Node* _spray = nullptr;
    std::vector<stage::ui::Widget*> _drops;
    std::vector<stage::ui::Widget*> _muds;
    stage::RenderTexture* _film = nullptr;
    int _step = 1;
    bool _bSoundPlaying = false;
    bool _bStepDone = false;  // the current step has ended; its tool ignores touches
    bool _bParking = false;
    DragDrop _drag;  // the three tools
};
