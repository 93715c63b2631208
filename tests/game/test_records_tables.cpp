// The record classes and their registries on small fixture tables: field
// conversions, lookups by id (first row wins), filters and orderings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "Data/ConfigDataCenter.h"
#include "Entity/Resource.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/ui/ActionTimeline.h"
#include "test_config_fixture.h"

namespace {

// Reads small, well-formed tables from the "tables" fixture folder, where repeated ids, gaps and
// absent members are placed on purpose. The tests ask the registries for records and then check
// the log for the lines that loading produced. Every expected number here belongs to those fixture
// files, so a change to a fixture row has to be matched in the tests that use it.
class RecordsTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        useFolder(fixtureDir("tables"));
    }
    // The first call in a test loads the item tables and writes their log lines; later calls only
    // return the registry.
    ItemList* items() { return ItemList::getInstance(); }
};

// Reduces a list of records to one integer member, chosen by a member pointer, so that a single
// comparison covers contents, order and repeats: two rows with ID 12 give 12 twice.
template <class T>
std::vector<int> idsOf(const std::vector<T*>& list, int T::*field) {
    std::vector<int> ids;
    for (T* r : list) ids.push_back(r->*field);
    return ids;
}

TEST_F(RecordsTest, ItemFieldsConvertByKind) {
    Item* plain = items()->getItemByID(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->StandScale, 1.5f);
    EXPECT_FLOAT_EQ(plain->TouchScale, 1.2f);
    EXPECT_EQ(plain->Image, "");  // "null" means none
    EXPECT_EQ(plain->BlockName, "Panel_Hit");
    EXPECT_EQ(plain->TriggerAnimation, 1);

    Item* egg = items()->getItemByID(12);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->Image, "Null");  // only the exact text "null" is cleared
    // An image and a block name are handled separately: this item has a text for one and an empty
    // string for the other.
    EXPECT_EQ(egg->BlockName, "");
    EXPECT_EQ(egg->ArmatureID, 112);
    EXPECT_EQ(egg->SoundID, (std::vector<int>{5, 255}));
    // With the list {5, 255} the held sound is the second entry, which is why a shorter list
    // cannot supply one.
    EXPECT_EQ(egg->heldSoundID(), 255);

    Item* bare = items()->getItemByID(14);
    ASSERT_NE(bare, nullptr);
    // Members absent from the row read as zero or empty, so a caller sees a scale of 0 here and
    // not 1.
    EXPECT_FLOAT_EQ(bare->StandScale, 0.0f);
    EXPECT_TRUE(bare->SoundID.empty());
    EXPECT_EQ(bare->heldSoundID(), 0);
    EXPECT_EQ(items()->getItemByID(99), nullptr);
}

TEST_F(RecordsTest, ShortHeldSoundListMeansNoSoundAndIsLogged) {
    Item* item = items()->getItemByID(13);
    ASSERT_NE(item, nullptr);
    // The trigger type asks for a held sound, but the list is too short to hold one. The answer is
    // 0, the same as for an item without sounds.
    EXPECT_EQ(item->SoundTriggerType, 1);
    EXPECT_EQ(item->heldSoundID(), 0);
    // The fault is logged for item 13 alone; item 12, whose list has both entries, must not be
    // mentioned.
    EXPECT_EQ(linesWith({"config/Item.json", "item 13", "\"SoundID\""}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Item.json", "item 12", "\"SoundID\""}), 0u);
}

TEST_F(RecordsTest, FirstRowOfAnIdWinsAndTheRepeatIsLogged) {
    // Two rows carry the id 12. Getting "Null" shows the lookup stopped at the first one.
    EXPECT_EQ(items()->getItemByID(12)->Image, "Null");
    EXPECT_EQ(items()->getFoodMaterialsByID(3)->Note, "Mushroom");
    // The repeated id is reported once per table, with the file's name and the id.
    EXPECT_EQ(linesWith({"config/Item.json", "\"ID\" 12"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Material.json", "\"ID\" 3"}), 1u) << allLines();
    // Whole lists keep every row in file order, repeats included.
    EXPECT_EQ(idsOf(items()->getItem(), &Item::ID), (std::vector<int>{0, 12, 12, 13, 14}));
}

