// SaveManage, the key table and Permission over the key-value store.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "Data/SaveManage.h"
#include "Entity/Permission.h"
#include "test_helpers_support.h"

using namespace stage;
using services_test::LogCapture;
using services_test::ServicesTest;

// Checks the save layer from both ends: what SaveManage and Permission write is read back from the
// raw store under its string key, and what is put into the raw store is read back through them.
// All of them share one SQLite file in the test's data folder, so restartStore() and reopen()
// separate what reached that file from what only lives in memory. save() and store() look up their
// singleton at each call rather than hold a pointer across a restart. Bad ids and reserved keys
// are checked by counting error lines as well as by the values left behind.
class SaveTest : public ServicesTest {
protected:
    SaveManage* save() { return SaveManage::getInstance(); }
    KeyValueStore* store() { return KeyValueStore::getInstance(); }
    // What a fresh process would read from the file.
    std::unique_ptr<KeyValueStore> reopen() {
        // The running store is restarted before a second one is opened on the same file. The
        // caller owns the result, and each call restarts the store again.
        restartStore();
        return KeyValueStore::open(data.str() + "/store.sqlite");
    }
};

TEST_F(SaveTest, StorageKeysAreTheEnumeratorNames) {
    // The names are spelled out by hand because they are the keys in players' files: renaming an
    // enumerator must fail here instead of silently orphaning a saved value.
    const std::pair<SAVE_ID, const char*> names[] = {
        {SAVE_ID_BOOL_IS_SOUND_ON, "SAVE_ID_BOOL_IS_SOUND_ON"},
        {SAVE_ID_BOOL_IS_FIRST_INSTALL, "SAVE_ID_BOOL_IS_FIRST_INSTALL"},
        {SAVE_ID_INT_COIN, "SAVE_ID_INT_COIN"},
        {SAVE_ID_INT_GAME_DAYS, "SAVE_ID_INT_GAME_DAYS"},
        {SAVE_ID_BOOL_IS_RATE_OK, "SAVE_ID_BOOL_IS_RATE_OK"},
        {SAVE_ID_INT_AVATAR_SUITID, "SAVE_ID_INT_AVATAR_SUITID"},
        {SAVE_ID_INT_AVATAR_COATID, "SAVE_ID_INT_AVATAR_COATID"},
        {SAVE_ID_INT_AVATAR_PANTSID, "SAVE_ID_INT_AVATAR_PANTSID"},
        {SAVE_ID_INT_AVATAR_CATID, "SAVE_ID_INT_AVATAR_CATID"},
        {SAVE_ID_INT_AVATAR_ITEMID, "SAVE_ID_INT_AVATAR_ITEMID"},
        {SAVE_ID_INT_STAR_TOTAL, "SAVE_ID_INT_STAR_TOTAL"},
        {SAVE_ID_INT_ROLE_LEVEL, "SAVE_ID_INT_ROLE_LEVEL"},
        {SAVE_ID_INT_ROLE_ICON_ID, "SAVE_ID_INT_ROLE_ICON_ID"},
        {SAVE_ID_INT_DECORATE_WALL_ID, "SAVE_ID_INT_DECORATE_WALL_ID"},
        {SAVE_ID_INT_DECORATE_FLOOR_ID, "SAVE_ID_INT_DECORATE_FLOOR_ID"},
    };
    // Ids must run without gaps from 1 in this order: sound is 1, coins are 3, the floor is 15,
    // which leaves 16 for SAVE_ID_COUNT.
    int value = 1;
    for (auto [id, name] : names) {
        EXPECT_EQ(static_cast<int>(id), value++) << name;
        EXPECT_STREQ(SaveMapping::getSaveKey(id), name);
    }
    EXPECT_EQ(static_cast<int>(SAVE_ID_COUNT), 16);
}

