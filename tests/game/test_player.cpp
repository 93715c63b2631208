// Player (the order in progress) and ItemData.
#include <gtest/gtest.h>

#include "Entity/ItemData.h"
#include "Entity/Player.h"

using stage::Vec2;

namespace {

// Counts how many pieces are destroyed, to see each release happen once.
struct CountedPiece : ItemData {
    // One counter is shared by all pieces, so a test reads totals rather than the fate of a given
    // piece. It has to be zeroed between tests.
    static inline int destroyed = 0;
    using ItemData::ItemData;
    ~CountedPiece() override { ++destroyed; }
};

// The record under test is a single instance that outlives each test, so whatever one test stores
// would be visible to the next. The fixture therefore clears it both before and after. The level
// percent needs its own call each time because reset() leaves it alone.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        p = Player::getInstance();
        p->reset();
        p->setLevelPercent(0);
        // Zeroed after the reset, so that any piece the reset itself releases is not counted
        // against the test.
        CountedPiece::destroyed = 0;
    }
    void TearDown() override {
        p->reset();
        p->setLevelPercent(0);
    }
    // Moves the plain fields away from the values the reset tests expect, so a field that reset()
    // forgets shows up. It places no pieces; tests that need some add them afterwards.
    void fill() {
        p->setDayOver(true);
        // The tests compare this pointer with null and count the foods, so the address of an int
        // is enough. Code that followed either pointer would read an int as a role or a food.
        p->setCurrentRole(reinterpret_cast<RoleArmature*>(&dummy));
        p->setSelFoods(std::vector<FoodMaterials*>(2, reinterpret_cast<FoodMaterials*>(&dummy)));
        p->setFermentResult(2);
        p->setBakeResult(3);
        p->setTaskIds({3, 42});
        p->setLevelUp(true);
        p->setMedalCardId(4);
        p->setAfterTask(true);
        p->finishJob();
    }
    Player* p = nullptr;
    int dummy = 0;
};

}  // namespace

TEST_F(PlayerTest, OneInstance) { EXPECT_EQ(Player::getInstance(), p); }

// SetUp has already reset the record, so this is a second reset on an empty one, and it has to be
// harmless.
TEST_F(PlayerTest, ResetOnAFreshRecordKeepsTheLevelPercent) {
    p->setLevelPercent(42.5f);
    p->reset();
    EXPECT_FALSE(p->isDayOver());
    EXPECT_EQ(p->currentRole(), nullptr);
    EXPECT_TRUE(p->selFoods().empty());
    EXPECT_TRUE(p->itemDatas().empty());
    EXPECT_TRUE(p->taskIds().empty());
    EXPECT_EQ(p->fermentResult(), 0);
    EXPECT_EQ(p->bakeResult(), 0);
    EXPECT_EQ(p->medalCardId(), 0);
    EXPECT_FLOAT_EQ(p->levelPercent(), 42.5f);
}

TEST_F(PlayerTest, ResetClearsEveryFieldButTheLevelPercent) {
    fill();
    p->setLevelPercent(80);
    p->reset();
    EXPECT_FALSE(p->isDayOver());
    EXPECT_EQ(p->currentRole(), nullptr);
    EXPECT_TRUE(p->selFoods().empty());
    EXPECT_EQ(p->fermentResult(), 0);
    EXPECT_EQ(p->bakeResult(), 0);
    EXPECT_TRUE(p->taskIds().empty());
    EXPECT_FALSE(p->isLevelUp());
    EXPECT_EQ(p->medalCardId(), 0);
    EXPECT_FALSE(p->isAfterTask());
    EXPECT_FALSE(p->isFinishJob());
    EXPECT_FLOAT_EQ(p->levelPercent(), 80);
}

// Each adopted piece starts with the single reference it was created with, which the list takes
// over. The extra retain lifts the middle piece to 2, so the reset takes the counts from 1, 2, 1
// to 0, 1, 0: two pieces die and one survives until the release below.
TEST_F(PlayerTest, ResetReleasesEachPlacedPieceOnce) {
    for (int i = 0; i < 3; ++i) p->adoptItemData(new CountedPiece(3, 100 + i, Vec2(i, i)));
    // Someone else keeps the middle one alive.
    ItemData* kept = p->itemDatas()[1];
    kept->retain();
    p->reset();
    EXPECT_TRUE(p->itemDatas().empty());
    EXPECT_EQ(CountedPiece::destroyed, 2);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(CountedPiece::destroyed, 3);
}

