// The registry of live forms: slots by window id, bounds, and forms that
// share an id.
#include <gtest/gtest.h>

#include "GUI/UIManager.h"
#include "stage/base/AutoreleasePool.h"
#include "test_form_support.h"

using namespace stage;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

using UIManagerTest = FormTest;

TEST_F(UIManagerTest, AFormHoldsItsSlotFromConstructionToDestruction) {
    RefPtr<ProbeForm> hall = ProbeForm::create(WINDOW_ID_HALL);
    ASSERT_TRUE(hall);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_HALL), hall.get());
    // Detached but alive (the kept hall): still registered.
    scene->addChild(hall);
    hall->removeFromParent();
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_HALL), hall.get());
    hall = nullptr;
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_HALL), nullptr);
    EXPECT_EQ(UIManager::getInstance()->liveWindowIds(), std::vector<int>{});
}

TEST_F(UIManagerTest, IdsOutsideTheTableAreRefusedAndNeverReadOutOfBounds) {
    services_test::LogCapture log;
    UIManager* ui = UIManager::getInstance();
    RefPtr<ProbeForm> probe = ProbeForm::create(WINDOW_ID_HOME);
    struct Case {
        int id;
        bool accepted;
        bool logged;
    };
    const Case cases[] = {{0, true, false},  {76, true, false}, {-1, false, false},
                          {-2, false, true}, {77, false, true}, {100000, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t before = log.count(LogLevel::Error);
        EXPECT_EQ(ui->createForm(c.id, probe.get()), c.accepted ? probe.get() : nullptr);
        EXPECT_EQ(ui->findForm(c.id), c.accepted ? probe.get() : nullptr);
        ui->releaseForm(c.id);
        EXPECT_EQ(ui->findForm(c.id), nullptr);
        EXPECT_EQ(log.count(LogLevel::Error) > before, c.logged);
    }
    // A form built with a refused id registers nowhere and leaves quietly.
    RefPtr<ProbeForm> odd = ProbeForm::create(77);
    ASSERT_TRUE(odd);
    odd = nullptr;
    frames(1);
    EXPECT_EQ(ui->liveWindowIds(), std::vector<int>{WINDOW_ID_HOME});
}

// Ids 37 and 69 are shared by two forms each.
TEST_F(UIManagerTest, TheLaterOfTwoFormsWithOneIdHoldsTheSlotUntilItGoes) {
    UIManager* ui = UIManager::getInstance();
    RefPtr<ProbeForm> chat = ProbeForm::create(WINDOW_ID_CHAT_DIALOG);
    RefPtr<ProbeForm> tip = ProbeForm::create(WINDOW_ID_UNLOCK_TIP);
    EXPECT_EQ(ui->findForm(37), tip.get());
    // Destroying the overwritten one leaves the live one findable.
    chat = nullptr;
    frames(1);
    EXPECT_EQ(ui->findForm(37), tip.get());
    tip = nullptr;
    frames(1);
    EXPECT_EQ(ui->findForm(37), nullptr);

    // The other order: the later one goes first and the slot empties; the
    // earlier one, still alive, is not put back.
    RefPtr<ProbeForm> goodJob = ProbeForm::create(WINDOW_ID_GOOD_JOB);
    RefPtr<ProbeForm> medals = ProbeForm::create(WINDOW_ID_MEDAL_LIST);
    medals = nullptr;
    frames(1);
    EXPECT_EQ(ui->findForm(69), nullptr);
    goodJob = nullptr;
    frames(1);
    EXPECT_EQ(ui->findForm(69), nullptr);
}

TEST_F(UIManagerTest, LiveIdsAreListedAscending) {
    RefPtr<ProbeForm> a = ProbeForm::create(45);
    RefPtr<ProbeForm> b = ProbeForm::create(3);
    RefPtr<ProbeForm> c = ProbeForm::create(76);
    EXPECT_EQ(UIManager::getInstance()->liveWindowIds(), (std::vector<int>{3, 45, 76}));
}

}  // namespace