TEST_F(SaveTest, IdsOutsideTheTableAreRefusedWithOneLine) {
    LogCapture log;
    // 17 is the first number past SAVE_ID_COUNT (16) and -1 lies below the table; each gives an
    // empty key and one error line.
    EXPECT_STREQ(SaveMapping::getSaveKey(static_cast<SAVE_ID>(17)), "");
    EXPECT_STREQ(SaveMapping::getSaveKey(static_cast<SAVE_ID>(-1)), "");
    EXPECT_EQ(log.count(LogLevel::Error, "outside the table"), 2u);

    // The table's own ends name no value either.
    EXPECT_STREQ(SaveMapping::getSaveKey(SAVE_ID_COUNT), "SAVE_ID_COUNT");
    for (SAVE_ID bad : {static_cast<SAVE_ID>(400), static_cast<SAVE_ID>(-3), SAVE_ID_NONE, SAVE_ID_COUNT}) {
        save()->setIntSave(bad, 12);
        save()->setBoolSave(bad, true);
        save()->setFloatSave(bad, 1.5f);
        // The getter hands back the caller's 5, not the 12 just offered to the setter.
        EXPECT_EQ(save()->getIntSave(bad, 5), 5);
    }
    EXPECT_EQ(store()->size(), 0u);  // nothing was written anywhere
    // Two lines from the lookups above, then four bad ids times four calls (three setters and a
    // getter): 18. Looking up the name of SAVE_ID_COUNT adds none.
    EXPECT_EQ(log.count(LogLevel::Error, "outside the table"), 2u + 4 * 4);
}

TEST_F(SaveTest, FreshInstallDefaults) {
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 0);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0), 0);
    // With nothing stored the getters return the default passed in, so it is the caller that
    // decides sound starts on. Permission takes no default and reads false.
    EXPECT_TRUE(save()->getBoolSave(SAVE_ID_BOOL_IS_SOUND_ON, true));
    EXPECT_FALSE(save()->getBoolSave(SAVE_ID_BOOL_IS_FIRST_INSTALL, false));
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_DECORATE_WALL_ID, 0), 0);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_DECORATE_FLOOR_ID, 0), 0);
    EXPECT_FALSE(Permission::getInstance()->getItemPermission("Material_Tomato"));
}

TEST_F(SaveTest, EveryWriteIsOnDiskWhenItReturns) {
    // A child process writes and dies at once, without closing the store:
    // only what each call flushed can be on disk.
    restartStore();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child makes no checks of its own, since a failure recorded in its copy of the process
    // would never reach the parent.
    if (child == 0) {
        SaveManage::getInstance()->setIntSave(SAVE_ID_INT_COIN, 250);
        SaveManage::getInstance()->setBoolSave(SAVE_ID_BOOL_IS_SOUND_ON, false);
        // The id's INT is only part of its name: a float can be stored under it and is read back
        // as one.
        SaveManage::getInstance()->setFloatSave(SAVE_ID_INT_STAR_TOTAL, 2.5f);
        Permission::getInstance()->unlockItemPermission("Box_Red");
        // _exit skips destructors and exit handlers, which might flush the store, and keeps the
        // child from running on into the parent's half of the test.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    auto disk = reopen();
    // Each default differs from the expected value (-1 against 250, true against false), so a key
    // missing from the file fails the check.
    EXPECT_EQ(disk->getIntegerForKey("SAVE_ID_INT_COIN", -1), 250);
    EXPECT_FALSE(disk->getBoolForKey("SAVE_ID_BOOL_IS_SOUND_ON", true));
    EXPECT_FLOAT_EQ(disk->getFloatForKey("SAVE_ID_INT_STAR_TOTAL", 0), 2.5f);
    EXPECT_TRUE(disk->getBoolForKey("Box_Red", false));
}

TEST_F(SaveTest, ValuesSurviveARestart) {
    save()->setIntSave(SAVE_ID_INT_COIN, 77);
    save()->setIntSave(SAVE_ID_INT_ROLE_LEVEL, 4);
    restartStore();
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 77);
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0), 4);
}