TEST_F(RecordsTest, RecipeFormulaKeepsRepeatsInOrder) {
    Model* m = items()->getModelByID(1);
    ASSERT_NE(m, nullptr);
    // The same ingredient twice means two portions, so the formula must not be turned into a set
    // or sorted.
    EXPECT_EQ(m->Formula, (std::vector<int>{3, 3, 7}));
    EXPECT_TRUE(m->Icons.empty());
    EXPECT_TRUE(items()->getModelByID(2)->Formula.empty());
}

TEST_F(RecordsTest, IngredientFieldsAndFilters) {
    FoodMaterials* p = items()->getFoodMaterialsByID(7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Key, "Material_pineapple");
    EXPECT_EQ(p->Icons, (std::vector<int>{1071}));
    EXPECT_EQ(p->DisposeType, 5);
    EXPECT_EQ(p->Price, 5);
    EXPECT_EQ(p->Profit, 10);
    // The filter compares the row's level with the one asked for and keeps the matching rows, here
    // the ingredients 7 and 17.
    EXPECT_EQ(idsOf(items()->getFoodMaterialsByLevel(2), &FoodMaterials::ID), (std::vector<int>{7, 17}));

    // By type over a given list, in that list's order with repeats.
    auto* sauce = items()->getFoodMaterialsByID(20);
    auto* mushroom = items()->getFoodMaterialsByID(3);
    // The sauce is put in twice around a mushroom of another type. The filter must drop the
    // mushroom and return both sauce entries, as it works on the given list and not on the whole
    // table.
    std::vector<FoodMaterials*> chosen{sauce, mushroom, sauce};
    EXPECT_EQ(items()->getFoodMaterialsByType(chosen, 6), (std::vector<FoodMaterials*>{sauce, sauce}));
    EXPECT_TRUE(items()->getFoodMaterialsByType({}, 6).empty());
}

TEST_F(RecordsTest, BoxOptionsByTypeAndLevel) {
    EXPECT_EQ(items()->getBoundingBoxById(2)->IsLock, 2);  // any non-zero value locks
    EXPECT_EQ(idsOf(items()->getBoundingBoxByType(1), &BoundingBox::ID), (std::vector<int>{1, 2}));
    // Ids need not be consecutive: the level filter returns 2 and 150 side by side.
    EXPECT_EQ(idsOf(items()->getBoundingBoxByLevel(3), &BoundingBox::ID), (std::vector<int>{2, 150}));
    // A type no row uses gives an empty list, not null or an error.
    EXPECT_TRUE(items()->getBoundingBoxByType(6).empty());
    EXPECT_EQ(items()->getBoundingBoxById(81)->Icons, (std::vector<int>{2811, 2812}));
}

TEST_F(RecordsTest, AvatarClassIsSortedByIndex) {
    // The ids come out as 12, 13, 11, which no ordering by id would give: the rows follow their
    // Index member.
    EXPECT_EQ(idsOf(items()->getAvatarClass(1), &Avatar::AvatarID), (std::vector<int>{12, 13, 11}));
    EXPECT_TRUE(items()->getAvatarClass(4).empty());
    // The level filter does not use that ordering, so avatar 11 comes before 13 here, while the
    // class list has them the other way round.
    EXPECT_EQ(idsOf(items()->getAvatarByLevel(4), &Avatar::AvatarID), (std::vector<int>{11, 13}));
    Avatar* pants = items()->getAvatarByID(21);
    ASSERT_NE(pants, nullptr);
    EXPECT_EQ(pants->AniIcon, "imgs/ani_pants.png");
    EXPECT_EQ(pants->Price, 30);
}

