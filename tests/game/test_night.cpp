// The night between two days: its two animations and sounds, the fade into
// a fresh day scene, and a night that ends even when its skeleton fails.
#include <gtest/gtest.h>

#include "Hall/NightScene.h"
#include "Hall/NightSceneForm.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Transition.h"
#include "stage/ui/LayoutReader.h"
#include "test_gamescene_support.h"

using namespace stage;

namespace {

// Runs the night scene against a stepped clock and checks when its sounds, its two animations and
// the fade into the day happen. startNight() puts the scene on the director and returns its form;
// the tests then stop shortly before and shortly after each due moment. The fade is recognised by
// the running scene being a TransitionFade. It is reached in three ways: after the second
// animation completes, after a short pause when the skeleton is missing, and by a time limit when
// completion is never reported.
class NightTest : public shell_test::ShellTest {
protected:
    NightSceneForm* startNight() {
        Scene* night = NightScene::scene();
        EXPECT_NE(night, nullptr);
        director->replaceScene(night);
        // One frame makes the night the running scene, after which its form can be found. The
        // expectations here do not stop the test, so a caller that uses the form asserts it first.
        frames(1);
        auto* form = dynamic_cast<NightSceneForm*>(UIManager::getInstance()->findForm(WINDOW_ID_NIGHT));
        EXPECT_NE(form, nullptr);
        return form;
    }
};

TEST_F(NightTest, PlaysTheNightAndFadesIntoTheNextDay) {
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_HALL);
    // The hall music is already playing, so a stopMusic call recorded from here on comes from the
    // night.
    audio()->clearCalls();
    ui::LayoutReader::resetMissedLookups();
    NightSceneForm* night = startNight();
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(ui::LayoutReader::missedLookups(NightSceneForm::kLayoutFile), 0);
    // Time is measured from just after the opening frame; the 0.1 s margins below absorb that
    // small offset.
    const double start = director->getElapsedTime();
    EXPECT_FALSE(audio()->callsOf("stopMusic").empty());
    EXPECT_EQ(played(NightSceneForm::kSoundNightFalls), 1);

    Node* centre = ui::seekNodeByName(night->getRoot(), "Img_Center");
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getOpacity(), 0);
    // With the cascade off, the centre's zero opacity does not make its children invisible.
    EXPECT_FALSE(centre->isCascadeOpacityEnabled());
    EXPECT_EQ(centre->getPosition(), Vec2(480, 320));

    SkeletonAnimation* sky = night->getSkeleton();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(sky->getCurrent(0), nullptr);
    EXPECT_EQ(sky->getCurrent(0)->getAnimationName(), NightSceneForm::kToNight);
    const float first = sky->getAnimationDuration(NightSceneForm::kToNight);
    const float second = sky->getAnimationDuration(NightSceneForm::kToDay);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    advance(first + 0.05);
    EXPECT_EQ(sky->getCurrent(0)->getAnimationName(), NightSceneForm::kToDay);
    // Together with the step before, this makes 4.95 s whatever the first animation's length. The
    // late sound is due at 5 s, so it is absent here and present 0.1 s later.
    advance(5.0 - first - 0.1);
    EXPECT_EQ(played(NightSceneForm::kSoundNight), 0);
    advance(0.1);
    EXPECT_EQ(played(NightSceneForm::kSoundNight), 1);

    // 1 s after the second animation the fade begins, 1 s later the day runs.
    const double left = first + second + NightSceneForm::kPauseAfterNight - (director->getElapsedTime() - start);
    // Subtracting the time already spent puts this stop 0.1 s before the fade is due, and the next
    // step 0.1 s after it.
    advance(left - 0.1);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_NIGHT), nullptr);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
    advance(0.2);
    auto* fade = dynamic_cast<TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), NightSceneForm::kFadeSeconds);
    EXPECT_NE(dynamic_cast<GameScene*>(fade->getInScene()), nullptr);
    // Code that looks for the day scene finds the coming one during the fade.
    EXPECT_EQ(GameScene::running(), fade->getInScene());
    advance(1.1);
    EXPECT_NE(GameScene::running(), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_NIGHT), nullptr);
    // The late sound is still at one play after the whole night.
    EXPECT_EQ(played(NightSceneForm::kSoundNight), 1);
}

TEST_F(NightTest, TheLateSoundNeedsTheNightForm) {
    startNight();
    advance(2);
    // The night is replaced at 2 s, before the sound's 5 s mark, and the clock then runs to 7 s.
    director->replaceScene(Scene::create());
    advance(5);
    EXPECT_EQ(played(NightSceneForm::kSoundNight), 0);
}

TEST_F(NightTest, ANightWithoutItsSkeletonStillEnds) {
    services_test::TempDir empty;
    // An empty search path makes the skeleton file impossible to find. It has to be set before the
    // night is built.
    FileUtils::getInstance()->setSearchPaths({empty.str()});
    services_test::LogCapture log;
    startNight();
    EXPECT_GE(log.count(LogLevel::Error, "zhouyejiaoti"), 1u);
    // With no animation to wait for, only the pause counts: no fade at 0.9 s, a fade at 1.1 s.
    advance(0.9);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
    advance(0.2);
    EXPECT_NE(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
}

TEST_F(NightTest, ASecondAnimationThatNeverEndsIsCutShort) {
    NightSceneForm* night = startNight();
    ASSERT_NE(night, nullptr);
    // The second animation loses its end: it loops for ever.
    SkeletonTrackEntry* second = night->getSkeleton()->getCurrent(0)->getNext();
    ASSERT_NE(second, nullptr);
    // Without this listener the form never hears that the animation completed, which leaves only
    // its time limit to end the night.
    night->getSkeleton()->setTrackCompleteListener(second, nullptr);
    const float due = night->getSkeleton()->getAnimationDuration(NightSceneForm::kToNight) +
                      night->getSkeleton()->getAnimationDuration(NightSceneForm::kToDay);
    // The limit is both durations plus kSafetyMargin; the two checks stand 0.1 s on either side of
    // it.
    advance(due + NightSceneForm::kSafetyMargin - 0.1);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
    advance(0.2);
    EXPECT_NE(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
}

TEST_F(NightTest, TheBackKeyDoesNothing) {
    startNight();
    // Calls recorded while the night started are dropped, so the count covers the back key alone.
    host.clear();
    back();
    EXPECT_EQ(host.count("ExitGame"), 0);
    EXPECT_EQ(goBackNotices, 0);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_NIGHT), nullptr);
}

}  // namespace
