#pragma once
// The tutorial overlay (window 4): the one layer that draws the hints every
// screen shows after two seconds without input. It never decides what to
// show; the forms tell it.
//
// Three hint nodes, children of the overlay, each running its own looping
// timeline (animations 1, 2 and 4 of "config/Ani.json"):
// - the finger: slides along a track or rolls around a point;
// - the tap mark: shown on a point to tap;
// - the indicator: shown on a point of interest.
// Every show operation except showRoll first hides all hints and stops the
// finger, so at most one hint shows after it. Points are in the overlay's
// space, which is the window's (the overlay sits at the scene's origin).
//
// The overlay takes no touch: its listener (fixed priority -2) never claims
// one, so every touch reaches the forms below.
//
// Idle-timer convention of the forms that show hints: showGuide() hides the
// hints, stops the pending onScheduleGuide and schedules it once after 2 s;
// cancelGuide() hides and stops; onScheduleGuide picks the hint.
#include <functional>
#include <string>
#include <vector>

#include "GUI/LayoutForm.h"

namespace stage {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace stage

class UIGuideForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Guide.csb";
    // Animation ids of the hints.
    static constexpr int kFingerAniId = 1;
    static constexpr int kClickAniId = 2;
    static constexpr int kIndicatorAniId = 4;

    // The day's one overlay, as registered under its window id; null when there is none.
    static UIGuideForm* current();
    // The steps' idle hint: hides what the overlay shows and arms `onIdle`
    // on `owner` after `delay` under `key` (counting again from now).
    static void rearmIdleHint(stage::Node* owner, float delay, const std::string& key,
                              std::function<void(float)> onIdle);
    // Hides what the overlay shows and drops the owner's pending idle hint.
    static void cancelIdleHint(stage::Node* owner, const std::string& key);
    // Finger speed along a track (units per second) and its rest at the end.
    static constexpr float kTrackSpeed = 400.0f;
    static constexpr float kTrackPause = 1.0f;
    // The roll: to the centre in 0.5 s, then five swings of 100 units to each
    // side, 0.3 s per leg.
    static constexpr float kRollApproach = 0.5f;
    static constexpr float kRollLeg = 0.3f;
    static constexpr float kRollReach = 100.0f;
    static constexpr int kRollSwings = 5;
    static constexpr int kTouchPriority = -2;
    // Action tag of each hint's own looping timeline.
    static constexpr int kHintTimelineTag = 4000;

    static UIGuideForm* create();

    UIGuideForm();
    ~UIGuideForm() override;

    bool init() override;
    void createUI();
    void onExit() override;
    // Never claims the touch.
    bool onTouchBegan(stage::Touch* touch, stage::Event* event);

    // Hides the tap mark and the indicator; stops the finger (its motion and
    // its own timeline) and hides it.
    void autoHideGuide();
    void showClick(const stage::Vec2& p);
    void showIndicator(const stage::Vec2& p);
    // The finger from `from` to `to` at 400 units/s, 1 s rest, for ever.
    void showSlideGuide(const stage::Vec2& from, const stage::Vec2& to);
    // Stops the finger and runs it along the points for ever.
    void startTrack(const std::vector<stage::Vec2>& points);
    // Puts the finger at start, shows it and rolls it around centre; the tap
    // mark and the indicator stay as they are.
    void showRoll(const stage::Vec2& start, const stage::Vec2& centre);
    void startRoll(const stage::Vec2& start, const stage::Vec2& centre);
    void hideClick();
    void hideIndicator();
    // Stops the finger and hides it.
    void hideTrack();
    void hideRoll() { hideTrack(); }
    // Hides the finger without stopping it.
    void hideGuide();

    stage::Node* getFinger() const { return _finger; }
    stage::Node* getTapMark() const { return _tapMark; }
    stage::Node* getIndicator() const { return _indicator; }

private:
    // The hint node of an animation id, its looping timeline running, hidden.
    stage::Node* createHint(int aniId);
    void stopFinger();

    stage::Node* _finger = nullptr;
    stage::Node* _tapMark = nullptr;
    stage::Node* _indicator = nullptr;
    stage::RefPtr<stage::EventListenerTouchOneByOne> _touchListener;
};
