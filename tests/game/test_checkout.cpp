// The checkout (window 63) on the real layout, opened by the day scene with
// a prepared order: the customer walks up and lays the money down, the
// pieces go into their compartments, the price is saved once, the ticket is
// handed over, and Next leads through the result popup to the end of the
// job, once, whatever is tapped twice.
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

#include "Data/SaveManage.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "GUI/UIManager.h"
#include "Hall/HallForm.h"
#include "Hall/RepeatSprite.h"
#include "Kitchen/CheckOutForm.h"
#include "Kitchen/CongratulationStarForm.h"
#include "Kitchen/EatPizzaForm.h"
#include "Kitchen/MarkStarsForm.h"
#include "Kitchen/OrderScore.h"
#include "Kitchen/StepSupport.h"
#include "Role/RoleArmature.h"
#include "Utils/Notifications.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/input/NotificationCenter.h"
#include "stage/storage/FileUtils.h"
#include "stage/ui/Text.h"
#include "test_helpers_support.h"
#include "test_kitchen_order.h"
#include "test_checkout_support.h"
#include "test_shot_windows.h"
#include "hosts/desktop/Screenshot.h"

using namespace stage;
using stage::ui::Widget;

namespace {

using checkout_test::kMoneyReady;

class CheckoutTest : public checkout_test::CounterTest {
protected:
    void SetUp() override {
        CounterTest::SetUp();
        NotificationCenter::getInstance()->addObserver(
            this, [this](Ref*) { ++finishedJobs; }, notify::kFinishJob);
        NotificationCenter::getInstance()->addObserver(
            this, [this](Ref*) { ++goBacks; }, notify::kGoBackMenu);
        beforeOpen = [this] {
            kitchen_test::chooseOrder(kitchen_test::kSampleOrder);
            if (roleId > 0) {
                customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(roleId), 1.0f);
                ASSERT_NE(customer, nullptr);
                customer->stars = stars;
                Player::getInstance()->setCurrentRole(customer.get());
            }
            SaveManage::getInstance()->setIntSave(SAVE_ID_INT_COIN, kCoinsBefore);
        };
    }
    void TearDown() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        Player::getInstance()->setCurrentRole(nullptr);
        customer = nullptr;
        CounterTest::TearDown();
    }

    void open() {
        form = openCheckout();
        ASSERT_NE(form, nullptr);
    }
    static int coins() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0); }
    Widget* compartmentOf(Widget* piece) const { return CounterTest::compartmentOf(form, piece); }
    void store(Widget* piece, int steps = 10) { CounterTest::store(form, piece, steps); }
    void storeAll() { CounterTest::storeAll(form); }
    void handTicket() { CounterTest::handTicket(form); }
    void payAndOpenResult() { ASSERT_TRUE(CounterTest::payAndOpenResult(form)); }

    static constexpr int kCoinsBefore = 100;
    int roleId = 1;
    int stars = 9;
    RefPtr<RoleArmature> customer;
    CheckOutForm* form = nullptr;
    int finishedJobs = 0;
    int goBacks = 0;
};

TEST_F(CheckoutTest, TheCustomerPaysThePriceOnceAndTheJobEndsOnceWhateverIsTappedTwice) {
    open();
    // Profits 8 + 9 + 12 + 3 + 5 = 37; 9 stars pay half as much again, truncated.
    EXPECT_EQ(form->getPrice(), 55);
    EXPECT_EQ(form->getPrice(), order::priceOf(Player::getInstance()->selFoods(), stars));
    auto* price = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(form->getRoot(), "Text_Price"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "55");

    advance(kMoneyReady);
    ASSERT_NE(form->getCustomer(), nullptr);
    EXPECT_EQ(played(CheckOutForm::kArriveSound), 1);
    const size_t pieces = form->getPieces().size();
    EXPECT_GE(pieces, 4u);
    EXPECT_LE(pieces, 6u);
    EXPECT_TRUE(price->isVisible());

    storeAll();
    EXPECT_TRUE(form->isPaid());
    EXPECT_EQ(coins(), kCoinsBefore + 55) << "saved when the last piece is in, before any animation ends";
    EXPECT_EQ(played(CheckOutForm::kStoreSound), static_cast<int>(pieces));
    EXPECT_FALSE(form->getTicket()->isVisible()) << "the ticket waits for the print";
    // A stored piece cannot be stored again.
    store(form->getPieces().front());
    advance(0.4);

    waitForTicket();
    ASSERT_TRUE(form->getTicket()->isVisible());
    EXPECT_EQ(played(CheckOutForm::kCloseSound), 1);
    EXPECT_EQ(played(CheckOutForm::kReceiptSound), 1);
    handTicket();
    EXPECT_FALSE(form->getTicket()->isVisible());
    handTicket();  // gone: nothing to hand twice
    advance(CheckOutForm::kNextDelay + 0.05);
    ASSERT_TRUE(nextShown());

    tap(nextButton());
    tap(nextButton());
    advance(0.6);
    CongratulationStarForm* result = resultPopup();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(nextShown()) << "Next is put away under the popup";
    // Next once more (shown again by mistake) opens no second popup.
    CheckOutForm::showResult();
    EXPECT_EQ(resultPopup(), result);

    advance(0.3);
    Widget* confirm = ui::Helper::seekWidgetByName(result, "Btn_Confirm");
    ASSERT_NE(confirm, nullptr);
    tap(confirm);
    tap(confirm);
    advance(0.6);
    EXPECT_EQ(finishedJobs, 1);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
    EXPECT_EQ(coins(), kCoinsBefore + 55);
    advance(3.0);
    EXPECT_EQ(finishedJobs, 1);
}

