// Eating in the shop (window 61) on the real layout: the four slices dragged
// to the customer, eaten during the drag, the order scored once 1.5 s after
// the fourth bite, the reaction and voices by role and score, and Next on
// to the star marking popup and the checkout.
#include <string>
#include <vector>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/RoleList.h"
#include "GUI/UIManager.h"
#include "Kitchen/EatPizzaForm.h"
#include "Kitchen/MarkStarsForm.h"
#include "Kitchen/OrderScore.h"
#include "Role/RoleArmature.h"
#include "stage/ui/Helper.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"

using namespace stage;
using stage::ui::Widget;

namespace {

// Plays the eating step from the first slice to the checkout or the hall, for different orders,
// results and customers. The fixture's fields are the inputs: they must be set before open(),
// since the beforeOpen hook passes them to Player and creates the customer as the step opens.
// Feeding drags slices onto the customer's collision widget; the fourth bite starts the wait after
// which the order is scored, the customer and the saved total get their stars, and Next appears.
// Time moves only through explicit steps, so the sums given to advance() must outlast the waits
// they cover.
constexpr int kRecipe = 3;  // ham, mushroom, basil, tomato sauce: all in the sample order

class EatingTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        standInFor({WINDOW_ID_CHECKOUT});
        beforeOpen = [this] {
            kitchen_test::chooseOrder(chosen);
            Player::getInstance()->setFermentResult(ferment);
            Player::getInstance()->setBakeResult(bake);
            if (roleId <= 0) return;  // no customer to serve
            customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(roleId), 1.0f);
            // The order is scored against the recipe in model, so the test that works out its own
            // expected score looks up the same kRecipe.
            customer->model = kRecipe;
            Player::getInstance()->setCurrentRole(customer.get());
        };
    }
    void TearDown() override {
        // Takes the customer away from Player first, so the base teardown runs without a current
        // role.
        Player::getInstance()->setCurrentRole(nullptr);
        KitchenTest::TearDown();
    }
    // Returns nothing because ASSERT macros work only in void functions; the opened form is left
    // in the form field for the tests.
    void open() {
        form = openStep<EatPizzaForm>(EatPizzaForm::kWindowId);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->getSlices().size(), 4u);
        ASSERT_EQ(form->getPictures().size(), 4u);
        if (roleId > 0) {
            ASSERT_NE(form->getCustomer(), nullptr);
        }
    }
    Vec2 mouth() const { return centreOf(form->getCollision()); }
    void feed(int i) { drag(centreOf(form->getSlices()[i]), mouth()); }
    void feedAll() {
        // Scoring has to depend on how many slices are eaten, not on which one goes last.
        for (int i : {2, 0, 3, 1}) feed(i);  // any order
    }
    static int totalStars() { return SaveManage::getInstance()->getIntSave(SAVE_ID_INT_STAR_TOTAL, 0); }
    // Voices of the customers (sound/voice/...) asked for so far.
    static std::vector<std::string> voices() {
        std::vector<std::string> found;
        for (const AudioCall& call : audio()->callsOf("playEffect"))
            if (call.file.find("sound/voice/") != std::string::npos) found.push_back(call.file);
        return found;
    }
    static bool voiced(int id) { return played(id) > 0; }
    // Each reaction has two recordings with neighbouring ids and either may play, so one of the
    // pair is enough.
    static bool voicedPair(int first) { return voiced(first) || voiced(first + 1); }

    // The defaults make a perfect order: with fermentation 2 and baking 2 the sample ingredients
    // score 10.
    std::vector<int> chosen = kitchen_test::kSampleOrder;
    int ferment = 2, bake = 2, roleId = 1;
    RefPtr<RoleArmature> customer;
    EatPizzaForm* form = nullptr;
};

