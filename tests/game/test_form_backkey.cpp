// The back key per window id, the back-key listener's life, and the banner
// rule of the entering step.
#include <gtest/gtest.h>

#include <set>

#include "GUI/UIGuideForm.h"
#include "test_form_support.h"

using namespace stage;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

using FormBackKeyTest = FormTest;

enum class Expect { NOTHING, EXIT, GO_BACK, CLOSE };

// The rule as the window table gives it, written out independently.
Expect expectedFor(int id) {
    static const std::set<int> exits{0, 1};
    static const std::set<int> goBack{5,  33, 40, 41, 42, 43, 46, 47, 48, 49, 50,
                                      51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61};
    static const std::set<int> close{32, 34, 35, 36, 37, 44, 45, 64, 65, 67, 69, 70, 71, 72};
    if (exits.count(id)) return Expect::EXIT;
    if (goBack.count(id)) return Expect::GO_BACK;
    if (close.count(id)) return Expect::CLOSE;
    return Expect::NOTHING;
}

TEST_F(FormBackKeyTest, EveryWindowIdActsByItsRule) {
    for (int id = 0; id < WINDOW_ID_COUNT; ++id) {
        SCOPED_TRACE("window " + std::to_string(id));
        // A main form below, which must never hear a key the top form took.
        ProbeForm* below = ProbeForm::create(WINDOW_ID_HALL);
        ProbeForm* top = ProbeForm::create(id);
        scene->addChild(below, 1);
        scene->addChild(top, 10);
        frames(1);
        host.clear();
        goBackNotices = 0;

        back();

        const Expect want = expectedFor(id);
        EXPECT_EQ(host.count("ExitGame"), want == Expect::EXIT ? 1 : 0);
        EXPECT_EQ(goBackNotices, want == Expect::GO_BACK ? 1 : 0);
        EXPECT_EQ(top->closes, want == Expect::CLOSE ? 1 : 0);
        EXPECT_EQ(below->closes, 0);
        top->removeFromParent();
        below->removeFromParent();
        frames(1);
    }
}

TEST_F(FormBackKeyTest, AFormWithoutABackKeyLetsItThroughToTheFormBelow) {
    ProbeForm* hall = ProbeForm::create(WINDOW_ID_HALL);
    UIGuideForm* guide = UIGuideForm::create();
    ASSERT_TRUE(guide);
    ProbeForm* nav = ProbeForm::create(WINDOW_ID_NAV_MENU, false);
    scene->addChild(hall, 1);
    scene->addChild(guide, 2);
    scene->addChild(nav, 3);
    frames(1);
    back();
    EXPECT_EQ(goBackNotices, 1);  // the hall's, below both overlays
}

TEST_F(FormBackKeyTest, OtherKeysAndFormsOffTheStageDoNothing) {
    ProbeForm* chat = ProbeForm::create(WINDOW_ID_CHAT_DIALOG);
    scene->addChild(chat, 10);
    frames(1);
    dispatcher()->queueKey(KeyCode::KEY_MENU, false);
    dispatcher()->queueKey(KeyCode::KEY_ENTER, false);
    frames(1);
    EXPECT_EQ(chat->closes, 0);

    // Detached (kept alive): its listener went with the leaving step.
    RefPtr<ProbeForm> keep(chat);
    chat->removeFromParent();
    back();
    EXPECT_EQ(chat->closes, 0);
    // Back on the stage, the listener is there again.
    scene->addChild(chat, 10);
    back();
    EXPECT_EQ(chat->closes, 1);
}

TEST_F(FormBackKeyTest, EnteringHidesTheBannerForTheListedWindowsOnly) {
    const std::set<int> hidden{0, 1, 2, 3, 4, 5, 6, 30, 32, 34, 46, 66, 69};
    for (int id = 0; id < WINDOW_ID_COUNT; ++id) {
        SCOPED_TRACE("window " + std::to_string(id));
        host.clear();
        ProbeForm* form = ProbeForm::create(id);
        EXPECT_EQ(host.count("hideBannerAD"), 1);  // construction, always
        host.clear();
        scene->addChild(form);
        EXPECT_EQ(host.count("hideBannerAD"), hidden.count(id) ? 1 : 0);
        form->removeFromParent();
    }
}

}  // namespace