TEST_F(RecordsTest, DayPlansAndChores) {
    DailyTask* fixed = items()->getDailyTaskByID(1);
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->IsRandom);
    // The task lists before and after the random part are separate members, each kept in the order
    // written.
    EXPECT_EQ(fixed->Demands, (std::vector<int>{1, 3}));
    EXPECT_EQ(fixed->BeforeRandomTask, (std::vector<int>{3, 4}));
    EXPECT_EQ(fixed->AfterTask, (std::vector<int>{5}));
    EXPECT_TRUE(items()->getDailyTaskByID(2)->IsRandom);
    EXPECT_TRUE(items()->getDailyTaskByID(2)->Demands.empty());

    // A chore is found by any of its windows; the first chore listing it wins.
    EXPECT_EQ(items()->getModuleByWindowID(41)->ID, 3);
    EXPECT_EQ(items()->getModuleByWindowID(42)->ID, 5);
    EXPECT_EQ(items()->getModuleByWindowID(43)->ID, 5);
    EXPECT_EQ(items()->getModuleByWindowID(40), nullptr);
    EXPECT_EQ(items()->getModuleByID(5)->windowID.front(), 42);
    EXPECT_FALSE(items()->getModuleByID(5)->IsUnlock);
}

TEST_F(RecordsTest, MedalsRewardsAndPictures) {
    EXPECT_FALSE(items()->getMedalCardById(1)->IsLock);
    // IsLock of a medal is a boolean, whereas the box option's IsLock above keeps its number.
    EXPECT_TRUE(items()->getMedalCardById(2)->IsLock);
    EXPECT_EQ(items()->getMedalCard().size(), 2u);
    LoginRewardItem* day2 = items()->getLoginRewardByDay(2);
    ASSERT_NE(day2, nullptr);
    EXPECT_EQ(day2->BonusType, 1);
    EXPECT_EQ(day2->BonusID, 13);
    // Days without a row return null, so code that walks through the days must check the result.
    EXPECT_EQ(items()->getLoginRewardByDay(3), nullptr);
    EXPECT_EQ(items()->getImagesByID(551)->Path, "imgs/tidy/pizza_good_1.png");
}

TEST_F(RecordsTest, LevelRowsAreCheckedWhenRead) {
    // Called only for its effect: loading the tables runs the level checks that write the lines
    // counted below.
    items();
    EXPECT_EQ(linesWith({"config/Level.json", "level 7", "missing"}), 1u) << allLines();
    EXPECT_EQ(linesWith({"config/Level.json", "level 4", "\"LvUpExp\""}), 1u) << allLines();
    // The total of 2 shows that the gap at level 7 and the faulty level 4 are the only complaints;
    // the other rows pass silently.
    EXPECT_EQ(linesWith({"config/Level.json"}), 2u) << allLines();
    EXPECT_EQ(items()->getLevelByID(4)->LvUpExp, 0);  // kept as written
    // Rows after the gap are still found, so the lookup goes by the level's own number and not by
    // its position in the table.
    EXPECT_EQ(items()->getLevelByID(22)->LvUpExp, 220);
}

TEST_F(RecordsTest, MessagesFirstRowWinsAndTextIsKeptByteForByte) {
    MessageList* list = MessageList::getInstance();
    ASSERT_NE(list->getMessageByID(3), nullptr);
    // Message 3 occurs twice in the table; this is the text of the first row.
    EXPECT_EQ(list->getMessageByID(3)->Name, "You need more coins.");
    // The escapes spell the expected UTF-8 bytes out, so the check does not depend on how this
    // source file is encoded. Characters of two and three bytes must come through without being
    // changed or cut.
    EXPECT_EQ(list->getMessageByID(19)->Name, "F\xC3\xBCr Eltern \xE2\x80\x93 \xE5\xAE\xB6\xE9\x95\xBF");
    EXPECT_EQ(list->getMessageByID(4), nullptr);
    EXPECT_EQ(linesWith({"config/Message.json", "\"ID\" 3"}), 1u);
}

TEST_F(RecordsTest, AnimationsByIdFirstRowWinsAndMissingIdIsZero) {
    AniList* list = AniList::getInstance();
    ASSERT_NE(list->getAniByID(1), nullptr);
    EXPECT_EQ(list->getAniByID(1)->FilePath, "ui/Node_Guide_Finger.csb");
    EXPECT_EQ(list->getAnimationName(1), "animation0");
    // A row without an id is not thrown away: it reads as id 0 and can be looked up under it.
    ASSERT_NE(list->getAniByID(0), nullptr);
    EXPECT_EQ(list->getAniByID(0)->FilePath, "ui/no_id.csb");
    EXPECT_EQ(list->getAniByID(11)->FileName, "rating_stars");
    // For an unknown id the record lookup gives null but the name lookup gives an empty string, so
    // the name can be used without a null check.
    EXPECT_EQ(list->getAniByID(5), nullptr);
    EXPECT_EQ(list->getAnimationName(5), "");
    // All rows are counted, including the one without an id.
    EXPECT_EQ(list->getAll().size(), 5u);
}