TEST_F(EatingTest, FourSlicesEatenScoreTheOrderOnceAndLeadToTheStarsAndTheCheckout) {
    open();
    // The saved total may already hold stars, so the tests compare the change and not the total
    // itself.
    const int before = totalStars();
    for (int i = 0; i < 4; ++i) {
        Widget* slice = form->getSlices()[i];
        feed(i);
        EXPECT_EQ(slice->getUserInt(), EatPizzaForm::kEaten) << i;
        EXPECT_FALSE(slice->isVisible());
        EXPECT_FALSE(slice->isTouchEnabled());
        EXPECT_EQ(played(EatPizzaForm::kEatSound), i + 1);
        EXPECT_TRUE(voicedPair(754)) << "role 1 bites with 754 or 755";
    }
    // 0.6 s is past the half second after which an uneaten slice can be touched again, yet short
    // of the 1.5 s before scoring. The next 1.0 s brings the sum to 1.6.
    advance(0.6);
    EXPECT_FALSE(form->getSlices()[0]->isTouchEnabled()) << "lifting the finger after the bite changes nothing";
    EXPECT_FALSE(form->isScored());
    advance(1.0);
    ASSERT_TRUE(form->isScored());
    const int expected = order::scoreOf(ItemList::getInstance()->getModelByID(kRecipe),
                                        Player::getInstance()->selFoods(), ferment, bake);
    // The expected score comes from the same scoreOf function, so it is also pinned to 10;
    // otherwise a change in the scoring rules would pass unnoticed.
    EXPECT_EQ(expected, 10);
    EXPECT_EQ(customer->stars, expected);
    EXPECT_EQ(totalStars(), before + expected);
    EXPECT_TRUE(voicedPair(762)) << "pleased";
    EXPECT_TRUE(nextShown());

    tap(ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
    advance(0.5 + 0.25);
    auto* stars = dynamic_cast<MarkStarsForm*>(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING));
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(nextShown());
    EXPECT_GE(played(EatPizzaForm::kStarsSound), 1);
    EXPECT_TRUE(voiced(768)) << "the tier voice of 10 stars";
    advance(0.4 + 1.1);
    tap(ui::Helper::seekWidgetByName(stars, "Btn_Next"));
    advance(0.4);
    EXPECT_NE(day->getCurrentForm(), WINDOW_ID_CHECKOUT) << "the checkout waits 0.5 s after the close";
    // Together with the 0.4 s above this makes 0.6 s since the tap, past the 0.5 s wait, and then
    // the loading time with a small margin.
    advance(0.2 + GameScene::kLoadingSeconds + 0.05);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_CHECKOUT);
    EXPECT_EQ(customer->stars, expected);
    EXPECT_EQ(totalStars(), before + expected) << "the stars are added once";
}

