// Screenshots of the making steps when PIZZERIA_SHOTS names a folder: every
// step as it opens, in its middle and at its end, at 960 x 640, 1136 x 640
// and 1024 x 768 (a 960 x 720 design).
#include <cstdlib>
#include <functional>

#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/Item/ItemWidget.h"
#include "GameLayout.h"
#include "Kitchen/AddCutMetrialForm.h"
#include "Kitchen/AddHerbForm.h"
#include "Kitchen/BoundingBoxForm.h"
#include "Kitchen/BrushEggForm.h"
#include "Kitchen/BrushMarkForm.h"
#include "Kitchen/CutMetrialForm.h"
#include "Kitchen/CutPizzaForm.h"
#include "Kitchen/KneadMetrialForm.h"
#include "Kitchen/OvenBakeForm.h"
#include "Kitchen/OvenFermentForm.h"
#include "Kitchen/RollingMetrialForm.h"
#include "Kitchen/StirBaseMetrialForm.h"
#include "Kitchen/StirEggForm.h"
#include "Utils/GTools.h"
#include "hosts/desktop/Screenshot.h"
#include "stage/app/GLView.h"
#include "stage/storage/FileUtils.h"
#include "stage/ui/ImageView.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"
#include "test_shot_windows.h"

using namespace stage;
using stage::ui::Widget;