TEST_F(RecordsTest, AnimationsLoadTheirLayoutsAndTimelines) {
    AniList* list = AniList::getInstance();
    stage::Node* node = list->getAnimationByID(1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "Node_Finger");

    // The second argument asks for playing and the third for looping. The clip starts at frame 10,
    // so a timeline that merely started at 0 would be caught.
    stage::ui::ActionTimeline* playing = list->getActionTimeByID(1, true, true);
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_TRUE(playing->isLoop());
    EXPECT_EQ(playing->getStartFrame(), 10);

    stage::ui::ActionTimeline* once = list->getActionTimeByID(1, true, false);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(once->isLoop());

    // Without the play flag, or without a clip name, it waits at frame 0.
    for (auto* still : {list->getActionTimeByID(1, false, true), list->getActionTimeByID(2, true, true)}) {
        // ASSERT stops before the pointer is used; a null here would mean the timeline was not
        // made at all, which is a different failure from one that waits.
        ASSERT_NE(still, nullptr);
        EXPECT_FALSE(still->isPlaying());
        EXPECT_EQ(still->getCurrentFrame(), 0);
    }
    EXPECT_EQ(list->getActionTimeByID(3, true, true), nullptr);  // a layout without a timeline
    EXPECT_EQ(list->getActionTimeByID(99, true, true), nullptr);
    EXPECT_EQ(list->getAnimationByID(99), nullptr);
}

TEST_F(RecordsTest, ArmatureThatCannotBeMadeIsNullWithOneCheckLine) {
    AniList* list = AniList::getInstance();
    // The registry was fetched one line earlier, so lines from loading its table are already in
    // the log. Clearing afterwards leaves only what the armature calls write.
    logLines().clear();
    EXPECT_EQ(list->getAnimationArmature(99), nullptr);  // no record: a debug line only
    EXPECT_EQ(logLines().size(), 0u) << allLines();
    // Here the record exists but its armature cannot be built, so unlike the unknown id above this
    // case must leave exactly one line.
    EXPECT_EQ(list->getAnimationArmature(11), nullptr);  // the armature file is missing
    EXPECT_EQ(linesWith({"getAnimationArmature"}), 1u) << allLines();
}

TEST_F(RecordsTest, PathDotsComeFromThePathLayout) {
    std::map<std::string, stage::Vec2> dots = PathList::loadDots();
    // The exact count matters as much as the positions: nodes of the layout that are not dots must
    // not slip into the map.
    EXPECT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots["Dot_0"], stage::Vec2(-80, 120));
    EXPECT_EQ(dots["Dot_1"], stage::Vec2(40, 120));
    EXPECT_EQ(dots["Dot_3"], stage::Vec2(300, 90));
    // The path table refers to this name, but the layout has no such dot, so the map must not
    // contain it. Asking with count avoids the entry that operator[] would create.
    EXPECT_EQ(dots.count("Dot_31"), 0u);

    // The shared list resolves its steps against the dots of the layout, so step one lands on the
    // same point as Dot_0 above.
    std::vector<Path*> steps = PathList::getInstance()->getPathListByID(1);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]->position, stage::Vec2(-80, 120));
    EXPECT_EQ(steps[1]->position, stage::Vec2(40, 120));

    logLines().clear();
    // A missing layout yields an empty map and one log line. The log was cleared just before, so
    // earlier lines cannot be counted.
    EXPECT_TRUE(PathList::loadDots("ui/UI_Missing.csb").empty());
    EXPECT_EQ(linesWith({"UI_Missing"}), 1u) << allLines();
}

