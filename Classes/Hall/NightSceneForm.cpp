/*
 * Plays the two night animations back to back and then replaces the running scene with a new day.
 * Everything is set in motion from createUI: the animations, the sounds and the ways out. The
 * regular way runs from the second animation's completion through leaveAfter to startNextDay,
 * while a named timer calls startNextDay directly. Two flags keep these routes from starting the
 * day twice.
 */
#include "Hall/NightSceneForm.h"

#include "Hall/GameScene.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Transition.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace {
constexpr const char* kTag = "night";
constexpr const char* kSafetyKey = "nightSafety";
}  // namespace

NightSceneForm* NightSceneForm::createInst() { return createAuto<NightSceneForm>(); }

NightSceneForm::NightSceneForm() : LayoutForm(WINDOW_ID_NIGHT, kLayoutFile, kTag) {}

bool NightSceneForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void NightSceneForm::createUI() {
    GTools* tools = GTools::getInstance();
    SoundManage::getInstance()->stopMusic();

    if (attachLayout("the night shows its skeleton only")) {
        if (Node* centre = ui::seekNodeByName(_root, "Img_Center")) {
            // With cascading off, the zero opacity hides the centre picture alone and its children
            // stay visible.
            centre->setCascadeOpacityEnabled(false);
            centre->setOpacity(0);
            tools->autoLayoutNode(centre, {LayoutCode::CENTER});
        }
        ui::seekWidgetByName(_root, "Panel_Board");
    }

    _skeleton = SkeletonAnimation::createWithJsonFile(kSkeletonJson, kSkeletonAtlas, 1.0f);
    SkeletonTrackEntry* first = _skeleton->setAnimation(0, kToNight, false);
    // Queued behind the first animation on the same track, so it starts when that one ends.
    SkeletonTrackEntry* second = _skeleton->addAnimation(0, kToDay, false, 0);
    _skeleton->setPosition(0, 0);
    addChild(_skeleton);
    tools->layoutScale(_skeleton);

    SoundManage::getInstance()->playSound(kSoundNightFalls);
    _skeleton->setEventListener([](SkeletonTrackEntry*, SkeletonEvent*) {});
    delayExecute(this, kNightSoundDelay, [] { SoundManage::getInstance()->playSound(kSoundNight); });

    if (!first || !second) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"%s\" or \"%s\"; the next day follows in %.0f s", kSkeletonJson, kToNight,
                        kToDay, static_cast<double>(kPauseAfterNight));
        leaveAfter(kPauseAfterNight);
        return;
    }
    // Bound to the second entry alone, so the end of the first animation does not leave the night.
    _skeleton->setTrackCompleteListener(second, [this](SkeletonTrackEntry*) { leaveAfter(kPauseAfterNight); });
    // The complete callback is the night's only way out: a backstop in case
    // it never comes.
    const float due = _skeleton->getAnimationDuration(kToNight) + _skeleton->getAnimationDuration(kToDay);
    // With animations of 4 s and 3 s this fires at 10 s. The regular exit comes at 8 s and cancels
    // it, which holds as long as the pause is shorter than the margin.
    scheduleOnce(
        [this](float) {
            STAGE_LOG_WARN(kTag, "\"%s\" did not report its end; starting the next day", kToDay);
            startNextDay();
        },
        due + kSafetyMargin, kSafetyKey);
}

// The first call fixes the delay; later ones are ignored.
void NightSceneForm::leaveAfter(float seconds) {
    if (_bLeaveArmed) return;
    _bLeaveArmed = true;
    delayExecute(this, seconds, [this] { startNextDay(); });
}

void NightSceneForm::startNextDay() {
    if (_bLeaving) return;
    _bLeaving = true;
    // Cancelled before the scene is replaced, so the timer cannot fire and log its warning during
    // the fade.
    unschedule(kSafetyKey);
    GameScene* day = GameScene::scene();
    if (!day) {
        STAGE_LOG_ERROR(kTag, "the day scene cannot be built");
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(kFadeSeconds, day));
}
