// Screenshots of fetching and pouring when PIZZERIA_SHOTS names a folder: as
// each opens, in its middle and at its end, at 960 x 640, 1136 x 640 and
// 1024 x 768 (a 960 x 720 design).
#include <cstdlib>
#include <functional>

#include "Entity/FoodMaterials.h"
#include "GUI/Item/ItemWidget.h"
#include "GameLayout.h"
#include "Kitchen/AddBaseMetrialForm.h"
#include "Kitchen/GetMetrialForm.h"
#include "hosts/desktop/Screenshot.h"
#include "stage/app/GLView.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/ImageView.h"
#include "test_kitchen_steps_support.h"
#include "test_shot_windows.h"

using namespace stage;
using stage::ui::Widget;

namespace {

using shots_test::kWindows;
using shots_test::Window;

// Opens a making step at each window size in turn and writes three pictures of it. SetUp reads the
// folder from the environment, and the skip there keeps the test bodies from running without one.
// shoot opens the form, takes the first picture, runs the middle callback, then the end callback,
// and replaces the scene before the next size. The callbacks play the step through takeEach for
// fetching and pour for pouring, so what a picture shows depends on the waits inside them.
class FetchShots : public steps_test::StepTest {
protected:
    void SetUp() override {
        StepTest::SetUp();
        const char* dir = std::getenv("PIZZERIA_SHOTS");
        if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
        folder = std::string(dir) + "/";
    }
    void useWindow(const Window& w) { shots_test::useWindow(director, w); }
    template <class T>
    void shoot(const char* name, int id, std::function<void(T*)> middle, std::function<void(T*)> end, int recipe = 2) {
        for (const Window& w : kWindows) {
            useWindow(w);
            T* form = openStep<T>(id, recipe);
            // The failed check leaves shoot at once, so the remaining sizes are not pictured
            // either.
            ASSERT_NE(form, nullptr) << name;
            advance(1.6);
            const std::string base = folder + name + "_" + w.name;
            EXPECT_TRUE(desktop::writeScreenshot(base + "_open.png", w.w, w.h));
            middle(form);
            EXPECT_TRUE(desktop::writeScreenshot(base + "_middle.png", w.w, w.h));
            end(form);
            advance(0.4);
            EXPECT_TRUE(desktop::writeScreenshot(base + "_end.png", w.w, w.h));
            // Without a fresh director and scene the next size would open its form over the one
            // just played.
            director->reset();
            scene = Scene::create();
            director->runWithScene(scene);
        }
    }
    void takeEach(GetMetrialForm* form, std::initializer_list<int> ids) {
        // Each id is looked up afresh and tapped once, so {10, 10} gives two taps. An id that is
        // not on the shelf is passed over silently.
        for (int id : ids)
            for (Widget* item : form->getShelfItems())
                if (item->getUserInt() == id) {
                    tap(GetMetrialForm::iconOf(item));
                    advance(0.6);
                    break;
                }
    }
    void pour(AddBaseMetrialForm* form) {
        ItemWidget* item = form->getCurrentItem();
        // With no item left this does nothing, so asking for too many pours is harmless.
        if (!item) return;
        Widget* image = item->getLayoutImage();
        down(centreOf(image));
        move(world(item->getTargetWidget()));
        advance(1.0);
        tapAt(centreOf(image));
        advance(3.0);
    }

    std::string folder;
};

TEST_F(FetchShots, FetchTheIngredients) {
    shoot<GetMetrialForm>(
        "fetch", WINDOW_ID_GET_METRIAL, [this](GetMetrialForm* f) { takeEach(f, {2}); },
        [this](GetMetrialForm* f) {
            takeEach(f, {1});
            advance(2.5);
            takeEach(f, {10, 10});
            advance(2.5);
            takeEach(f, {20});
        });
}

// Recipe 1's herb shelf (tomato, basil, tomato sauce): the three herb jars,
// then the sauce bottles.
TEST_F(FetchShots, TheHerbShelf) {
    auto upTo = [this](GetMetrialForm* f, int type) {
        // At most six rounds, so a form whose type stops advancing cannot hang the run.
        for (int guard = 0; guard < 6 && f->getCurrentType() < type; ++guard) {
            std::vector<int> ids;
            // The ids are copied first because the taps below may change the list being read.
            for (const FoodMaterials* m : f->getNeededMaterials()) ids.push_back(m->ID);
            for (int id : ids) takeEach(f, {id});
            advance(2.5);
        }
    };
    shoot<GetMetrialForm>(
        "fetch_herbs", WINDOW_ID_GET_METRIAL, [upTo](GetMetrialForm* f) { upTo(f, 5); },
        [upTo](GetMetrialForm* f) { upTo(f, 6); }, 1);
}

TEST_F(FetchShots, PourTheBase) {
    shoot<AddBaseMetrialForm>(
        "pour", WINDOW_ID_ADD_BASE_METRIAL,
        [this](AddBaseMetrialForm* f) {
            for (int i = 0; i < 4; ++i) pour(f);
            // The fifth on the bowl, pouring.
            ItemWidget* item = f->getCurrentItem();
            // Written out instead of calling pour, whose 3 s wait after the tap would run past the
            // moment wanted here.
            down(centreOf(item->getLayoutImage()));
            move(world(item->getTargetWidget()));
            advance(1.0);
            tapAt(centreOf(item->getLayoutImage()));
            advance(1.3);
        },
        [this](AddBaseMetrialForm* f) {
            // Lets the fifth finish: 1.3 + 1.5 s after its tap. Four before, this one and four
            // more make the nine.
            advance(1.5);
            for (int i = 0; i < 4; ++i) pour(f);
        });
}

}  // namespace