// The inner block destroys the hand-opened store before save() reads the same file.
TEST_F(SaveTest, AStoreWrittenByAnEarlierBuildIsReadUnchanged) {
    {
        auto old = KeyValueStore::open(data.str() + "/store.sqlite");
        old->setIntegerForKey("SAVE_ID_INT_COIN", 1234);
        old->setBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", true);
        old->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", 9);
    }
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 1234);
    EXPECT_TRUE(save()->getBoolSave(SAVE_ID_BOOL_IS_FIRST_INSTALL, false));
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_GAME_DAYS, 0), 9);
}

TEST_F(SaveTest, UnlockThenLockReadsFalseAndBothAreFlushed) {
    Permission* p = Permission::getInstance();
    p->unlockItemPermission("Box_Red");
    EXPECT_TRUE(p->getItemPermission("Box_Red"));
    EXPECT_TRUE(reopen()->getBoolForKey("Box_Red", false));
    p->lockItemPermission("Box_Red");
    EXPECT_FALSE(p->getItemPermission("Box_Red"));
    auto other = reopen();
    // Locking stores false under the key and does not remove it; the default of true below would
    // show a missing key.
    EXPECT_TRUE(other->hasKey("Box_Red"));
    EXPECT_FALSE(other->getBoolForKey("Box_Red", true));
}

TEST_F(SaveTest, EqualItemKeysShareOneFlag) {
    Permission* p = Permission::getInstance();
    p->unlockItemPermission("Shared_Key");
    // The key is joined at run time, so the match has to be by text and not by the literal's
    // address. A longer key with the same start stays locked.
    EXPECT_TRUE(p->getItemPermission(std::string("Shared_") + "Key"));
    EXPECT_FALSE(p->getItemPermission("Shared_Key2"));
}

TEST_F(SaveTest, AnUnlockKeyEqualToASavedValueKeyCannotTouchProgress) {
    save()->setIntSave(SAVE_ID_INT_COIN, 40);
    store()->setIntegerForKey(SAVE_KEY_LOGIN_DAY, 3);
    LogCapture log;
    Permission* p = Permission::getInstance();
    for (const char* key : {"SAVE_ID_INT_COIN", "Enum_SaveID_LoginDay", "Enum_SaveID_CaptureReward",
                            "Enum_SaveID_LoginDateTime", "HAS_RUN_MINIGAME"}) {
        // A lock or unlock that got through would overwrite the 40 coins or the login day of 3
        // with a flag.
        p->lockItemPermission(key);
        p->unlockItemPermission(key);
        EXPECT_FALSE(p->getItemPermission(key)) << key;
    }
    EXPECT_EQ(save()->getIntSave(SAVE_ID_INT_COIN, 0), 40);
    EXPECT_EQ(store()->getIntegerForKey(SAVE_KEY_LOGIN_DAY, 0), 3);
    // Five keys times three calls: the getter logs its refusal too.
    EXPECT_EQ(log.count(LogLevel::Error, "saved-value key"), 15u);
}

TEST_F(SaveTest, ReservedKeysAreKnown) {
    EXPECT_TRUE(SaveMapping::isReservedKey("SAVE_ID_INT_COIN"));
    EXPECT_TRUE(SaveMapping::isReservedKey("SAVE_ID_BOOL_IS_SOUND_ON"));
    EXPECT_TRUE(SaveMapping::isReservedKey("Enum_SaveID_CaptureReward"));
    EXPECT_TRUE(SaveMapping::isReservedKey("HAS_RUN_MINIGAME"));
    EXPECT_FALSE(SaveMapping::isReservedKey("Material_Tomato"));
    // An empty key is not reserved, and the comparison is case-sensitive.
    EXPECT_FALSE(SaveMapping::isReservedKey(""));
    EXPECT_FALSE(SaveMapping::isReservedKey("save_id_int_coin"));
}