namespace {

using shots_test::kWindows;
using shots_test::Window;

// One test builds several steps, each at several window sizes, so the fixture swaps in a fresh
// scene itself instead of relying on one SetUp per picture.
class KitchenShots : public kitchen_test::KitchenTest {
protected:
    // The base set-up comes before the skip because GoogleTest still calls TearDown after a
    // skipped SetUp. The skip returns from this function alone, so a derived SetUp must check
    // IsSkipped() itself.
    void SetUp() override {
        KitchenTest::SetUp();
        const char* dir = std::getenv("PIZZERIA_SHOTS");
        if (!dir) GTEST_SKIP() << "set PIZZERIA_SHOTS to a folder to write the pictures";
        // With the slash added here, shoot() only joins names: "/tmp/shots" and "51_mark" give
        // "/tmp/shots/51_mark_<window>_open.png".
        folder = std::string(dir) + "/";
    }
    void useWindow(const Window& w) { shots_test::useWindow(director, w); }
    // Opens the step in each window and shoots it as built, after `middle`
    // and after `end` (each given the open form).
    template <class T>
    void shoot(const char* name, int id, std::function<void(T*)> middle, std::function<void(T*)> end) {
        for (const Window& w : kWindows) {
            useWindow(w);
            T* form = openStep<T>(id);
            // A failed ASSERT returns from shoot() only: the remaining windows are dropped, but
            // the calling test goes on to its next shoot().
            ASSERT_NE(form, nullptr) << name;
            advance(0.6);
            const std::string base = folder + name + "_" + w.name;
            EXPECT_TRUE(desktop::writeScreenshot(base + "_open.png", w.w, w.h));
            // An empty callback also drops its picture. Both callbacks get the same open form, so
            // `end` carries on from the state `middle` left.
            if (middle) {
                middle(form);
                EXPECT_TRUE(desktop::writeScreenshot(base + "_middle.png", w.w, w.h));
            }
            if (end) {
                end(form);
                // Only the end picture gets this extra wait; a `middle` that needs time to settle
                // has to call advance() itself.
                advance(0.4);
                EXPECT_TRUE(desktop::writeScreenshot(base + "_end.png", w.w, w.h));
            }
            // The reset ends this window's scene, so `form` must not be used below it. The empty
            // scene is set up after the last window too, because a test may call shoot() again.
            director->reset();
            scene = Scene::create();
            director->runWithScene(scene);
        }
    }
    // Rubs a mask in rows with the given tool widget (finger offset for its head).
    void rub(EraseMask& mask, Node* tool, Vec2 headOffset, float rowsUpTo, std::function<void()> beforeRow = nullptr) {
        // The tool is gripped at its centre, so headOffset has to be the head's distance from that
        // centre. Taking it off a mask point gives the finger position that puts the head there.
        down(centreOf(tool));
        const float r = mask.radius();
        // Rows lie one radius apart so that neighbouring strokes overlap, and run up to one radius
        // past the wanted part. With height 200, radius 20 and rowsUpTo 0.5, y goes 0, 20, ...
        // 120, which is seven rows. The radius must be above zero or the loop never ends.
        for (float y = 0; y <= mask.height() * rowsUpTo + r; y += r) {
            // The finger is still down here, so the hook may move the held tool elsewhere; the
            // row's first move brings it back to the mask.
            if (beforeRow) beforeRow();
            for (float x = 0; x <= mask.width() + r; x += 25) move(onMask(mask, Vec2(x, y)) - headOffset);
        }
        up(onMask(mask, Vec2(mask.width(), mask.height() * rowsUpTo)) - headOffset);
    }
    std::string folder;
};

TEST_F(KitchenShots, PressTheMark) {
    auto rubTo = [this](float part) {
        // `part` is copied into the returned function, which runs after rubTo() has ended. The
        // call for 1.0 starts again from the first row and passes over the half already rubbed.
        return [this, part](BrushMarkForm* f) { rub(f->getMask(), f->getMould(), Vec2::ZERO, part); };
    };
    shoot<BrushMarkForm>("51_mark", BrushMarkForm::kWindowId, rubTo(0.5f), rubTo(1.0f));
}

TEST_F(KitchenShots, BrushTheEggWash) {
    auto wash = [this](float part) {
        return [this, part](BrushEggForm* f) {
            // Measured before the brush is picked up, and passed both to rub() and to the hook so
            // that they steer the same head.
            const Vec2 offset = centreOf(f->getBrushHead()) - centreOf(f->getBrushWidget());
            rub(f->getBrush().mask(), f->getBrushWidget(), offset, part, [this, f, offset] {
                const Vec2 egg = centreOf(f->getBowlEgg());
                // Before each row the head returns to the egg and swings 3 units to either side,
                // so that successive moves are 6 units apart and none repeats the last position.
                for (int i = 0; i < 30; ++i) move(egg - offset + Vec2(i % 2 ? 3.0f : -3.0f, 0));
            });
        };
    };
    shoot<BrushEggForm>("52_eggwash", BrushEggForm::kWindowId, wash(0.5f), wash(1.0f));
}

TEST_F(KitchenShots, StirTheBase) {
    auto holdMixer = [this](float seconds) {
        return [this, seconds](StirBaseMetrialForm* f) {
            // A locked mixer opens the unlock popup instead of following the finger, so the
            // permission is set and the form refreshed before the grab.
            Permission::getInstance()->unlockItemPermission(
                ItemList::getInstance()->getBoundingBoxById(StirTools::kMixerRecord)->Key);
            f->refresh(nullptr);
            StirTools& t = f->getTools();
            GTools* g = GTools::getInstance();
            Widget* m = t.panel(StirTools::kMixer);
            const Vec2 offset = g->toWorldPoint(t.head(StirTools::kMixer)) - g->toWorldPoint(m);
            down(centreOf(m));
            // The first move of a drag only records the point. This small one uses that up, so the
            // next move really carries the mixer into the bowl.
            move(centreOf(m) + Vec2(0, 0.5f));
            move(g->toWorldPoint(t.bowlArea()) - offset);
            // The held mixer adds 5 to the dough's opacity about every tenth of a second: 2.5 s
            // gives roughly 125 of 255, about half mixed, while 8.5 s goes past the 51 steps
            // needed and into the timeline.
            advance(seconds);
            // Only the long hold lifts the finger; after the short one the middle picture shows
            // the mixer still held in the bowl.
            if (seconds > 6) up(g->toWorldPoint(t.bowlArea()) - offset);
        };
    };
    shoot<StirBaseMetrialForm>("48_stirbase", WINDOW_ID_STIR_BASE_METRIAL, holdMixer(2.5f), holdMixer(8.5f));
}

TEST_F(KitchenShots, KneadAndRoll) {
    auto taps = [this](int n) {
        // Taking the base DoughTapForm lets one function serve both kneading and rolling, since a
        // pointer to either form converts to it.
        return [this, n](DoughTapForm* f) {
            for (int k = 0; k < n; ++k) {
                tap(f->getTapArea());
                // Taps are a second apart, but the last is followed by only 0.35 s so that the
                // picture falls soon after it: three taps wait 1.0, 1.0 and 0.35.
                advance(k + 1 < n ? 1.0 : 0.35);
            }
        };
    };
    shoot<KneadMetrialForm>("49_knead", WINDOW_ID_KNEAD_METRIAL, taps(3), [this](DoughTapForm* f) {
        // Gives the third tap, photographed after 0.35 s, more time before the next one. Two more
        // taps make five in all.
        advance(1.0);
        for (int k = 0; k < 2; ++k) {
            tap(f->getTapArea());
            advance(1.0);
        }
    });
    shoot<RollingMetrialForm>("50_roll", WINDOW_ID_ROLLING_METRIAL, taps(3), [this](DoughTapForm* f) {
        advance(1.0);
        for (int k = 0; k < 2; ++k) {
            tap(f->getTapArea());
            advance(1.0);
        }
    });
}

TEST_F(KitchenShots, StirInTheEgg) {
    // The egg's animation from the fixture when the game has none yet.
    FileUtils::getInstance()->setSearchPaths(
        {std::string(PIZZERIA_SOURCE_DIR) + "/res", std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/kitchen"});
    auto crack = [this](StirEggForm* f) {
        advance(0.5);
        if (!f->getEgg()) return;
        Node* image = f->getEgg()->getParent();
        // Both points are read before the touch, because the dragged node is the egg's parent and
        // its centre moves with the finger.
        const Vec2 from = centreOf(image), to = GTools::getInstance()->toWorldPoint(f->getEgg()->getTargetWidget());
        down(from);
        // Eight equal moves; dividing by 8.0f keeps the fraction, and i = 8 lands exactly on the
        // target.
        for (int i = 1; i <= 8; ++i) move(from + (to - from) * (i / 8.0f));
        up(to);
        advance(1.0);
        tapAt(centreOf(image));
        advance(1.0);
    };
    auto stir = [this](StirEggForm* f) {
        // Polls for at most 6 s (60 times 0.1) until the tools are built. If the whisk is still
        // missing, the function returns and the end picture is taken as things stand.
        for (int i = 0; i < 60 && !f->getTools().isBuilt(); ++i) advance(0.1);
        StirTools& t = f->getTools();
        GTools* g = GTools::getInstance();
        Widget* w = t.panel(StirTools::kWhisk);
        if (!w) return;
        const Vec2 offset = g->toWorldPoint(t.head(StirTools::kWhisk)) - g->toWorldPoint(w);
        down(centreOf(w));
        move(centreOf(w) + Vec2(0, 0.5f));
        // The whisk stirs only while it moves, so x swings 25 units to either side and y steps
        // through 0, 5 and 10.
        for (int i = 0; i < 200; ++i)
            move(g->toWorldPoint(t.bowlArea()) - offset + Vec2(i % 2 ? 25.0f : -25.0f, i % 3 * 5.0f));
    };
    shoot<StirEggForm>("53_stiregg", WINDOW_ID_STIR_EGG, crack, stir);
}

// ---- the second half of the kitchen, on a sample order

class LaterKitchenShots : public KitchenShots {
protected:
    void SetUp() override {
        KitchenShots::SetUp();
        // The base class's skip ends only its own SetUp, so without this check the set-up below
        // would still run.
        if (IsSkipped()) return;
        // The function captures `this`, so the three fields are read when it runs, not here. A
        // test can change them between two shoot() calls.
        beforeOpen = [this] {
            kitchen_test::chooseOrder(kitchen_test::kSampleOrder);
            Player* player = Player::getInstance();
            player->setFermentResult(2);
            player->setBakeResult(bakeResult);
            if (toppings) {
                kitchen_test::placeRing(1, 1, 6, 100);
                kitchen_test::placeRing(3, 10, 4, 45);
            }
            if (herb) player->addItemData(5, 17, Vec2(180, 180));
        };
    }
    int bakeResult = 0;
    bool toppings = false;
    bool herb = false;
};

TEST_F(LaterKitchenShots, TheOvens) {
    auto load = [this](OvenForm* f) {
        Node* root = f->getRoot();
        tap(ui::Helper::seekNodeByName(root, "Img_Part3"));
        drag(centreOf(ui::Helper::seekNodeByName(root, "Panel_Dish")),
             centreOf(ui::Helper::seekNodeByName(root, "Panel_OvenDish")));
        tap(ui::Helper::seekNodeByName(root, "Img_Part4"));
        tap(ui::Helper::seekNodeByName(root, "Img_Btn1"));
        advance(0.4);
    };
    shoot<OvenFermentForm>("54_ferment", OvenFermentForm::kWindowId, load, nullptr);
    // Set between the two calls, so the dough is bare for fermenting and topped for baking.
    toppings = true;
    shoot<OvenBakeForm>("55_bake", OvenBakeForm::kWindowId, nullptr, nullptr);
}

TEST_F(LaterKitchenShots, SliceThePizza) {
    toppings = herb = true;
    bakeResult = 2;
    auto cut = [this](CutPizzaForm* f) {
        drag(centreOf(f->getKnife()), centreOf(ui::Helper::seekNodeByName(f->getRoot(), "Panel_DeskCollision")));
        // The knife takes nothing while a cut runs and the desk makes its quarter turn. Both are
        // over after about 2.1 s, so the next cut counts.
        advance(2.2);
    };
    // The same cut serves twice: the middle picture shows the first, the end picture the second
    // across it.
    shoot<CutPizzaForm>("59_slice", CutPizzaForm::kWindowId, cut, cut);
}

TEST_F(LaterKitchenShots, BoxThePizza) {
    toppings = herb = true;
    bakeResult = 2;
    auto swipe = [this](Node* part, int tag) {
        // The tag picks the direction of a 40 unit swipe: 1 right, 2 up, 3 left, anything else
        // down.
        const Vec2 by = tag == 1 ? Vec2(40, 0) : tag == 2 ? Vec2(0, 40) : tag == 3 ? Vec2(-40, 0) : Vec2(0, -40);
        drag(centreOf(part), centreOf(part) + by, 4);
    };
    // Two flaps shut, a blue box chosen; then the rest of the flaps, the lid and two straps.
    auto middle = [this, swipe](BoundingBoxForm* f) {
        swipe(f->getFlap(1), 1);
        swipe(f->getFlap(4), 4);
        tap(ui::Helper::seekWidgetByName(f->getOptionWidget(2), "Img_Icon"));
        advance(0.2);
    };
    auto end = [this, swipe](BoundingBoxForm* f) {
        swipe(f->getFlap(2), 2);
        swipe(f->getFlap(3), 3);
        advance(1.7);
        // Flaps and straps count from 1 and their number doubles as the swipe direction, whereas
        // the tapes below count from 0.
        for (int i = 1; i <= 4; ++i) swipe(f->getStrap(i), i);
        advance(0.7);
        for (int i = 0; i < 4; ++i) {
            const Vec2 at = centreOf(f->getTape(i));
            down(at);
            move(at + Vec2(15, 15));
        }
        advance(0.7);
        tap(ui::Helper::seekWidgetByName(f->getOptionWidget(32), "Img_Icon"));
    };
    shoot<BoundingBoxForm>("60_box", BoundingBoxForm::kWindowId, middle, end);
}

TEST_F(LaterKitchenShots, CutTheIngredients) {
    auto board = [this](CutMetrialForm* f) {
        drag(centreOf(f->getIngredient()), centreOf(ui::Helper::seekNodeByName(f->getRoot(), "Panel_Desk")));
        tap(f->getTapArea());
        advance(0.5);
        drag(centreOf(f->getKnife()), centreOf(f->getBoard()));
        advance(1.3);
    };
    shoot<CutMetrialForm>("56_cut", CutMetrialForm::kWindowId, board, nullptr);
}

TEST_F(LaterKitchenShots, SauceCheeseAndToppingsAndTheHerb) {
    auto place = [this](AddCutMetrialForm* f) {
        ItemWidget* cheese = f->getCheeseItem();
        // Returning early does not cancel the middle picture; it is then taken without cheese or
        // pieces.
        if (f->getPhase() == 0 || !cheese) return;
        // The item's finish callback is called directly, so no drag of the cheese is played.
        cheese->finishTriggerCallback(cheese);
        advance(0.5);
        // Places up to three pieces. The list is read anew each round, so the loop stops early if
        // it runs empty.
        for (int i = 0; i < 3 && !f->getDishPieces().empty(); ++i) {
            drag(centreOf(f->getDishPieces().front()->getLayoutImage()), centreOf(f->getDesk()));
            advance(1.0);
        }
    };
    // Without a sauce in the order the cheese comes at once.
    beforeOpen = [] {
        // This function replaces the fixture's whole beforeOpen, so `toppings`, `herb` and
        // `bakeResult` have no effect on this first shoot().
        kitchen_test::chooseOrder({1, 3, 10, 17});
        Player::getInstance()->setFermentResult(2);
    };
    shoot<AddCutMetrialForm>("57_toppings", AddCutMetrialForm::kWindowId, place, nullptr);
    toppings = true;
    bakeResult = 2;
    // Lays the toppings but no herb, since placing the herb is what this step shows.
    beforeOpen = [this] {
        kitchen_test::chooseOrder(kitchen_test::kSampleOrder);
        Player::getInstance()->setBakeResult(bakeResult);
        kitchen_test::placeRing(1, 1, 6, 100);
        kitchen_test::placeRing(3, 10, 4, 45);
    };
    auto herb = [this](AddHerbForm* f) {
        // Without a herb item nothing is dragged, but the wait and the picture still follow.
        if (f->getHerbItem()) drag(centreOf(f->getHerbItem()->getLayoutImage()), centreOf(f->getDesk()));
        advance(1.0);
    };
    shoot<AddHerbForm>("58_herb", AddHerbForm::kWindowId, herb, nullptr);
}

}  // namespace
