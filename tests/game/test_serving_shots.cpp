// Screenshots of serving when PIZZERIA_SHOTS names a folder, at 960 x 640,
// 1136 x 640 and 1024 x 768 (a 960 x 720 design): eating (as it opens, a
// slice on its way to the customer, all eaten) and the star marking popup
// (as the stars land, all of them in).
#include <cstdlib>
#include <string>

#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Kitchen/EatPizzaForm.h"
#include "Kitchen/MarkStarsForm.h"
#include "Role/RoleArmature.h"
#include "hosts/desktop/Screenshot.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"
#include "test_shot_windows.h"

using namespace stage;

namespace {

using shots_test::kWindows;
using shots_test::Window;

// Plays each screen once per window shape and stops the clock at chosen moments to write a
// picture. Every round gives the director its window first, then builds the screen, drives it by
// touches or time, clears the current customer and calls restart() for an empty scene. The current
// customer lives in the Player singleton, so it would otherwise carry over into the next round or
// the next test.
class ServingShots : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        // The base set-up comes before the skip because GoogleTest still runs TearDown() for a
        // skipped test.
        KitchenTest::SetUp();
        const char* dir = std::getenv("PIZZERIA_SHOTS");
        if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
        folder = std::string(dir) + "/";
    }
    void TearDown() override {
        Player::getInstance()->setCurrentRole(nullptr);
        KitchenTest::TearDown();
    }
    void restart() {
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    std::string folder;
};

TEST_F(ServingShots, Eating) {
    RefPtr<RoleArmature> customer;
    // customer is declared outside the hook and captured by reference, so the RefPtr still holds
    // the customer after the hook returns.
    beforeOpen = [&customer] {
        Player::getInstance()->setFermentResult(2);
        customer = kitchen_test::bakedSampleOrderFor(3);
        customer->model = 3;
    };
    for (const Window& w : kWindows) {
        shots_test::useWindow(director, w);
        EatPizzaForm* form = openStep<EatPizzaForm>(EatPizzaForm::kWindowId);
        ASSERT_NE(form, nullptr);
        advance(0.6);
        const std::string base = folder + "eating_" + w.name;
        // Pictures take the frame size, not the design size: the last shape is written at 1024 x
        // 768 although it is laid out at 960 x 720.
        EXPECT_TRUE(desktop::writeScreenshot(base + "_open.png", w.w, w.h));
        ASSERT_EQ(form->getSlices().size(), 4u);
        drag(centreOf(form->getSlices()[0]), centreOf(form->getCollision()));
        const Vec2 from = centreOf(form->getSlices()[2]), to = centreOf(form->getCollision());
        down(from);
        // Five moves of 0.07 carry slice 2 to 0.35 of the way. The finger stays down until after
        // the picture, so the slice is caught in mid-drag.
        for (int i = 1; i <= 5; ++i) move(from + (to - from) * (0.07f * static_cast<float>(i)));
        EXPECT_TRUE(desktop::writeScreenshot(base + "_drag.png", w.w, w.h));
        move(to);
        up(to);
        // Slices 0 and 2 are already delivered; 1 and 3 complete the four.
        for (int i : {1, 3}) drag(centreOf(form->getSlices()[i]), centreOf(form->getCollision()));
        advance(1.8);
        EXPECT_TRUE(desktop::writeScreenshot(base + "_eaten.png", w.w, w.h));
        Player::getInstance()->setCurrentRole(nullptr);
        restart();
    }
}

TEST_F(ServingShots, StarMarking) {
    for (const Window& w : kWindows) {
        shots_test::useWindow(director, w);
        day = runDayScene();
        ASSERT_NE(day, nullptr);
        advance(0.5);
        RefPtr<RoleArmature> customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(2), 1.0f);
        customer->stars = 9;
        Player::getInstance()->setCurrentRole(customer);
        MarkStarsForm* popup = MarkStarsForm::create();
        popup->show();
        // The first picture is taken 2.5 s after show() and the second at 5.5 s, so changing this
        // wait moves both.
        advance(0.4 + 2.1);
        const std::string base = folder + "star_marking_" + w.name;
        EXPECT_TRUE(desktop::writeScreenshot(base + "_landing.png", w.w, w.h));
        advance(3.0);
        EXPECT_TRUE(desktop::writeScreenshot(base + "_all.png", w.w, w.h));
        Player::getInstance()->setCurrentRole(nullptr);
        restart();
    }
}

}  // namespace
