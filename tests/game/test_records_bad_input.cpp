// Broken configuration files: each fault gives one error line naming the
// file (and the member) and empty or default values, never a crash.
#include <gtest/gtest.h>

#include "Data/ConfigDataCenter.h"
#include "Entity/Resource.h"
#include "test_config_fixture.h"

namespace {

// Points the configuration at the "broken" fixture folder, then lets each test trigger the reading
// of its tables and compare two things: what the registries return and which lines were logged.
// linesWith counts the lines holding all the given pieces, so a count of 1 proves both that a
// fault is reported and that it is not repeated.
class BadConfigTest : public ConfigTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and only then is the folder changed, so the registries
        // asked for in a test read the broken files.
        ConfigTest::SetUp();
        useFolder(fixtureDir("broken"));
    }
};

TEST_F(BadConfigTest, UnreadableTablesLeaveTheirListsEmpty) {
    // Obtaining the registry is what reads its tables, so it has to come before the log is
    // examined.
    ItemList* items = ItemList::getInstance();
    struct Case {
        const char* file;
        const char* fault;
        size_t rows;
    } cases[] = {
        {"config/Item.json", "not valid JSON", items->getItem().size()},
        {"config/Avatar.json", "not valid JSON", items->getAvatar().size()},
        {"config/Level.json", "not an array", items->getLevel().size()},
        {"config/BoundBox.json", "not found", items->getBoundingBox().size()},
        {"config/Images.json", "not found", items->getImages().size()},
        {"config/Module.json", "not found", items->getModule().size()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rows, 0u) << c.file;
        // The first count allows one line in total for the file, the second demands that this same
        // line also names the fault. Either check alone would let a second, unrelated line or a
        // wrong reason pass.
        EXPECT_EQ(linesWith({c.file}), 1u) << c.file << "\n" << allLines();
        EXPECT_EQ(linesWith({c.file, c.fault}), 1u) << c.file << "\n" << allLines();
    }
    // Lookups on the empty tables must answer with null or an empty list, so callers can treat a
    // broken file like an unknown id.
    EXPECT_EQ(items->getItemByID(0), nullptr);
    EXPECT_EQ(items->getLevelByID(1), nullptr);
    EXPECT_EQ(items->getModuleByWindowID(41), nullptr);
    EXPECT_TRUE(items->getAvatarClass(1).empty());
}

TEST_F(BadConfigTest, OtherRegistriesOfUnreadableFilesAreEmpty) {
    // As with ItemList, each registry is asked first and its log line checked afterwards, because
    // the line appears only once the file has been read.
    EXPECT_EQ(MessageList::getInstance()->getMessageByID(1), nullptr);
    EXPECT_EQ(linesWith({"config/Message.json", "not valid JSON"}), 1u) << allLines();

    EXPECT_EQ(RoleList::getInstance()->getRoleByID(1), nullptr);
    EXPECT_EQ(linesWith({"config/Role.json", "not an array"}), 1u) << allLines();

    EXPECT_EQ(RoleActionList::getInstance()->getRoleActionByID(1, 0), nullptr);
    EXPECT_EQ(linesWith({"config/RoleAction.json", "not found"}), 1u) << allLines();

    // loadAll returns records the caller must delete; here the list is expected to be empty, so
    // there is nothing to free.
    std::vector<Resource*> sheets = Resource::loadAll();
    EXPECT_TRUE(sheets.empty());
    EXPECT_EQ(linesWith({"config/Gather.json", "not found"}), 1u) << allLines();

    // An empty array is a valid table without rows: nothing to report.
    EXPECT_TRUE(AniList::getInstance()->getAll().empty());
    EXPECT_EQ(AniList::getInstance()->getAnimationByID(1), nullptr);
    EXPECT_EQ(AniList::getInstance()->getActionTimeByID(1, true, true), nullptr);
    EXPECT_EQ(AniList::getInstance()->getAnimationArmature(11), nullptr);
    EXPECT_EQ(linesWith({"config/Ani.json"}), 0u) << allLines();
}

