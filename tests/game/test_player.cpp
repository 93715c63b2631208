// Player (the order in progress) and ItemData.
#include <gtest/gtest.h>

#include "Entity/ItemData.h"
#include "Entity/Player.h"

using stage::Vec2;

namespace {

// Counts how many pieces are destroyed, to see each release happen once.
struct CountedPiece : ItemData {
    static inline int destroyed = 0;
    using ItemData::ItemData;
    ~CountedPiece() override { ++destroyed; }
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        p = Player::getInstance();
        p->reset();
        p->_levelPercent = 0;
        CountedPiece::destroyed = 0;
    }
    void TearDown() override {
        p->reset();
        p->_levelPercent = 0;
    }
    void fill() {
        p->_bDayOver = true;
        p->_currentRole = reinterpret_cast<RoleArmature*>(&dummy);
        p->_selFoods.assign(2, reinterpret_cast<FoodMaterials*>(&dummy));
        p->_fermentResult = 2;
        p->_bakeResult = 3;
        p->_taskIds = {3, 42};
        p->_bLevelUp = true;
        p->_medalCardId = 4;
        p->_bAfterTask = true;
        p->finishJob();
    }
    Player* p = nullptr;
    int dummy = 0;
};

}  // namespace

TEST_F(PlayerTest, OneInstance) { EXPECT_EQ(Player::getInstance(), p); }

TEST_F(PlayerTest, ResetOnAFreshRecordKeepsTheLevelPercent) {
    p->_levelPercent = 42.5f;
    p->reset();
    EXPECT_FALSE(p->_bDayOver);
    EXPECT_EQ(p->_currentRole, nullptr);
    EXPECT_TRUE(p->_selFoods.empty());
    EXPECT_TRUE(p->_itemDatas.empty());
    EXPECT_TRUE(p->_taskIds.empty());
    EXPECT_EQ(p->_fermentResult, 0);
    EXPECT_EQ(p->_bakeResult, 0);
    EXPECT_EQ(p->_medalCardId, 0);
    EXPECT_FLOAT_EQ(p->_levelPercent, 42.5f);
}

TEST_F(PlayerTest, ResetClearsEveryFieldButTheLevelPercent) {
    fill();
    p->_levelPercent = 80;
    p->reset();
    EXPECT_FALSE(p->_bDayOver);
    EXPECT_EQ(p->_currentRole, nullptr);
    EXPECT_TRUE(p->_selFoods.empty());
    EXPECT_EQ(p->_fermentResult, 0);
    EXPECT_EQ(p->_bakeResult, 0);
    EXPECT_TRUE(p->_taskIds.empty());
    EXPECT_FALSE(p->_bLevelUp);
    EXPECT_EQ(p->_medalCardId, 0);
    EXPECT_FALSE(p->_bAfterTask);
    EXPECT_FALSE(p->isFinishJob());
    EXPECT_FLOAT_EQ(p->_levelPercent, 80);
}

TEST_F(PlayerTest, ResetReleasesEachPlacedPieceOnce) {
    for (int i = 0; i < 3; ++i) p->_itemDatas.push_back(new CountedPiece(3, 100 + i, Vec2(i, i)));
    // Someone else keeps the middle one alive.
    ItemData* kept = p->_itemDatas[1];
    kept->retain();
    p->reset();
    EXPECT_TRUE(p->_itemDatas.empty());
    EXPECT_EQ(CountedPiece::destroyed, 2);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(CountedPiece::destroyed, 3);
}

TEST_F(PlayerTest, ResetSelFoodTouchesNothingElse) {
    fill();
    p->addItemData(3, 7, Vec2(1, 2));
    p->resetSelFood();
    EXPECT_TRUE(p->_selFoods.empty());
    EXPECT_EQ(p->_itemDatas.size(), 1u);
    EXPECT_NE(p->_currentRole, nullptr);
    EXPECT_EQ(p->_fermentResult, 2);
    EXPECT_EQ(p->_bakeResult, 3);
}

TEST_F(PlayerTest, ResetItemDatasReleasesAndKeepsTheRest) {
    fill();
    p->_itemDatas.push_back(new CountedPiece(5, 1, Vec2()));
    p->_itemDatas.push_back(new CountedPiece(6, 2, Vec2()));
    p->resetItemDatas();
    EXPECT_TRUE(p->_itemDatas.empty());
    EXPECT_EQ(CountedPiece::destroyed, 2);
    EXPECT_EQ(p->_selFoods.size(), 2u);
}

TEST_F(PlayerTest, AddItemDataKeepsPlacingOrder) {
    ItemData* a = p->addItemData(3, 10, Vec2(5, 6));
    ItemData* b = p->addItemData(5, 11, Vec2(7, 8));
    ASSERT_EQ(p->_itemDatas.size(), 2u);
    EXPECT_EQ(p->_itemDatas[0], a);
    EXPECT_EQ(p->_itemDatas[1], b);
    EXPECT_EQ(a->getReferenceCount(), 1u);  // the list's own reference
    EXPECT_EQ(b->_materialType, 5);
    EXPECT_EQ(b->_materialId, 11);
    EXPECT_EQ(b->_position, Vec2(7, 8));
}

TEST(ItemDataTest, Constructors) {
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