TEST_F(CheckoutTest, TwoPiecesOfOneKindStoredDuringOneFlightTakeTwoSlots) {
    open();
    advance(kMoneyReady);
    Widget* first = form->getPieces()[0];
    Widget* second = form->getPieces()[1];
    second->setTag(first->getTag());
    Widget* compartment = compartmentOf(first);
    store(first, 4);
    store(second, 4);  // six frames: the first is still flying
    advance(CheckOutForm::kStoreTime + 0.05);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    int shown = 0;
    for (const char* slot : {"Img_Dot1", "Img_Dot2", "Img_Dot3"})
        shown += ui::Helper::seekNodeByName(compartment, slot)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ui::Helper::seekNodeByName(compartment, "Img_Dot1")->isVisible());
    EXPECT_TRUE(ui::Helper::seekNodeByName(compartment, "Img_Dot2")->isVisible());
}

TEST_F(CheckoutTest, APieceOverAnotherCompartmentOrLetGoGoesHome) {
    open();
    advance(kMoneyReady);
    Widget* note = form->getPieces().front();
    const Vec2 home = note->getPosition();
    const int other = note->getTag() == 0 ? 1 : 0;
    // Round its own compartment: down below the drawer, across, then up.
    const Vec2 from = centreOf(note), to = centreOf(form->getCompartment(other));
    down(from);
    for (const Vec2 p : {Vec2(from.x, 20), Vec2(to.x, 20), to}) move(p);
    up(to);
    advance(0.25);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->isTouchEnabled());
    EXPECT_NEAR(note->getPosition().x, home.x, 0.5);
    EXPECT_NEAR(note->getPosition().y, home.y, 0.5);
    EXPECT_FALSE(form->isPaid());
    EXPECT_EQ(coins(), kCoinsBefore);
}

TEST_F(CheckoutTest, TheIdleHintSlidesFromAPieceToItsCompartment) {
    open();
    advance(CheckOutForm::kWalkTime + CheckOutForm::kMoneyDelay + CheckOutForm::kPieceAppear + 0.05);
    EXPECT_FALSE(fingerShown());
    advance(kitchen::kGuideDelay + 0.05);
    EXPECT_TRUE(fingerShown());
}

TEST_F(CheckoutTest, TheBackKeyDoesNothingAtTheCounter) {
    open();
    advance(kMoneyReady);
    back();
    advance(0.6);
    EXPECT_EQ(goBacks, 0);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_ALERT_DIALOG), nullptr);
    EXPECT_EQ(day->getCurrentNode(), form);
}

TEST_F(CheckoutTest, TheChosenWallAndFloorAreDrawnAndFollowTheShop) {
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_DECORATE_FLOOR_ID, 83);
    open();
    auto tileOf = [](RepeatSprite* s) { return s && s->getTexture() ? s->getTexture()->getPath() : std::string(); };
    EXPECT_NE(tileOf(form->getWall()).find(HallForm::decorationPicture(101)), std::string::npos);
    EXPECT_NE(tileOf(form->getFloor()).find(HallForm::decorationPicture(83)), std::string::npos);
    EXPECT_FLOAT_EQ(form->getWall()->getContentSize().width, form->getWindowSize().width);
    // The shop's choice reaches the counter at once.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_DECORATE_WALL_ID, 102);
    NotificationCenter::getInstance()->postNotification(notify::kRefreshDecoration);
    EXPECT_NE(tileOf(form->getWall()).find(HallForm::decorationPicture(102)), std::string::npos);
    EXPECT_FLOAT_EQ(form->getWall()->getContentSize().width, form->getWindowSize().width);
}

