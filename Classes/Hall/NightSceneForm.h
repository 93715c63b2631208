#pragma once
// The night transition between two days (window 6): the music stops, the
// day-to-night-to-day skeleton plays "heizhuanbai" and then "baizhuanhei"
// with sound 978 at the start and 950 after 5 s, and 1 s after the second
// animation completes a fresh day scene fades in (1 s).
//
// The night always ends: a skeleton without both animations is logged and
// the day follows after 1 s; should the second animation never report its
// end, the day follows 3 s after it was due. The back key does nothing.
#include "GUI/LayoutForm.h"

namespace stage {
class SkeletonAnimation;
}

class NightSceneForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Night.csb";
    static constexpr const char* kSkeletonJson = "skeleton/night/zhouyejiaoti.json";
    static constexpr const char* kSkeletonAtlas = "skeleton/night/zhouyejiaoti.atlas";
    static constexpr const char* kToNight = "heizhuanbai";
    static constexpr const char* kToDay = "baizhuanhei";
    static constexpr int kSoundNightFalls = 978;
    static constexpr int kSoundNight = 950;
    static constexpr float kNightSoundDelay = 5.0f;
    static constexpr float kPauseAfterNight = 1.0f;
    static constexpr float kFadeSeconds = 1.0f;
    // How long after the second animation's due end the day follows anyway.
    static constexpr float kSafetyMargin = 3.0f;

    // Form(6), init, autorelease; null when init fails.
    static NightSceneForm* createInst();

    NightSceneForm();
    bool init() override;

    void createUI();
    // Replaces the running scene with a new day scene inside the fade, once.
    void startNextDay();

    stage::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    bool isLeaving() const { return _bLeaving; }

private:
    void leaveAfter(float seconds);

    stage::SkeletonAnimation* _skeleton = nullptr;
    bool _bLeaving = false;
    bool _bLeaveArmed = false;
};
