// Cutting the ingredients (window 56) on the real layout, opened by the day
// scene: every cut pattern by knife or taps, its pieces into the dish, the
// next ingredient, and Next after the last.
#include "Entity/FoodMaterials.h"
#include "GUI/Item/ItemWidget.h"
#include "Kitchen/CutMetrialForm.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LoadingBar.h"
#include "test_kitchen_order.h"
#include "test_kitchen_support.h"
#include "test_shot_windows.h"

using namespace stage;

namespace {

class CutTest : public kitchen_test::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        beforeOpen = [this] { kitchen_test::chooseOrder(order); };
    }
    void open() {
        form = openStep<CutMetrialForm>(CutMetrialForm::kWindowId);
        ASSERT_NE(form, nullptr);
        advance(0.8);
    }
    Node* tile() const { return ui::Helper::seekNodeByName(form->getRoot(), "Panel_Tile"); }
    Node* desk() const { return ui::Helper::seekNodeByName(form->getRoot(), "Panel_Desk"); }
    // Brings the current ingredient to the board and cuts it up; the pieces made.
    size_t cutCurrent() {
        drag(centreOf(form->getIngredient()), centreOf(desk()));
        EXPECT_EQ(form->getBoardState(), 1);
        for (int guard = 0; guard < 12 && form->getBoardState() != 0; ++guard) {
            auto* board = static_cast<ui::LoadingBar*>(form->getBoard());
            if (board->getPercent() <= 0 && !form->getTapArea()->isTouchEnabled() &&
                !form->getKnife()->isTouchEnabled())
                break;
            if (form->getTapArea()->isTouchEnabled()) {
                tap(form->getTapArea());
                advance(1.1);
            } else if (form->getKnife()->isTouchEnabled() && form->getKnife()->isVisible()) {
                advance(0.25);
                drag(centreOf(form->getKnife()), centreOf(form->getBoard()));
                advance(1.2);
            } else {
                advance(0.5);
            }
        }
        advance(0.2);
        return form->getCutPieces().size();
    }
    // Drops the pieces still on the board into the dish, one at a time (the
    // last one may bring the next ingredient, which empties the dish).
    void dropPieces() {
        for (int guard = 0; guard < 12; ++guard) {
            ItemWidget* next = nullptr;
            for (ItemWidget* p : form->getCutPieces())
                if (!p->flyOffOnRestore) {
                    next = p;
                    break;
                }
            if (!next) return;
            drag(centreOf(next->getLayoutImage()), centreOf(tile()));
            advance(0.3);
        }
    }
    std::vector<int> order;
    CutMetrialForm* form = nullptr;
};

struct Case {
    int material;
    int pattern;
    size_t pieces;
};
class CutPatterns : public CutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CutPatterns, EachPatternMakesItsPiecesAndTheLastInTheDishOffersNext) {
    const Case c = GetParam();
    order = {c.material, 17, 20};
    open();
    ASSERT_EQ(form->getCutFoods().size(), 1u);
    ASSERT_EQ(form->getCurrentFood()->DisposeType, c.pattern);
    EXPECT_EQ(form->getBoardState(), 0);
    EXPECT_EQ(cutCurrent(), c.pieces);
    EXPECT_EQ(form->getBoardState(), 2);
    EXPECT_FALSE(nextShown());
    dropPieces();
    EXPECT_TRUE(nextShown());
}

INSTANTIATE_TEST_SUITE_P(Patterns, CutPatterns,
                         ::testing::Values(Case{1, 1, 5}, Case{2, 2, 2}, Case{3, 3, 5}, Case{4, 4, 4}, Case{7, 5, 6},
                                           Case{5, 6, 1}, Case{6, 7, 2}));

TEST_F(CutTest, TheNextIngredientComesWhenThePiecesAreInTheDishAndNothingElseEnds) {
    order = {10, 5, 17, 20};
    open();
    ASSERT_EQ(form->getCutFoods().size(), 2u);
    EXPECT_EQ(cutCurrent(), 2u);
    // One piece in the dish, one left: the ingredient is not done.
    ItemWidget* first = form->getCutPieces().front();
    drag(centreOf(first->getLayoutImage()), centreOf(tile()));
    advance(1.0);
    EXPECT_EQ(form->getCurrentFood()->ID, 5);  // moved on in the list once cut
    EXPECT_EQ(form->getBoardState(), 2);
    dropPieces();
    advance(1.3);
    EXPECT_EQ(form->getBoardState(), 0);
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(cutCurrent(), 1u);
    dropPieces();
    EXPECT_TRUE(nextShown());
}

TEST_F(CutTest, NothingToCutOffersNextAtOnce) {
    order = {17, 20};
    open();
    EXPECT_TRUE(form->getCutFoods().empty());
    EXPECT_TRUE(nextShown());
}

TEST(CutPatternTable, CutsAndPiecesByPattern) {
    const int cuts[] = {0, 4, 1, 4, 3, 6, 1, 1, 0};
    const int pieces[] = {0, 5, 2, 5, 4, 6, 1, 2, 0};
    for (int d = 0; d <= 8; ++d) {
        EXPECT_EQ(CutMetrialForm::patternOf(d).cuts, cuts[d]) << d;
        EXPECT_EQ(CutMetrialForm::patternOf(d).pieces, pieces[d]) << d;
    }
}

// The dish comes to rest beside the board at every window shape: where the
// board is centred in a wider window the dish keeps clear of it, and the dish
// and the knife stay inside the window.
TEST_F(CutTest, TheDishRestsBesideTheBoardAtEveryWindowShape) {
    for (const shots_test::Window& shape : shots_test::kWindows) {
        SCOPED_TRACE(shape.name);
        shots_test::useWindow(director, shape);
        order = {2, 17, 20};  // cut with the knife
        open();
        advance(1.0);  // the dish has come in
        const Rect dish = ui::Helper::seekNodeByName(form->getRoot(), "Panel_Dish")->getWorldBoundingBox();
        const Rect board = desk()->getWorldBoundingBox();
        EXPECT_GE(dish.getMinX(), board.getMaxX()) << "the dish covers the board";
        EXPECT_LE(dish.getMaxX(), shape.dw) << dish.getMinX();
        drag(centreOf(form->getIngredient()), centreOf(desk()));
        advance(0.5);
        const Rect knife = form->getKnife()->getWorldBoundingBox();
        EXPECT_TRUE(form->getKnife()->isVisible());
        EXPECT_LE(knife.getMaxX(), shape.dw);
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    shots_test::useWindow(director, shots_test::kWindows[0]);
}

}  // namespace