// ---------------------------------------------------------------- bad input

// A customer that cannot walk or pay: one log line, the money is set out
// and the order is paid all the same.
struct Walker {
    const char* what;
    int roleId;         // 0: no current customer
    const char* actions;  // the action table in place of the game's, or null
    int expectedPrice;  // with 9 stars, or 0 stars without a customer
};

class CheckoutWalkers : public CheckoutTest, public ::testing::WithParamInterface<Walker> {};

TEST_P(CheckoutWalkers, TheOrderIsPaidAllTheSame) {
    const Walker& c = GetParam();
    roleId = c.roleId;
    if (c.actions) {
        rapidjson::Document doc;
        doc.Parse(c.actions);
        RoleActionList::getInstance()->initItemList(&doc);
    }
    services_test::LogCapture log;
    open();
    advance(kMoneyReady);
    size_t lines = 0;
    for (const auto& line : log.all()) lines += line.tag == "checkout" && line.level >= LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(lines, 1u) << c.what;
    ASSERT_GE(form->getPieces().size(), 4u) << c.what;
    if (form->getCustomer()) {
        EXPECT_NEAR(form->getCustomer()->getPositionX(),
                    ui::Helper::seekNodeByName(form->getRoot(), "Img_Dot1")->getPositionX(), 0.5)
            << c.what;
    }
    storeAll();
    EXPECT_EQ(coins(), kCoinsBefore + c.expectedPrice) << c.what;
    waitForTicket();
    EXPECT_TRUE(form->getTicket()->isVisible()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Roles, CheckoutWalkers,
                         ::testing::Values(Walker{"no walk or pay rows", 1,
                                                  R"([{"ID": 1, "ActionName": "idle", "ActionID": 0},
                                                      {"ID": 1, "ActionName": "nod", "ActionID": 1}])",
                                                  55},
                                           Walker{"clips the skeleton lacks", 1,
                                                  R"([{"ID": 1, "ActionName": "idle", "ActionID": 0},
                                                      {"ID": 1, "ActionName": "moonwalk", "ActionID": 12},
                                                      {"ID": 1, "ActionName": "curtsey", "ActionID": 6}])",
                                                  55},
                                           // No stars without a customer: 37 x 0.8.
                                           Walker{"no customer", 0, nullptr, 29}));

// A level table with a missing row: the result popup still ends the order
// once, and the coins are counted once.
class CheckoutBadLevels : public CheckoutTest {
protected:
    void SetUp() override {
        config.write("config/Level.json", R"([{"ID": 1, "Note": "one", "LvUpExp": 10}])");
        CheckoutTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({config.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        freshGameState();
    }
    services_test::TempDir config;
};

TEST_F(CheckoutBadLevels, AMissingLevelRowStillEndsTheOrderOnce) {
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_STAR_TOTAL, 40);
    services_test::LogCapture log;
    open();
    payAndOpenResult();
    CongratulationStarForm* result = resultPopup();
    ASSERT_NE(result, nullptr);
    advance(0.3);
    tap(ui::Helper::seekWidgetByName(result, "Btn_Confirm"));
    advance(0.6);
    EXPECT_GE(log.count(LogLevel::Error, "no row"), 1u);
    if (auto* up = UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP)) {
        advance(0.3);
        tap(ui::Helper::seekWidgetByName(up, "Btn_Confirm"));
        advance(0.6);
    }
    EXPECT_EQ(finishedJobs, 1);
    EXPECT_EQ(coins(), kCoinsBefore + 55);
}

// A checkout layout that cannot be read: one log line, the order is paid at
// once and Next still leads through the result popup to the end of the job.
class CheckoutWithoutLayout : public CheckoutTest {
protected:
    void SetUp() override {
        files.write("ui/UI_Checkout.layout.json", "{ not a layout");
        CheckoutTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({files.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    }
    services_test::TempDir files;
};

TEST_F(CheckoutWithoutLayout, TheOrderIsPaidAndEndsAllTheSame) {
    services_test::LogCapture log;
    open();
    EXPECT_EQ(form->getRoot(), nullptr);
    EXPECT_GE(log.count(LogLevel::Error, "UI_Checkout"), 1u);
    EXPECT_TRUE(form->isPaid());
    EXPECT_EQ(coins(), kCoinsBefore + 55);
    advance(CheckOutForm::kNextDelay + 0.05);
    ASSERT_TRUE(nextShown());
    tap(nextButton());
    advance(0.6);
    ASSERT_NE(resultPopup(), nullptr);
    advance(0.3);
    tap(ui::Helper::seekWidgetByName(resultPopup(), "Btn_Confirm"));
    advance(0.6);
    EXPECT_EQ(finishedJobs, 1);
    EXPECT_EQ(coins(), kCoinsBefore + 55);
}

// One order served from the first bite to the hall: eating scores it, the
// star marking leads to the counter, the customer pays the price of that
// score, and the job ends once.
class ServedOrder : public CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        beforeOpen = [this, prepare = beforeOpen] {
            prepare();
            Player::getInstance()->setFermentResult(2);
            Player::getInstance()->setBakeResult(3);  // burnt: one star less
            customer->model = 3;                      // ham, mushroom, basil, tomato sauce
        };
    }
};