TEST_F(EatingTest, ReactionAndTierVoiceByScore) {
    struct Case {
        std::vector<int> chosen;
        int ferment, bake, score;
        bool pleased;
        int tierVoice;
    };
    // The rows sit on the limits: the customer is pleased at 5 but not at 4, and the tier voice
    // changes between 4 and 5 and between 7 and 8. The last two rows differ only in fermentation,
    // which costs one point.
    const Case cases[] = {
        {kitchen_test::kSampleOrder, 2, 2, 10, true, 768},
        {{10, 3}, 2, 2, 8, true, 768},
        {{10}, 2, 2, 7, true, 767},
        {{}, 2, 3, 5, true, 767},
        {{}, 1, 3, 4, false, 766},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        chosen = c.chosen;
        ferment = c.ferment;
        bake = c.bake;
        open();
        // Forgets the sounds of opening and of the previous row, so that the voice checks see this
        // row's reaction alone.
        audio()->clearCalls();
        feedAll();
        advance(1.6);
        EXPECT_EQ(customer->stars, c.score);
        EXPECT_EQ(voicedPair(762), c.pleased);
        EXPECT_EQ(voicedPair(764), !c.pleased);
        tap(ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
        advance(0.8);
        EXPECT_TRUE(voiced(c.tierVoice));
        // Drops the scene of this row and starts an empty one, since the next row opens the whole
        // step again.
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
}

TEST_F(EatingTest, ASliceLetGoOutsideTheCustomerGoesHomeAndRestsHalfASecond) {
    open();
    Widget* slice = form->getSlices()[1];
    const Vec2 home = slice->getPosition();
    drag(centreOf(slice), Vec2(90, 330));  // away from the customer
    EXPECT_EQ(slice->getUserInt(), EatPizzaForm::kOnCounter);
    EXPECT_FALSE(slice->isTouchEnabled());
    // The glide home is over by 0.25 s while the slice is still locked; 0.3 s more makes 0.55 and
    // passes the half second.
    advance(0.25);
    EXPECT_NEAR(slice->getPosition().x, home.x, 0.5f);
    EXPECT_NEAR(slice->getPosition().y, home.y, 0.5f);
    EXPECT_FALSE(slice->isTouchEnabled());
    advance(0.3);
    EXPECT_TRUE(slice->isTouchEnabled());
    EXPECT_EQ(form->eatenCount(), 0);
}

TEST_F(EatingTest, ACustomerWithoutVoicesEatsAndReactsSilently) {
    // Only the voice files are missing for this role: the bite sound still plays four times and
    // the order is still scored.
    roleId = 5;  // not one of the four eat-in voices
    open();
    audio()->clearCalls();
    feedAll();
    advance(1.6);
    EXPECT_TRUE(form->isScored());
    EXPECT_EQ(played(EatPizzaForm::kEatSound), 4);
    EXPECT_TRUE(voices().empty());
}

TEST_F(EatingTest, TheIdleHintPointsFromTheFirstSliceLeftToTheCustomer) {
    open();
    // Each 2.1 s step outlasts the hint's idle wait. A bite hides the finger and starts the wait
    // anew, until no slice is left.
    advance(2.1);
    EXPECT_TRUE(fingerShown());
    feed(0);
    EXPECT_FALSE(fingerShown());
    advance(2.1);
    EXPECT_TRUE(fingerShown()) << "armed again after the bite";
    feed(1);
    feed(2);
    feed(3);
    advance(2.1);
    EXPECT_FALSE(fingerShown()) << "nothing left to point at";
}

TEST_F(EatingTest, ACustomerGoneBeforeTheCheckoutLeadsBackToTheHall) {
    open();
    feedAll();
    advance(1.6);
    tap(ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
    advance(0.8 + 0.4 + 1.1);
    auto* stars = UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING);
    ASSERT_NE(stars, nullptr);
    // The role goes while the stars popup is open, after scoring, so only the step to the checkout
    // finds nobody. The fixture's own reference keeps the customer object alive.
    Player::getInstance()->setCurrentRole(nullptr);
    LogCapture log;
    tap(ui::Helper::seekWidgetByName(stars, "Btn_Next"));
    advance(0.4 + 0.6 + GameScene::kLoadingSeconds + 0.05);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
    EXPECT_EQ(log.count(LogLevel::Warning, "no customer"), 1u);
}

TEST_F(EatingTest, WithoutACustomerTheSlicesStillGoAndTheOrderEndsInTheHall) {
    roleId = 0;
    // Capturing starts before open() because the warning is logged while the step opens.
    LogCapture log;
    open();
    EXPECT_EQ(form->getCustomer(), nullptr);
    EXPECT_GE(log.count(LogLevel::Warning, "no current customer"), 1u);
    const int before = totalStars();
    feedAll();
    advance(1.6);
    EXPECT_TRUE(form->isScored());
    EXPECT_EQ(totalStars(), before) << "nobody to give stars";
    tap(ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next"));
    advance(0.8 + 0.4 + 1.1);
    Form* stars = UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING);
    ASSERT_NE(stars, nullptr);
    tap(ui::Helper::seekWidgetByName(stars, "Btn_Next"));
    advance(0.4 + 0.6 + GameScene::kLoadingSeconds + 0.05);
    EXPECT_EQ(day->getCurrentForm(), WINDOW_ID_HALL);
}

}  // namespace