TEST_F(RecordsTest, SoundsFirstRowPathsAndScenes) {
    SoundList* list = SoundList::getInstance();
    // Id 77 occurs twice in the table; the file and key checked here come from its first row.
    Sound* bell = list->getSoundByID(77);
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->soundFile(), "sound/bell.ogg");
    EXPECT_EQ(bell->SoundKey, "BELL");
    EXPECT_TRUE(list->getSoundByID(2)->IsMusic);
    EXPECT_EQ(list->getSoundByID(9)->soundFile(), "");  // "null": no file
    EXPECT_EQ(list->getSoundByID(10), nullptr);
    // The scene's sounds come in table order, 77 before 9, and not sorted by id. The list has 77
    // once.
    EXPECT_EQ(idsOf(list->getSoundListByScene(4), &Sound::SoundID), (std::vector<int>{77, 9}));
    EXPECT_EQ(list->getAllSounds().size(), 4u);
    EXPECT_EQ(linesWith({"config/Sound.json", "\"SoundID\" 77"}), 1u);
}

TEST_F(RecordsTest, SpriteSheetRows) {
    // loadAll makes new records on each call and leaves them to the caller, which is why the loop
    // at the end deletes every one.
    std::vector<Resource*> rows = Resource::loadAll();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->plistPath(), "imgs/plist/loading.plist");
    EXPECT_EQ(rows[0]->Scene, RESOURCE_SCENE_LOADING);
    // A row without a sheet stays in the list, so a caller has to ask hasSheet or expect an empty
    // path.
    EXPECT_FALSE(rows[1]->hasSheet());
    EXPECT_EQ(rows[1]->plistPath(), "");
    EXPECT_EQ(rows[2]->plistPath(), "imgs/plist/hall.plist");
    for (Resource* r : rows) delete r;
}

TEST_F(RecordsTest, RolesFirstRowWinsWithSizesAndPoints) {
    RoleList* roles = RoleList::getInstance();
    Role* tommy = roles->getRoleByID(1);
    ASSERT_NE(tommy, nullptr);
    EXPECT_EQ(tommy->Name, "Tommy");
    EXPECT_EQ(tommy->Atals, "skeleton/role/role1.atlas");
    // Size and positions are combined from the row into value types; a point the row leaves at
    // zero reads as (0, 0).
    EXPECT_EQ(tommy->Size, stage::Size(160, 300));
    EXPECT_EQ(tommy->SelectUIPos, stage::Vec2(3.5f, -2.0f));
    EXPECT_EQ(tommy->ClothPos, stage::Vec2(0, 0));
    EXPECT_EQ(roles->getRoleByID(5)->Type, E_ROLE_TYPE_DELIVERY);
    // Role ids have gaps: 1 and 5 exist, while 2 gives null.
    EXPECT_EQ(roles->getRoleByID(2), nullptr);
    EXPECT_EQ(linesWith({"config/Role.json", "\"ID\" 1"}), 1u);
}

TEST_F(RecordsTest, RoleActionsByRoleAndNumber) {
    RoleActionList* actions = RoleActionList::getInstance();
    // An action is found by role and number together. Number 11 exists for role 1 but not for role
    // 5, so the role must take part in the lookup.
    ASSERT_NE(actions->getRoleActionByID(1, 11), nullptr);
    EXPECT_EQ(actions->getRoleActionByID(1, 11)->ActionName, "walk");
    EXPECT_EQ(actions->getRoleActionByID(5, 0)->ActionName, "idle5");
    EXPECT_EQ(actions->getRoleActionByID(5, 11), nullptr);
    // The repeated row is reported with both numbers, since neither of them identifies an action
    // alone.
    EXPECT_EQ(linesWith({"config/RoleAction.json", "role 1 action 11"}), 1u);
}

