// Screenshots of serving when PIZZERIA_SHOTS names a folder: the star
// marking popup at 960 x 640, 1136 x 640 and 1024 x 768 (a 960 x 720
// design), as the stars land and with all of them in.
#include <cstdlib>
#include <string>

#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Kitchen/MarkStarsForm.h"
#include "Role/RoleArmature.h"
#include "hosts/desktop/Screenshot.h"
#include "test_kitchen_support.h"
#include "test_shot_windows.h"

using namespace stage;

namespace {

using shots_test::kWindows;
using shots_test::Window;

class ServingShots : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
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
