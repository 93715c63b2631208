// The erase mask: erasers placed along a move, the running count of what is
// left against a full read-back, the coverage test, and a mask that could
// not be made.
#include <cmath>

#include "Kitchen/EraseMask.h"
#include "stage/scene/Scene.h"
#include "test_kitchen_support.h"

using namespace stage;

namespace {

class MaskTest : public kitchen_test::KitchenTest {
protected:
    // A mask of w x h over an opaque square (or a round picture).
    void makeMask(int w, int h, bool round = false) {
        Node* picture = nullptr;
        if (round) {
            auto* disc = DrawNode::create();
            disc->drawSolidCircle(Vec2(w / 2.0f, h / 2.0f), std::min(w, h) / 2.0f, Color4F(1, 0.8f, 0.5f, 1));
            picture = disc;
        } else {
            picture = LayerColor::create(Color4B(240, 200, 120, 255), static_cast<float>(w), static_cast<float>(h));
        }
        ASSERT_TRUE(mask.create(picture, w, h));
        holder = Node::create();
        scene->addChild(holder);
        mask.attach(holder, 10, Vec2(w / 2.0f, h / 2.0f));
    }
    EraseMask mask;
    Node* holder = nullptr;
};

TEST_F(MaskTest, AMoveOfLengthDPlacesOneEraserPerFifteenUnitsBothEndsIncluded) {
    makeMask(100, 100);
    // The first move after touching down places one eraser at its point.
    mask.resetTrail();
    mask.beginMove();
    mask.placeAlong(Vec2(10, 10));
    EXPECT_EQ(mask.placedCount(), 1);
    EXPECT_EQ(mask.eraser(0)->getPosition(), Vec2(10, 10));
    // Shorter than 1: none, but the previous point moves.
    mask.beginMove();
    mask.placeAlong(Vec2(10.5f, 10.5f));
    EXPECT_EQ(mask.placedCount(), 0);
    EXPECT_EQ(mask.previousPoint(), Vec2(10.5f, 10.5f));
    struct Case {
        float length;
        int erasers;
    };
    for (const Case& c : {Case{15, 2}, Case{16, 3}, Case{30, 3}, Case{31, 4}, Case{1, 2}, Case{45.9f, 4}}) {
        mask.resetTrail();
        mask.placeAlong(Vec2(20, 20));
        mask.beginMove();
        mask.placeAlong(Vec2(20 + c.length, 20));
        EXPECT_EQ(mask.placedCount(), c.erasers) << c.length;
        EXPECT_EQ(mask.eraser(0)->getPosition(), Vec2(20, 20));
        EXPECT_NEAR(mask.eraser(static_cast<size_t>(c.erasers - 1))->getPosition().x, 20 + c.length, 1e-4);
    }
    // The pool only grows to the largest move.
    EXPECT_EQ(mask.poolSize(), 4u);
}

TEST_F(MaskTest, TheRunningCountEqualsAFullReadBackAfterEveryStamp) {
    makeMask(200, 150);
    EXPECT_EQ(mask.pixelsLeft(), 200u * 150u);
    EXPECT_EQ(mask.pixelsTotal(), 200u * 150u);
    mask.setRadius(18);
    // Single stamps, overlapping ones, ones half outside, a long pooled move.
    const Vec2 points[] = {{50, 50}, {55, 52}, {0, 0}, {199, 149}, {100, 75}, {-30, 20}, {120, 160}};
    for (const Vec2& p : points) {
        mask.placeEraser(p);
        mask.stamp();
        ASSERT_EQ(mask.pixelsLeft(), mask.countPixelsLeft()) << p.x << "," << p.y;
    }
    mask.resetTrail();
    mask.placeAlong(Vec2(10, 130));
    mask.beginMove();
    mask.placeAlong(Vec2(190, 20));
    EXPECT_GT(mask.placedCount(), 10);
    mask.stamp();
    EXPECT_EQ(mask.pixelsLeft(), mask.countPixelsLeft());
    EXPECT_LT(mask.shareLeft(), 0.8f);
}

TEST_F(MaskTest, TheShareCountsTransparentMarginsAndAPassHidesTheMask) {
    makeMask(100, 100, /*round=*/true);
    // A round picture leaves its corners transparent: about pi / 4 is left.
    EXPECT_NEAR(mask.shareLeft(), M_PI / 4, 0.02);
    EXPECT_FALSE(mask.passes(0.5));
    EXPECT_TRUE(mask.texture()->isVisible());
    mask.setRadius(60);
    mask.placeEraser(Vec2(50, 50));
    mask.stamp();
    EXPECT_EQ(mask.pixelsLeft(), 0u);
    EXPECT_TRUE(mask.passes(0.02));
    EXPECT_FALSE(mask.texture()->isVisible());
}

TEST_F(MaskTest, AMaskWithoutAPictureOrSizeHasNothingLeft) {
    EraseMask none;
    EXPECT_FALSE(none.createFromSprite(nullptr));
    EXPECT_FALSE(none.isReady());
    EXPECT_EQ(none.shareLeft(), 0.0f);
    none.placeEraser(Vec2(5, 5));
    none.stamp();  // nothing to draw into
    EXPECT_TRUE(none.passes(0.02));
    EraseMask empty;
    Sprite* tiny = Sprite::create();
    EXPECT_FALSE(empty.createFromSprite(tiny));  // 0 x 0
    EXPECT_TRUE(empty.passes(0.1));
}

}  // namespace