// One piece is placed on top of fill(), because an empty list could not show that the pieces are
// left alone.
TEST_F(PlayerTest, ResetSelFoodTouchesNothingElse) {
    fill();
    p->addItemData(3, 7, Vec2(1, 2));
    p->resetSelFood();
    EXPECT_TRUE(p->selFoods().empty());
    EXPECT_EQ(p->itemDatas().size(), 1u);
    EXPECT_NE(p->currentRole(), nullptr);
    EXPECT_EQ(p->fermentResult(), 2);
    EXPECT_EQ(p->bakeResult(), 3);
}

TEST_F(PlayerTest, ResetItemDatasReleasesAndKeepsTheRest) {
    fill();
    p->adoptItemData(new CountedPiece(5, 1, Vec2()));
    p->adoptItemData(new CountedPiece(6, 2, Vec2()));
    p->resetItemDatas();
    EXPECT_TRUE(p->itemDatas().empty());
    EXPECT_EQ(CountedPiece::destroyed, 2);
    EXPECT_EQ(p->selFoods().size(), 2u);
}

// The returned pointers must be the very objects in the list, since callers go on to use them
// after the call.
TEST_F(PlayerTest, AddItemDataKeepsPlacingOrder) {
    ItemData* a = p->addItemData(3, 10, Vec2(5, 6));
    ItemData* b = p->addItemData(5, 11, Vec2(7, 8));
    ASSERT_EQ(p->itemDatas().size(), 2u);
    EXPECT_EQ(p->itemDatas()[0], a);
    EXPECT_EQ(p->itemDatas()[1], b);
    EXPECT_EQ(a->getReferenceCount(), 1u);  // the list's own reference
    EXPECT_EQ(b->_materialType, 5);
    EXPECT_EQ(b->_materialId, 11);
    EXPECT_EQ(b->_position, Vec2(7, 8));
}

TEST_F(PlayerTest, ChoresAreListedOnceWhenAskedToAndAdoptedPiecesAreOwned) {
    p->addTaskIdOnce(3);
    p->addTaskIdOnce(3);
    p->addTaskId(5);
    EXPECT_EQ(p->taskIds(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(p->hasTaskId(5));
    EXPECT_FALSE(p->hasTaskId(4));
    // Adopting null hands null back and must not leave an empty slot in the list.
    EXPECT_EQ(p->adoptItemData(nullptr), nullptr);
    EXPECT_TRUE(p->itemDatas().empty());
    ItemData* piece = p->adoptItemData(new CountedPiece(2, 9, Vec2(1, 1)));
    ASSERT_EQ(p->itemDatas().size(), 1u);
    EXPECT_EQ(p->itemDatas()[0], piece);
    p->reset();
    // One reset is enough to destroy the piece, so adopting took over the creating reference
    // without adding another.
    EXPECT_EQ(CountedPiece::destroyed, 1);
    EXPECT_TRUE(p->taskIds().empty());
}

TEST(ItemDataTest, Constructors) {
    // Both objects live on the stack and end with the scope, so they must not be retained,
    // released or given to a list that releases them.
    ItemData d;
    EXPECT_EQ(d._materialType, -1);
    EXPECT_EQ(d._materialId, 0);
    EXPECT_EQ(d._position, Vec2(0, 0));
    EXPECT_TRUE(d._name.empty());
    EXPECT_FLOAT_EQ(d._scale, 1);
    EXPECT_FLOAT_EQ(d._rotation, 0);

    ItemData e(4, 27, Vec2(12, -3));
    EXPECT_EQ(e._materialType, 4);
    EXPECT_EQ(e._materialId, 27);
    EXPECT_EQ(e._position, Vec2(12, -3));
    EXPECT_FLOAT_EQ(e._scale, 1);
    EXPECT_FLOAT_EQ(e._rotation, 0);
}
