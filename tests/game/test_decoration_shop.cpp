// The decoration shop: the two tabs, a free or owned picture applied at once
// (saved and announced, and the hall redraws), a locked one leading to the
// level tip or the coin unlock, the unlock applying what was bought, a
// notice from elsewhere never applying a locked picture, the floor icons'
// one-second lock, and a picture without a record.
#include <gtest/gtest.h>

#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockTipForm.h"
#include "Hall/HallForm.h"
#include "Hall/RepeatSprite.h"
#include "Progress/DecorationShopForm.h"
#include "stage/render/Texture2D.h"
#include "stage/ui/ImageView.h"
#include "test_progress_support.h"

using namespace stage;

namespace {

class DecorationShopTest : public progress_test::ProgressTest {
protected:
    DecorationShopForm* open() {
        DecorationShopForm* form = DecorationShopForm::create();
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        scene->addChild(form, 10);
        frames(1);
        advance(0.3);
        return form;
    }
    static ui::Widget* icon(DecorationShopForm* form, bool floors, int k) {
        return widget(widget(form, floors ? "Panel_Items2" : "Panel_Items1"), "Img_Icon" + std::to_string(k));
    }
    static bool locked(DecorationShopForm* form, bool floors, int k) {
        ui::Widget* panel = widget(form, floors ? "Panel_Items2" : "Panel_Items1");
        return widget(widget(panel, "Img_Iconbg" + std::to_string(k)), "Img_Lock")->isVisible();
    }
};

TEST_F(DecorationShopTest, TabsShowWallpapersOrFloors) {
    DecorationShopForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(widget(form, "Panel_Items1")->isVisible());
    EXPECT_FALSE(widget(form, "Panel_Items2")->isVisible());
    EXPECT_TRUE(widget(form, "Btn_Wall")->isBright());
    EXPECT_FALSE(widget(form, "Btn_Floor")->isBright());
    tap(widget(form, "Btn_Floor"));
    EXPECT_TRUE(form->isFloorTab());
    EXPECT_TRUE(widget(form, "Panel_Items2")->isVisible());
    EXPECT_FALSE(widget(form, "Panel_Items1")->isVisible());
    // Six of each in the game's table: the first is free, the others locked.
    EXPECT_EQ(icon(form, true, 1)->getTag(), 81);
    EXPECT_FALSE(locked(form, true, 1));
    EXPECT_TRUE(locked(form, true, 2));
}

TEST_F(DecorationShopTest, AFreePictureIsAppliedAtOnceAndTheHallRedraws) {
    GameScene* day = runDayScene();
    ASSERT_NE(day, nullptr);
    HallForm* hall = day->getHallForm();
    ASSERT_NE(hall, nullptr);
    own("Deco_wall_bricks");
    DecorationShopForm* form = DecorationShopForm::create();
    ASSERT_NE(form, nullptr);
    form->show();
    advance(0.3);
    tap(icon(form, false, 3));  // bricks, owned
    EXPECT_EQ(saved(SAVE_ID_INT_DECORATE_WALL_ID), 103);
    EXPECT_EQ(posted["ENotify_Refresh_Decoration"], 1);
    ASSERT_NE(hall->getWall()->getTexture(), nullptr);
    EXPECT_NE(hall->getWall()->getTexture()->getPath().find("wall_bricks.png"), std::string::npos);
    tap(icon(form, false, 3));
    EXPECT_EQ(posted["ENotify_Refresh_Decoration"], 2);
}

TEST_F(DecorationShopTest, ALockedPictureAsksForTheLevelOrTheCoins) {
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_ROLE_LEVEL, 2);
    setCoins(500);
    DecorationShopForm* form = open();
    ASSERT_NE(form, nullptr);
    tap(widget(form, "Btn_Floor"));
    tap(icon(form, true, 3));  // stone floor: level 4
    EXPECT_NE(live<UnlockTipForm>(WINDOW_ID_UNLOCK_TIP), nullptr);
    EXPECT_EQ(live<UnlockItemForm>(WINDOW_ID_UNLOCK_ITEM), nullptr);
    EXPECT_EQ(saved(SAVE_ID_INT_DECORATE_FLOOR_ID), 0);
    live<UnlockTipForm>(WINDOW_ID_UNLOCK_TIP)->removeFromParent();

    tap(icon(form, true, 2));  // checker floor: level 2, 50 coins
    auto* unlock = live<UnlockItemForm>(WINDOW_ID_UNLOCK_ITEM);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getItemId(), 82);
    EXPECT_EQ(form->getLastTappedId(), 82);
    // Bought: its lock goes and it is put down.
    unlock->unlockWithCoins();
    frames(1);
    stage::NotificationCenter::getInstance()->postNotification("ENotify_UnlockItem");
    EXPECT_TRUE(owned("Deco_floor_checker"));
    EXPECT_FALSE(locked(form, true, 2));
    EXPECT_EQ(saved(SAVE_ID_INT_DECORATE_FLOOR_ID), 82);
}

TEST_F(DecorationShopTest, ANoticeFromElsewhereNeverPutsDownALockedPicture) {
    DecorationShopForm* form = open();
    ASSERT_NE(form, nullptr);
    tap(icon(form, false, 2));  // dots wallpaper, locked; the popup is left alone
    EXPECT_EQ(form->getLastTappedId(), 102);
    stage::NotificationCenter::getInstance()->postNotification("ENotify_UnlockItem");
    EXPECT_EQ(saved(SAVE_ID_INT_DECORATE_WALL_ID), 0);
    EXPECT_EQ(posted["ENotify_Refresh_Decoration"], 0);
}

TEST_F(DecorationShopTest, AFloorIconRestsASecondAWallpaperDoesNot) {
    DecorationShopForm* form = open();
    ASSERT_NE(form, nullptr);
    tap(icon(form, false, 1));
    EXPECT_TRUE(icon(form, false, 1)->isTouchEnabled());
    tap(widget(form, "Btn_Floor"));
    tap(icon(form, true, 1));
    EXPECT_FALSE(icon(form, true, 1)->isTouchEnabled());
    advance(1.05);
    EXPECT_TRUE(icon(form, true, 1)->isTouchEnabled());
}

TEST_F(DecorationShopTest, FewerRecordsHideIconsAndAMissingPictureIsLogged) {
    writeConfig("BoundBox", R"([
      {"ID": 101, "Key": "Deco_w1", "IsLock": 0, "Type": 6, "Icons": "{3010}", "Price": 0, "UnlockLv": 1},
      {"ID": 102, "Key": "Deco_w2", "IsLock": 0, "Type": 6, "Icons": "{9999}", "Price": 0, "UnlockLv": 1}])");
    LogCapture log;
    DecorationShopForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(icon(form, false, 2)->isVisible());
    EXPECT_FALSE(icon(form, false, 3)->isVisible());
    EXPECT_FALSE(icon(form, true, 1)->isVisible());
    EXPECT_EQ(log.count(LogLevel::Warning, "decoration 102 has no picture"), 1u);
    tap(icon(form, false, 2));  // still chosen: the hall draws its default for it
    EXPECT_EQ(saved(SAVE_ID_INT_DECORATE_WALL_ID), 102);
}

}  // namespace
