// The customers' data as shipped: every role's skeleton has every animation
// its actions name, the walking paths use the dots of the path layout, each
// in path ends at its own waiting spot inside the hall and each out path
// leaves the window.
#include <gtest/gtest.h>

#include <set>

#include "Entity/Path.h"
#include "Entity/Role.h"
#include "Entity/RoleAction.h"
#include "Entity/RoleActionList.h"
#include "stage/anim/SkeletonAnimation.h"
#include "test_hall_support.h"

using namespace stage;

namespace {

class RoleAssetsTest : public hall_test::HallTestBase {};

TEST_F(RoleAssetsTest, EveryRoleHasEveryAnimationItsActionsName) {
    for (int id = 1; id <= 7; ++id) {
        Role* r = role(id);
        ASSERT_TRUE(r) << "role " << id;
        SkeletonAnimation* skeleton = SkeletonAnimation::createWithJsonFile(r->Json, r->Atals, 1.0f);
        ASSERT_TRUE(skeleton->hasSkeletonData()) << r->Json;
        int actions = 0;
        for (RoleAction* a : RoleActionList::getInstance()->getRoleActions()) {
            if (a->ID != id) continue;
            ++actions;
            EXPECT_TRUE(skeleton->hasAnimation(a->ActionName)) << r->Json << " lacks " << a->ActionName;
        }
        // Idle, the reactions, the gestures and the three walks at least.
        for (int number : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13})
            EXPECT_TRUE(RoleActionList::getInstance()->getRoleActionByID(id, number))
                << "role " << id << " action " << number;
        EXPECT_GE(actions, 13);
        // The figure is about as tall as the role's touch box.
        const Rect bounds = skeleton->getSkeletonBounds();
        EXPECT_NEAR(bounds.getMaxY(), r->Size.height, r->Size.height * 0.15f) << r->Json;
        EXPECT_LT(bounds.size.width, r->Size.width * 1.2f) << r->Json;
    }
}

TEST_F(RoleAssetsTest, TheCatAndTheTipHaveTheirAnimations) {
    SkeletonAnimation* cat = SkeletonAnimation::createWithJsonFile(HallForm::kCatJson, HallForm::kCatAtlas, 1.0f);
    EXPECT_TRUE(cat->hasAnimation(HallForm::kCatAnimation));
    SkeletonAnimation* tip = SkeletonAnimation::createWithJsonFile(HallForm::kTipsJson, HallForm::kTipsAtlas, 1.0f);
    EXPECT_TRUE(tip->hasAnimation(HallForm::kTipsAnimation));
}

TEST_F(RoleAssetsTest, PathsWalkFromTheDoorToSixSpotsAndOutOfTheWindow) {
    PathList* paths = PathList::getInstance();
    const auto& dots = paths->getDots();
    for (Path* step : paths->getAllPaths())
        EXPECT_TRUE(dots.count(step->Dot)) << "path " << step->PathID << " names " << step->Dot;
    std::set<std::pair<float, float>> spots;
    for (int pair = 1; pair <= 6; ++pair) {
        std::vector<Path*> in = paths->getPathListByID(2 * pair - 1);
        std::vector<Path*> out = paths->getPathListByID(2 * pair);
        ASSERT_FALSE(in.empty());
        ASSERT_FALSE(out.empty());
        // In: through the door (open and close), ending at a spot inside the hall.
        bool opens = false, closes = false;
        for (Path* s : in) {
            opens = opens || s->Action == 3;
            closes = closes || s->Action == 4;
        }
        EXPECT_TRUE(opens && closes) << "in path " << 2 * pair - 1;
        const Vec2 spot = in.back()->position;
        EXPECT_GT(spot.x, 100.0f);
        EXPECT_LT(spot.x, 760.0f);
        EXPECT_GT(spot.y, 0.0f);
        EXPECT_LT(spot.y, 250.0f);
        spots.insert({spot.x, spot.y});
        // Out: the last step leaves the window to the left, beyond a customer's width.
        EXPECT_EQ(out.back()->Action, 1);
        EXPECT_LT(out.back()->position.x, -120.0f) << "out path " << 2 * pair;
    }
    EXPECT_EQ(spots.size(), 6u);
}

}  // namespace
