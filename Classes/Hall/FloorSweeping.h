#pragma once
// The floor sweeping that opens every working day in the hall.
//
// A layer over the hall ("Panel_Clean" > "Panel_Dirty" > "Img_Laji_1".."N")
// shows litter; the player drags the cleaner ("Panel_Pop" > "Img_Cleaner")
// over every piece until none is left. A drag hint (the overlay's finger from
// the cleaner's rest place to the next piece, and its indicator on that piece)
// guides the player. When the floor is clean a star burst plays and, 1 s
// later, the hall draws the before-opening chore (Hooks::onSwept).
//
// The hall owns this object and calls it: setup() while building its screen,
// showShopCleaningMode() when a day starts, onHallEntered() on every later
// entry. Every delay runs as an action on the hall and every motion on the
// cleaner or the litter, so a change of main form cancels them with the
// hall's cleanup; onHallEntered() puts back what such a cancel left behind.
//
// Each litter piece keeps its home point in its text slot and its dirt
// counter in its integer slot (1 at the start, 0 once swept).
#include <functional>
#include <vector>

#include "GUI/DragDrop.h"
#include "stage/base/Geometry.h"
#include "stage/ui/Widget.h"

class Form;

namespace stage {
class Node;
class Ref;
}  // namespace stage

class FloorSweeping {
public:
    struct Hooks {
        // Withdraws the hall's tap hint (hintShown false, the overlay's
        // autoHideGuide, the hint timer unscheduled).
        std::function<void()> withdrawTapHint;
        // Runs 1 s after the floor is clean: the hall draws the chore.
        std::function<void()> onSwept;
    };

    static constexpr const char* kStarEffect = "particle/effect_wancheng_star.plist";
    static constexpr int kPopZOrder = 15;
    static constexpr int kEffectZOrder = 100;
    static constexpr int kSweepSound = 63;  // looping while the cleaner is held
    static constexpr int kDoneSound = 73;
    static constexpr float kEnterTime = 1.0f;     // cleaner from its entry to its rest place
    static constexpr float kGlideHome = 0.2f;     // cleaner back home on release
    static constexpr float kSweptDelay = 1.0f;    // clean floor to the chore draw
    static constexpr float kGuideDelay = 1.0f;    // entry to the drag hint
    static constexpr float kLitterFlight = 0.5f;  // a swept piece flies into the cleaner
    static constexpr float kLitterDrop = 20.0f;   // ... to this far below its collision area
    // Tags of the delays this object runs on the hall.
    static constexpr int kSweptActionTag = 0x5EE9;
    static constexpr int kGuideActionTag = 0x5EEA;

    FloorSweeping(Form* hall, Hooks hooks);
    ~FloorSweeping();
    FloorSweeping(const FloorSweeping&) = delete;
    FloorSweeping& operator=(const FloorSweeping&) = delete;

    // Build-time set-up below the hall's layout root. False (logged) when a
    // panel or the cleaner is missing; the sweeping then counts as done at
    // once when a day starts, so the day goes on.
    bool setup(stage::Node* layoutRoot);

    // Starts the mode for the plan's first BeforeMustTasks entry. Only kind 1
    // sweeps; any other kind goes straight on to the chore draw.
    void showShopCleaningMode(int cleaningKind);
    // The drag hint toward the first piece left (nothing when none is left).
    void showCleaningGuide();
    void hideSlideGuide();
    // Ends the mode: star burst, panels hidden, onSwept 1 s later.
    void hideShopCleaningMode();
    void onTouchCleanerCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    // Puts back what a change of main form cancelled: while sweeping, the
    // cleaner comes home and the drag hint returns 1 s later; once swept, a
    // chore draw that never came is armed again. True when it re-armed the
    // chore draw.
    bool onHallEntered();

    bool isSetUp() const { return _cleaner != nullptr; }
    bool isSweeping() const { return _bSweeping; }
    bool isSwept() const { return _bSwept; }
    // Swept, but onSwept has not run yet.
    bool isSweptPending() const { return _bSweptPending; }
    int getCleaningKind() const { return _cleaningKind; }
    int litterLeft() const;

    stage::ui::Widget* getCleaner() const { return _cleaner; }
    stage::Node* getPanelPop() const { return _panelPop; }
    stage::Node* getPanelClean() const { return _panelClean; }
    const std::vector<stage::ui::Widget*>& getLitter() const { return _litter; }

private:
    void armSwept();
    void armGuide(float delay);
    // Position of `marker` in the space of `node`'s parent.
    stage::Vec2 markerInParentOf(stage::Node* marker, stage::Node* node) const;
    void showRestingLook(bool resting);

    Form* _hall;
    Hooks _hooks;
    stage::Node* _panelPop = nullptr;
    stage::Node* _panelClean = nullptr;
    stage::Node* _panelDirty = nullptr;
    stage::ui::Widget* _cleaner = nullptr;
    stage::Node* _dotEnter = nullptr;  // "Img_Dot1_Prop"
    stage::Node* _dotRest = nullptr;   // "Img_Dot2_Prop"
    stage::Node* _collision = nullptr;
    stage::Node* _particleProp = nullptr;
    stage::Node* _particle1 = nullptr;
    stage::Node* _particle2 = nullptr;
    stage::Node* _shadow = nullptr;
    std::vector<stage::ui::Widget*> _litter;
    int _cleaningKind = 1;
    unsigned _touchSerial = 0;
    DragDrop _drag{"", 0, kGlideHome};  // the cleaner; its look and sound are the sweep's own
    bool _bSweeping = false;
    bool _bSwept = false;
    bool _bSweptPending = false;
};
