// Screenshots of the delivery game when PIZZERIA_SHOTS names a folder: the
// countdown, the road full of traffic, a hit, the pause panel and the
// parking, at 960 x 640, 1136 x 640 and 1024 x 768 (a 960 x 720 design).
#include <cstdlib>

#include "hosts/desktop/Screenshot.h"
#include "test_express_support.h"
#include "test_shot_windows.h"

using namespace stage;

namespace {

using shots_test::kWindows;
using shots_test::Window;

class ExpressShots : public express_test::ExpressTest {
protected:
    void SetUp() override {
        ExpressTest::SetUp();
        const char* dir = std::getenv("PIZZERIA_SHOTS");
        if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
        folder = std::string(dir) + "/";
    }
    void shot(const Window& w, const std::string& what) {
        EXPECT_TRUE(desktop::writeScreenshot(folder + "66_express_" + what + "_" + w.name + ".png", w.w, w.h)) << what;
    }
    std::string folder;
};

TEST_F(ExpressShots, RoadHitPauseAndParking) {
    for (const Window& w : kWindows) {
        shots_test::useWindow(director, w);
        open();
        advance(0.7);
        shot(w, "countdown");
        advance(2.8);
        ASSERT_EQ(form->getState(), ExpressGameForm::STATE_DRIVING);
        form->unschedule(ExpressGameForm::kWaveKey);
        // Traffic on every lane, one car about to touch the van.
        const float x0 = van()->getPositionX();
        addCar(1, 0, x0 + 260, false);
        addCar(2, 2, x0 + 520, false);
        addCar(3, 3, x0 + 140, false);
        addCar(4, 0, x0 + 760, false);
        addCar(2, 1, x0 + 230, false);
        advance(0.25);
        shot(w, "road");
        advance(0.3);
        form->showPauseLayer(nullptr);
        shot(w, "pause");
        tap(widget(form->getPauseLayer(), "Img_Resume"));
        putVan(0);
        form->setProgress(100);
        advance(0.3);
        shot(w, "parking");
        for (int i = 0; i < 60 * 20 && form->getState() != ExpressGameForm::STATE_PARKED; ++i) frames(1);
        ASSERT_EQ(form->getState(), ExpressGameForm::STATE_PARKED);
        advance(1.3);
        shot(w, "parked");
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
}

}  // namespace