TEST_F(RecordsTest, PathStepsSortedResolvedAndInTenths) {
    // The dots are passed in, so the expected positions are those written here and independent of
    // the layout file.
    PathList list(ConfigDataCenter::getInstance()->path(),
                  {{"Dot_0", {10, 20}}, {"Dot_1", {30, 40}}, {"Dot_3", {50, 60}}});
    std::vector<Path*> steps = list.getPathListByID(1);
    ASSERT_EQ(steps.size(), 3u);
    // The steps are returned by rising Index, whatever their order in the table, because a walker
    // follows the list from front to back.
    EXPECT_EQ(steps[0]->Index, 1);
    EXPECT_EQ(steps[1]->Index, 2);
    EXPECT_EQ(steps[2]->Index, 3);
    EXPECT_FLOAT_EQ(steps[0]->Delay, 1.5f);
    EXPECT_EQ(steps[0]->position, stage::Vec2(10, 20));
    EXPECT_EQ(steps[2]->position, stage::Vec2(50, 60));

    std::vector<Path*> out = list.getPathListByID(2);
    ASSERT_EQ(out.size(), 1u);
    // Negative values survive the conversion: -1 must not be read as 0 or made positive.
    EXPECT_EQ(out[0]->ScaleX, -1);
    EXPECT_EQ(out[0]->IsBack, 1);
    // A step whose dot cannot be found is kept at the origin and logged, so the path does not lose
    // a step.
    EXPECT_EQ(out[0]->position, stage::Vec2(0, 0));  // "Dot_31" is not a dot
    EXPECT_EQ(linesWith({"config/Path.json", "Dot_31"}), 1u) << allLines();
    EXPECT_TRUE(list.getPathListByID(7).empty());
}

// ---- login reward: two values directly in the key-value store ------------

class LoginRewardTest : public RecordsTest {
protected:
    // Gives each test an empty store in a folder of its own, on top of the record tables.
    void SetUp() override {
        RecordsTest::SetUp();
        // The process id and the test's name make the folder unique, so tests running at the same
        // time in separate processes do not share a store.
        dir_ =
            std::filesystem::temp_directory_path() / ("pizzeria_login_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run that broke off is cleared
        // first; otherwise its saved day would spoil the first-run checks.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // An already open store would keep using its old file. It is closed before the path
        // changes, so the next getInstance opens one in the new folder.
        stage::KeyValueStore::destroyInstance();
        savedWritable_ = stage::FileUtils::getInstance()->getWritablePath();
        stage::FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
    }
    void TearDown() override {
        // The store is closed first, then the path is put back and the folder removed, so no open
        // store is left on a deleted file and the next test finds the former path.
        stage::KeyValueStore::destroyInstance();
        stage::FileUtils::getInstance()->setWritablePath(savedWritable_);
        std::filesystem::remove_all(dir_);
        RecordsTest::TearDown();
    }
    std::filesystem::path dir_;
    std::string savedWritable_;
};

TEST_F(LoginRewardTest, RuleByElapsedTimeAndClaimedDays) {
    struct Case {
        int day, last, now;
        bool available;
    } cases[] = {
        {0, 0, 1700000000, true},                                       // first run
        {2, 100000, 186399, false},                                     // one second short of a day
        {2, 100000, 186400, true},                                      // exactly a day
        {7, 100000, 900000, false},                                     // all seven taken
        {6, 100000, 900000, true},         {2, 100000, 100000, false},  // clock not moved
        {2, 100000, 50000, false},                                      // clock set back
        {2, -2000000000, 2000000000, true}                              // far apart: no overflow
    };
    // Each case overwrites the day and time of the previous one, and the current time is passed
    // in, so no real clock is involved. For the last case the difference is 4'000'000'000 seconds,
    // more than a 32-bit int can hold, and the answer must still be true.
    for (const Case& c : cases) {
        items()->saveLastLoginTime(c.day, c.last);
        EXPECT_EQ(items()->isLoginRewardAvailableAt(c.now), c.available)
            << "day " << c.day << " last " << c.last << " now " << c.now;
    }
}

TEST_F(LoginRewardTest, SavedValuesSurviveARestart) {
    // With nothing saved, both values read as 0, which is the state the rule above treats as a
    // first run.
    EXPECT_EQ(items()->getLoginDay(), 0);
    EXPECT_EQ(items()->getLastLoginTime(), 0);
    items()->saveLastLoginTime(3, 1234567);
    // Dropping the store object stands for a restart: the next access has to open the file again
    // and read what was written to it.
    stage::KeyValueStore::destroyInstance();
    EXPECT_EQ(items()->getLoginDay(), 3);
    EXPECT_EQ(items()->getLastLoginTime(), 1234567);
    // Read past ItemList, under the key used in the store. The default of -1 would expose a
    // missing key instead of letting it look like day 0.
    EXPECT_EQ(stage::KeyValueStore::getInstance()->getIntegerForKey("Enum_SaveID_LoginDay", -1), 3);
}

}  // namespace