TEST_F(ServedOrder, FromEatingThroughTheStarsToTheCounterAndTheHall) {
    const int starsBefore = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0);
    auto* eating = openStep<EatPizzaForm>(EatPizzaForm::kWindowId);
    ASSERT_NE(eating, nullptr);
    for (int i = 0; i < 4; ++i) drag(centreOf(eating->getSlices()[i]), centreOf(eating->getCollision()));
    advance(1.6);
    ASSERT_TRUE(eating->isScored());
    EXPECT_EQ(customer->stars, 9);
    tap(nextButton());
    advance(0.75);
    auto* marking = dynamic_cast<MarkStarsForm*>(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING));
    ASSERT_NE(marking, nullptr);
    advance(1.5);
    tap(ui::Helper::seekWidgetByName(marking, "Btn_Next"));
    // The popup closes, the checkout follows 0.5 s later behind its loading bar.
    advance(0.4 + EatPizzaForm::kCheckoutDelay + GameScene::kLoadingSeconds + 0.1);
    form = dynamic_cast<CheckOutForm*>(day->getCurrentNode());
    ASSERT_NE(form, nullptr) << "window " << day->getCurrentForm();
    EXPECT_EQ(form->getPrice(), order::priceOf(Player::getInstance()->selFoods(), 9));
    payAndOpenResult();
    advance(0.3);
    tap(ui::Helper::seekWidgetByName(resultPopup(), "Btn_Confirm"));
    advance(0.6);
    if (auto* up = UIManager::getInstance()->findForm(WINDOW_ID_LEVEL_UP)) {
        advance(0.3);
        tap(ui::Helper::seekWidgetByName(up, "Btn_Confirm"));
        advance(0.6);
    }
    EXPECT_EQ(finishedJobs, 1);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
    EXPECT_EQ(coins(), kCoinsBefore + 55);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0), starsBefore + 9);
}

// ---------------------------------------------------------------- pictures

// Screenshots when PIZZERIA_SHOTS names a folder: the customer walking up,
// the money on the counter, the drawer half filled, the ticket printed and
// the result popup, at 960 x 640, 1136 x 640 and 1024 x 768.
class CheckoutShots : public CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        const char* dir = std::getenv("PIZZERIA_SHOTS");
        if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
        folder = std::string(dir) + "/";
    }
    std::string folder;
};

TEST_F(CheckoutShots, EveryStageAtEveryWindowSize) {
    for (const shots_test::Window& w : shots_test::kWindows) {
        shots_test::useWindow(director, w);
        open();
        const std::string base = folder + "63_checkout_" + w.name;
        auto shoot = [&](const char* stage) {
            EXPECT_TRUE(desktop::writeScreenshot(base + "_" + stage + ".png", w.w, w.h)) << stage;
        };
        advance(2.5);
        shoot("walk");
        advance(kMoneyReady - 2.5 + 1.0);
        shoot("money");
        const auto& pieces = form->getPieces();
        for (size_t i = pieces.size() - 1; i > 0; --i) {
            store(pieces[i]);
            advance(CheckOutForm::kStoreTime + 0.05);
        }
        // The first note held up over the counter.
        const Vec2 held = centreOf(pieces.front());
        down(held);
        move(held + Vec2(30, 40));
        shoot("drawer");
        up(held + Vec2(30, 40));
        advance(0.3);
        store(pieces.front());
        advance(CheckOutForm::kStoreTime + 0.05);
        EXPECT_TRUE(form->isPaid()) << w.name;
        waitForTicket();
        shoot("ticket");
        handTicket();
        advance(CheckOutForm::kNextDelay + 0.05);
        shoot("next");
        tap(nextButton());
        advance(0.9);
        shoot("result");
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
}

}  // namespace