TEST_F(BadConfigTest, WrongKindsReadAsAbsentAndNameTheMember) {
    SoundList* sounds = SoundList::getInstance();
    std::vector<Sound*> all = sounds->getAllSounds();
    // The row with the wrong kinds is kept, not dropped: its bad members fall back to 0 or false
    // while the row still counts. The assertion also protects the index 0 below.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->SoundID, 0);
    EXPECT_EQ(all[0]->SceneID, 0);
    EXPECT_FALSE(all[0]->IsMusic);
    EXPECT_EQ(all[0]->soundFile(), "tap.ogg");
    // The quotation marks are part of the searched text, so a member is matched by its whole
    // quoted name and not by a longer name containing it.
    for (const char* member : {"\"SoundID\"", "\"SceneID\"", "\"IsMusic\"", "\"AndroidFile\""})
        EXPECT_EQ(linesWith({"config/Sound.json", member}), 1u) << member << "\n" << allLines();
    // A faulty row does not spoil its neighbour, which is still found by id.
    ASSERT_NE(sounds->getSoundByID(51), nullptr);
    EXPECT_EQ(sounds->getSoundByID(51)->soundFile(), "sound/ui/ui_51.ogg");

    ItemList* items = ItemList::getInstance();
    ASSERT_NE(items->getModelByID(1), nullptr);
    EXPECT_TRUE(items->getModelByID(1)->Formula.empty());
    EXPECT_EQ(linesWith({"config/Model.json", "\"Formula\""}), 1u) << allLines();
    ASSERT_EQ(items->getDailyTask().size(), 1u);
    // Only the bad member is lost: ID reads as 0, yet Models of the same row keeps its two
    // entries.
    EXPECT_EQ(items->getDailyTask()[0]->ID, 0);
    EXPECT_EQ(items->getDailyTask()[0]->Models, (std::vector<int>{1, 2}));
    EXPECT_EQ(linesWith({"config/DailyTask.json", "\"ID\""}), 1u) << allLines();
    EXPECT_FALSE(items->getMedalCardById(2)->IsLock);  // true is not a flag value
    EXPECT_EQ(linesWith({"config/MedalCard.json", "\"IsLock\""}), 1u) << allLines();

    // The list is built by hand with its own dot table, so this check does not depend on a path
    // layout. Dot_0 is put at (1, 2), which the step's position must repeat even though two other
    // members of that row are faulty.
    PathList paths(ConfigDataCenter::getInstance()->path(), {{"Dot_0", {1, 2}}});
    std::vector<Path*> steps = paths.getPathListByID(1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0]->Delay, 0.0f);
    EXPECT_EQ(steps[0]->ScaleX, 0);
    EXPECT_EQ(steps[0]->position, stage::Vec2(1, 2));
    EXPECT_EQ(linesWith({"config/Path.json", "\"Delay\""}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Path.json", "\"ScaleX\""}), 1u) << allLines();
}

TEST_F(BadConfigTest, ElementsThatAreNotObjectsAreSkipped) {
    ItemList* items = ItemList::getInstance();
    // The element that is not an object leaves no null entry behind; the list holds just the two
    // usable rows. The log names it by its position, counted from 0.
    EXPECT_EQ(items->getFoodMaterials().size(), 2u);
    EXPECT_EQ(items->getFoodMaterialsByID(1)->Note, "Tomato");
    EXPECT_EQ(linesWith({"config/Material.json", "element 0"}), 1u) << allLines();
}

TEST_F(BadConfigTest, UnlockKeysThatCollideAreReported) {
    // The returned pointer is not needed: the call makes the tables load, and the key checks log
    // their findings during that load.
    ItemList::getInstance();
    // A saved-value name, a direct saved key and a key shared by two tables.
    EXPECT_EQ(linesWith({"config/Material.json", "\"SAVE_ID_INT_COIN\"", "saved-value key"}), 1u) << allLines();
    // This key is refused although it lacks the usual prefix, because it is itself the name under
    // which a value is saved.
    EXPECT_EQ(linesWith({"config/MedalCard.json", "\"HAS_RUN_MINIGAME\"", "saved-value key"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/LoginReward.json", "\"Enum_SaveID_LoginDay\""}), 1u) << allLines();
    // The line is logged against the later table and names the earlier owner with its row, so both
    // places can be found.
    EXPECT_EQ(linesWith({"config/MedalCard.json", "\"Shared_Key\"", "already used by config/Material.json ID 2"}), 1u)
        << allLines();
    // The rows stay as written.
    EXPECT_EQ(ItemList::getInstance()->getMedalCardById(1)->Key, "Shared_Key");
}

TEST(ReservedSaveKeys, NamesOfTheSavedValues) {
    for (const char* key : {"SAVE_ID_INT_COIN", "SAVE_ID_BOOL_IS_SOUND_ON", "SAVE_ID_MAX", "Enum_SaveID_CaptureReward",
                            "Enum_SaveID_LoginDay", "Enum_SaveID_LoginDateTime", "HAS_RUN_MINIGAME"})
        EXPECT_TRUE(ItemList::isReservedSaveKey(key)) << key;
    // Near misses must stay usable: the comparison respects case, a longer name such as
    // "HAS_RUN_MINIGAME2" is not caught by its beginning, and an empty key is not reserved.
    for (const char* key : {"Material_tomato", "Medal_01", "save_id_int_coin", "HAS_RUN_MINIGAME2", ""})
        EXPECT_FALSE(ItemList::isReservedSaveKey(key)) << key;
}

}  // namespace
