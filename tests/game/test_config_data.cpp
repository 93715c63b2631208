// The game's own configuration files: every table reads without a logged
// problem, the rows the game asks for exist, and every id one file names
// exists in the file it points to.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Data/ConfigDataCenter.h"
#include "Entity/Resource.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/ui/ActionTimeline.h"
#include "test_config_fixture.h"

namespace {

// Checks the shipped configuration tables against each other and against the ids and limits the
// game code counts on. SetUp points the configuration at the real resource folder, after which the
// tests ask the list singletons for rows by id and follow the ids in those rows into other tables.
// Paths and sprite sheets differ: a test builds its own PathList from the path document, and
// deletes the Resource objects that loadAll returns. Checks mostly use EXPECT, so one run reports
// many bad rows; ASSERT stands mainly where later lines would dereference, index or take the front
// of what it checks.
class GameDataTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        useFolder(resDir());
    }
    ItemList* items() { return ItemList::getInstance(); }

    static bool contains(const std::vector<int>& list, int v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    }
    // Looks up each id and reports every missing one, not just the first. An empty list passes, so
    // a caller that needs at least one picture has to check that itself.
    void expectImages(const std::vector<int>& icons, const std::string& owner) {
        for (int id : icons) EXPECT_NE(items()->getImagesByID(id), nullptr) << owner << " names picture " << id;
    }
};

// Brings up the lists so that any complaint about their files is in the log before it is counted.
// The results of the bare getInstance() calls are dropped because only the loading matters here.
TEST_F(GameDataTest, EveryTableReadsCleanly) {
    ItemList* list = items();
    SoundList::getInstance();
    MessageList::getInstance();
    AniList::getInstance();
    RoleList::getInstance();
    RoleActionList::getInstance();
    PathList paths(ConfigDataCenter::getInstance()->path(), {});
    std::vector<Resource*> sheets = Resource::loadAll();
    EXPECT_FALSE(sheets.empty());
    // The caller owns the returned objects, so each is deleted here.
    for (Resource* r : sheets) delete r;
    // Nothing missing, malformed, repeated, of the wrong kind or colliding.
    EXPECT_EQ(logLines().size(), 0u) << allLines();

    // A clean log does not prove that there are rows: an empty array is a valid table and logs
    // nothing. Hence the separate checks that these tables are filled.
    EXPECT_FALSE(list->getAvatar().empty());
    EXPECT_FALSE(list->getBoundingBox().empty());
    EXPECT_FALSE(list->getImages().empty());
    EXPECT_FALSE(list->getModel().empty());
    EXPECT_FALSE(list->getModule().empty());
    EXPECT_FALSE(paths.getAllPaths().empty());
    EXPECT_FALSE(RoleActionList::getInstance()->getRoleActions().empty());
}

// Looks for the rows that are asked for by a fixed number, where a gap in the table would give a
// null pointer.
TEST_F(GameDataTest, RequiredRowsExist) {
    for (int day = 1; day <= 18; ++day) EXPECT_NE(items()->getDailyTaskByID(day), nullptr) << "day " << day;
    for (int level = 1; level <= ItemList::kLevelRows; ++level) {
        Level* row = items()->getLevelByID(level);
        ASSERT_NE(row, nullptr) << "level " << level;
        EXPECT_GT(row->LvUpExp, 0) << "level " << level;
    }
    for (int id : {0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_NE(items()->getItemByID(id), nullptr) << "item " << id;
    for (int id : {150, 151, 81, 101}) EXPECT_NE(items()->getBoundingBoxById(id), nullptr) << "option " << id;
    for (int day = 1; day <= 7; ++day) EXPECT_NE(items()->getLoginRewardByDay(day), nullptr) << "login day " << day;
    // Card 1 must be open from the start, while at least one other card has to be locked.
    ASSERT_NE(items()->getMedalCardById(1), nullptr);
    EXPECT_FALSE(items()->getMedalCardById(1)->IsLock);
    auto cards = items()->getMedalCard();
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [](MedalCard* c) { return c->IsLock; }))
        << "customers need locked cards to bring";
    // Covers pictures 551 to 556 for the good pizzas and 561 to 566 for the bad ones.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NE(items()->getImagesByID(550 + k), nullptr) << "good counter pizza " << k;
        EXPECT_NE(items()->getImagesByID(560 + k), nullptr) << "bad counter pizza " << k;
    }
    // Chores by the window the good-job popup compares: 41 and 40 before
    // opening, 42 (the table clearing) after work.
    for (int window : {40, 41, 42}) {
        Module* m = items()->getModuleByWindowID(window);
        ASSERT_NE(m, nullptr) << "window " << window;
        // A module can list several windows. It is the first entry that has to match, not just any
        // entry.
        EXPECT_EQ(m->windowID.front(), window);
    }
    for (int id : {1, 3, 5, 8, 9, 10, 13, 19, 20, 22})
        EXPECT_NE(MessageList::getInstance()->getMessageByID(id), nullptr) << "message " << id;
    for (int id : {1, 2, 4, 11, 12, 13}) EXPECT_NE(AniList::getInstance()->getAniByID(id), nullptr) << "ani " << id;
    for (int id : {11, 12, 13}) EXPECT_FALSE(AniList::getInstance()->getAniByID(id)->FileName.empty());
}

// Checks that each day has enough recipes, roles and chores for its number of customers. The
// supply of roles is counted once, then each day's demand is held against it.
TEST_F(GameDataTest, DayPlansCanAlwaysBeFilled) {
    RoleList* roles = RoleList::getInstance();
    // Gives -1 for a role that does not exist instead of dereferencing null.
    auto typeOf = [&](int id) { return roles->getRoleByID(id) ? roles->getRoleByID(id)->Type : -1; };
    int deliveryRoles = 0, otherRoles = 0, notEatIn = 0;
    // The conditional picks one of the two counters and the increment applies to that one, so
    // together they add up to 6. The next loop runs to role 7 and adds each comparison as 0 or 1.
    for (int id = 1; id <= 6; ++id) (typeOf(id) == E_ROLE_TYPE_DELIVERY ? deliveryRoles : otherRoles)++;
    for (int id = 1; id <= 7; ++id) notEatIn += typeOf(id) != E_ROLE_TYPE_EAT_IN;
    EXPECT_GE(notEatIn, 2);

    for (DailyTask* day : items()->getDailyTask()) {
        // Adds the day to each failure message of this round. A failed ASSERT leaves the whole
        // test, so the days after it are then not checked.
        SCOPED_TRACE("day " + std::to_string(day->ID));
        EXPECT_GE(day->CustomerCount, 1);
        EXPECT_LE(day->CustomerCount, 6);  // six path pairs
        for (int model : day->Models) EXPECT_NE(items()->getModelByID(model), nullptr) << "recipe " << model;
        if (day->IsRandom) {
            // On a random day only different recipes count. With 3 customers, the recipes {1, 1,
            // 2} shrink to a set of 2 and fail.
            std::set<int> distinct(day->Models.begin(), day->Models.end());
            EXPECT_GE(distinct.size(), static_cast<size_t>(day->CustomerCount));
        } else {
            // On a planned day, customer i takes entry i of both lists, so each needs at least as
            // many entries as there are customers. Recipes may repeat here, and entries beyond the
            // count are not looked at.
            ASSERT_GE(day->Demands.size(), static_cast<size_t>(day->CustomerCount));
            ASSERT_GE(day->Models.size(), static_cast<size_t>(day->CustomerCount));
            int deliveries = 0;
            for (int i = 0; i < day->CustomerCount; ++i) {
                EXPECT_TRUE(day->Demands[i] >= 1 && day->Demands[i] <= 3) << "demand " << day->Demands[i];
                deliveries += day->Demands[i] == 3;
            }
            // The day can be staffed without using a role twice. With 5 customers and 1 delivery,
            // one delivery role and four others must exist among roles 1 to 6.
            EXPECT_LE(deliveries, deliveryRoles);
            EXPECT_LE(day->CustomerCount - deliveries, otherRoles);
        }
        ASSERT_FALSE(day->BeforeMustTasks.empty());
        EXPECT_EQ(day->BeforeMustTasks.front(), 1);  // sweep first
        ASSERT_FALSE(day->BeforeRandomTask.empty());
        for (int chore : day->BeforeRandomTask) {
            // Chores are stored as module ids, not window ids, so each is first looked up and then
            // judged by its first window.
            Module* m = items()->getModuleByID(chore);
            ASSERT_NE(m, nullptr) << "chore " << chore;
            ASSERT_FALSE(m->windowID.empty());
            EXPECT_TRUE(m->windowID.front() == 40 || m->windowID.front() == 41) << "chore " << chore;
        }
        ASSERT_FALSE(day->AfterTask.empty());
        Module* after = items()->getModuleByID(day->AfterTask.front());
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->windowID.front(), 42);
    }
}

// Ingredients are checked first and sorted by shelf, which is their Type. Recipes follow and are
// resolved through the same table.
TEST_F(GameDataTest, RecipesAndIngredientsFitTheKitchen) {
    std::map<int, std::vector<FoodMaterials*>> freeStarters;  // by shelf
    for (FoodMaterials* m : items()->getFoodMaterials()) {
        SCOPED_TRACE("ingredient " + std::to_string(m->ID));
        EXPECT_TRUE(m->Type >= 1 && m->Type <= 6);
        EXPECT_FALSE(m->IconPath.empty());
        EXPECT_GE(m->Price, 0);
        EXPECT_GT(m->Profit, 0);
        expectImages(m->Icons, "ingredient " + std::to_string(m->ID));
        // The cutting and topping steps read these entries by pattern.
        static const size_t needed[] = {5, 4, 3, 3, 4, 10, 3, 4};
        // Must come before the lookup, as the table of sizes has exactly 8 entries. A DisposeType
        // of 5, for example, asks for at least 10 pictures.
        ASSERT_TRUE(m->DisposeType >= 0 && m->DisposeType <= 7);
        EXPECT_GE(m->Icons.size(), needed[m->DisposeType]);
        if (m->Type <= 4) {
            EXPECT_GE(m->DisposeType, 1) << "toppings are cut";
        } else {
            EXPECT_EQ(m->DisposeType, 0) << "herbs and sauces are not cut";
        }
        // Keeps only what a new player can use without paying: open by level 1 and with a price of
        // 0.
        if (m->UnlockLv <= 1 && m->Price == 0) freeStarters[m->Type].push_back(m);
    }
    // Indexing the map creates an empty list for a shelf that never got an entry, so such a shelf
    // fails the check like any other empty one.
    for (int shelf = 1; shelf <= 6; ++shelf)
        EXPECT_FALSE(freeStarters[shelf].empty()) << "shelf " << shelf << " needs a free level-1 ingredient";

    for (Model* recipe : items()->getModel()) {
        SCOPED_TRACE("recipe " + std::to_string(recipe->ID));
        // With exactly one herb and one sauce required below, a formula of 7 leaves room for at
        // most five other ingredients. An id listed twice counts twice, so a doubled herb fails
        // too.
        EXPECT_LE(recipe->Formula.size(), 7u);
        int herbs = 0, sauces = 0;
        for (int id : recipe->Formula) {
            FoodMaterials* m = items()->getFoodMaterialsByID(id);
            ASSERT_NE(m, nullptr) << "ingredient " << id;
            herbs += m->Type == 5;
            sauces += m->Type == 6;
        }
        EXPECT_EQ(herbs, 1);
        EXPECT_EQ(sauces, 1);
    }
}

// Follows the animation and sound ids of all items first, then looks inside the animations of the
// fixed set of making ingredients.
TEST_F(GameDataTest, ItemsAndTheirAnimationsAndSounds) {
    for (Item* item : items()->getItem()) {
        SCOPED_TRACE("item " + std::to_string(item->ID));
        EXPECT_GT(item->StandScale, 0.0f);
        EXPECT_GT(item->TouchScale, 0.0f);
        // An AniType of 0 means the item has no animation, so its ArmatureID is not followed. The
        // clip checks further down skip such items for the same reason.
        if (item->AniType != 0) {
            EXPECT_NE(AniList::getInstance()->getAniByID(item->ArmatureID), nullptr);
        }
        if (item->TipsArmatureID != 0) {
            EXPECT_NE(AniList::getInstance()->getAniByID(item->TipsArmatureID), nullptr);
        }
        if (item->SoundTriggerType == 1) {
            ASSERT_GE(item->SoundID.size(), 2u);
            EXPECT_NE(SoundList::getInstance()->getSoundByID(item->heldSoundID()), nullptr);
        }
    }
    EXPECT_NE(items()->getItemByID(0)->TriggerAnimation, 0) << "pieces fly onto the pizza";
    // The making steps' ingredients: each animation holds every clip the
    // item widget plays, and its hit clip performs the use ("OnHit") at
    // least half a second before it ends (the bowl picture fades in then).
    for (int id : {0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        SCOPED_TRACE("item " + std::to_string(id));
        Item* item = items()->getItemByID(id);
        ASSERT_NE(item, nullptr);
        if (item->AniType == 0) continue;
        // The smart pointer holds its own reference, so the timeline stays alive for this round's
        // checks.
        stage::RefPtr<stage::ui::ActionTimeline> clips(
            AniList::getInstance()->getActionTimeByID(item->ArmatureID, false, false));
        ASSERT_NE(clips, nullptr);
        for (const char* clip :
             {"aniStand", "aniTouch", "aniDraging", "aniRelease", "aniTrigger", "aniHit", "aniTriggerStand"})
            EXPECT_TRUE(clips->IsAnimationInfoExists(clip)) << clip;
        const stage::ui::AnimationInfo hit = clips->getAnimationInfo("aniHit");
        // Stays at -1 when no event fits, which the ASSERT below catches. An event on the clip's
        // first frame counts, one on endIndex does not, and if several fit, the last one in the
        // list is used.
        int onHit = -1;
        for (const stage::ui::TimelineEvent& e : clips->getData().events)
            if (e.name == "OnHit" && e.frame >= hit.startIndex && e.frame < hit.endIndex) onHit = e.frame;
        ASSERT_GE(onHit, 0) << "no \"OnHit\" inside \"aniHit\"";
        // Frames left divided by frames per second gives seconds. At 60 frames per second and an
        // end at 100, an event at frame 70 leaves 0.5 and passes, while one at 71 fails.
        EXPECT_GE((hit.endIndex - onHit) / clips->getFrameRate(), 0.5);
    }
    // Lets go of what the lookups left in the autorelease pool, once the smart pointers of the
    // loop are gone.
    stage::AutoreleasePool::instance().drain();
}

TEST_F(GameDataTest, BoxOptionsDecorationsAndTools) {
    // Collects the types seen in the loop, so that afterwards each type from 1 to 6 can be shown
    // to have an option.
    std::set<int> types;
    for (BoundingBox* b : items()->getBoundingBox()) {
        SCOPED_TRACE("option " + std::to_string(b->ID));
        types.insert(b->Type);
        expectImages(b->Icons, "option " + std::to_string(b->ID));
        // Needed besides expectImages, which has nothing to report for an empty list.
        ASSERT_FALSE(b->Icons.empty());
        if (b->Type >= 1 && b->Type <= 4) {
            EXPECT_GE(b->Icons.size(), 5u);  // icon, main, open, half, closed
        }
        if (b->Type == 5) {
            // Together with the checks after the loop, this makes 81 the lowest id of type 5, and
            // 101 that of type 6.
            EXPECT_GE(b->ID, 81);
            EXPECT_GE(b->Icons.size(), 2u);  // the second is the tile
        }
        if (b->Type == 6) {
            EXPECT_GE(b->ID, 101);
            EXPECT_GE(b->Icons.size(), 2u);
        }
        // An option that is open from the start must not carry a price.
        if (b->IsLock == 0) {
            EXPECT_EQ(b->Price, 0);
        }
    }
    for (int t = 1; t <= 6; ++t) EXPECT_TRUE(types.count(t)) << "no option of type " << t;
    EXPECT_EQ(items()->getBoundingBoxById(81)->Type, 5);
    EXPECT_EQ(items()->getBoundingBoxById(101)->Type, 6);
    EXPECT_EQ(items()->getBoundingBoxById(81)->IsLock, 0);
    EXPECT_EQ(items()->getBoundingBoxById(101)->IsLock, 0);
    EXPECT_EQ(items()->getBoundingBoxById(150)->IsLock, 0) << "the whisk must be free so stirring can be done";
    ASSERT_NE(items()->getBoundingBoxById(151), nullptr) << "the mixer";
    // The first option of each type has to be the open one; an open option further down the list
    // would not do.
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(items()->getBoundingBoxByType(t).front()->IsLock, 0) << "type " << t;
}

TEST_F(GameDataTest, AvatarRewardsAndMedals) {
    for (int cls = 0; cls <= 4; ++cls) {
        std::vector<Avatar*> parts = items()->getAvatarClass(cls);
        // The size is only expected, so a class with too few parts is still examined. An empty one
        // has to stop the test, because front() needs an element.
        EXPECT_GE(parts.size(), 6u) << "class " << cls;  // six board slots
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts.front()->IsLock, 0) << "class " << cls << " starts with a free part";
        for (Avatar* a : parts) {
            EXPECT_FALSE(a->UIIcon.empty());
            EXPECT_FALSE(a->AniIcon.empty());
        }
    }
    for (LoginRewardItem* r : items()->getLoginRewardList()) {
        SCOPED_TRACE("login day " + std::to_string(r->LoginRewardID));
        // BonusType decides which field counts: 0 uses Number as an amount, 1 reads BonusID as an
        // avatar part and 2 reads it as a box option. Any other value is a failure, so a new kind
        // of reward needs a case here.
        switch (r->BonusType) {
            case 0: EXPECT_GT(r->Number, 0); break;
            case 1: EXPECT_NE(items()->getAvatarByID(r->BonusID), nullptr); break;
            case 2: EXPECT_NE(items()->getBoundingBoxById(r->BonusID), nullptr); break;
            default: ADD_FAILURE() << "bonus type " << r->BonusType;
        }
    }
    for (MedalCard* c : items()->getMedalCard()) EXPECT_FALSE(c->Icon.empty()) << "card " << c->ID;
}

// The keys of all five tables share one name space, so an ingredient and an avatar part with the
// same key collide just like two ingredients would. Avatar parts and login rewards keep theirs in
// ItemKey, the other tables in Key.
TEST_F(GameDataTest, UnlockKeysAreUniqueAndNeverSavedKeys) {
    std::map<std::string, std::string> owners;
    auto check = [&](const std::string& key, const std::string& owner) {
        EXPECT_FALSE(key.empty()) << owner;
        EXPECT_FALSE(ItemList::isReservedSaveKey(key)) << owner << " uses " << key;
        // For a key already present, emplace changes nothing and returns the existing entry, so
        // the message can name both the first owner and the new one.
        auto [it, added] = owners.emplace(key, owner);
        EXPECT_TRUE(added) << owner << " and " << it->second << " share " << key;
    };
    for (auto* r : items()->getFoodMaterials()) check(r->Key, "ingredient " + std::to_string(r->ID));
    for (auto* r : items()->getBoundingBox()) check(r->Key, "option " + std::to_string(r->ID));
    for (auto* r : items()->getMedalCard()) check(r->Key, "card " + std::to_string(r->ID));
    for (auto* r : items()->getAvatar()) check(r->ItemKey, "avatar " + std::to_string(r->AvatarID));
    for (auto* r : items()->getLoginRewardList()) check(r->ItemKey, "login day " + std::to_string(r->LoginRewardID));
}

TEST_F(GameDataTest, CustomersRolesActionsAndPaths) {
    RoleList* roles = RoleList::getInstance();
    RoleActionList* actions = RoleActionList::getInstance();
    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE("role " + std::to_string(id));
        Role* role = roles->getRoleByID(id);
        ASSERT_NE(role, nullptr);
        EXPECT_FALSE(role->Json.empty());
        EXPECT_FALSE(role->Atals.empty());
        EXPECT_FALSE(role->Icon.empty());
        EXPECT_GT(role->Size.width, 0);
        EXPECT_GT(role->Size.height, 0);
        // Each of the 7 roles needs its own row for all 14 actions, which makes 98 pairs.
        for (int action = 0; action <= 13; ++action)
            EXPECT_NE(actions->getRoleActionByID(id, action), nullptr) << "action " << action;
    }

    PathList paths(ConfigDataCenter::getInstance()->path(), {});
    for (int id = 1; id <= 12; ++id) {
        SCOPED_TRACE("path " + std::to_string(id));
        std::vector<Path*> steps = paths.getPathListByID(id);
        ASSERT_FALSE(steps.empty());
        for (Path* s : steps) {
            int n = -1;
            // The scan returns 1 only if a number follows "Dot_", so "Dot_12" gives 12 and a bare
            // "Dot" fails. The number must then lie below kDotCount, which is itself out of range.
            ASSERT_EQ(std::sscanf(s->Dot.c_str(), "Dot_%d", &n), 1) << s->Dot;
            EXPECT_TRUE(n >= 0 && n < PathList::kDotCount) << s->Dot;
            // Only the sign may vary: the value may mirror the figure but not resize it.
            EXPECT_TRUE(s->ScaleX == 1 || s->ScaleX == -1);
        }
        // Walks in end standing at the customer's spot, walks out end with a walk.
        if (id % 2 == 1) {
            // Odd ids are the walks in. They have to begin with action 0 and finish with action 2.
            EXPECT_EQ(steps.front()->Action, 0);
            EXPECT_EQ(steps.back()->Action, 2);
        }
    }
}

// Gathers the ids in a set, so numbers that appear in more than one group are checked once, in
// rising order.
TEST_F(GameDataTest, SoundTableHoldsEveryIdTheGamePlays) {
    std::set<int> ids = {1,   2,   3,   550, 50,  51,  52,  53,  54,  56,  57,  503, 61,  62,  63,  70,
                         73,  74,  75,  77,  101, 102, 200, 201, 202, 250, 251, 252, 253, 254, 255, 256,
                         300, 301, 302, 304, 351, 400, 401, 402, 403, 450, 451, 452, 453, 500, 501, 502,
                         551, 553, 554, 950, 951, 955, 956, 957, 962, 965, 966, 967, 976, 977, 978};
    // Greetings (base + 0..1 + 0 or 2) and thanks of roles 1 to 6 in the hall.
    for (int base : {750, 800, 700, 850, 900, 920})
        for (int k = 0; k < 4; ++k) ids.insert(base + k);
    for (int id : {769, 770, 819, 820, 719, 720, 721, 869, 870, 904, 905, 924, 925}) ids.insert(id);
    // Eating voices of roles 1 to 4: bite to star tiers.
    for (int block : {750, 800, 700, 850})
        for (int k = 4; k <= 18; ++k) ids.insert(block + k);
    for (int id : ids) {
        Sound* s = SoundList::getInstance()->getSoundByID(id);
        ASSERT_NE(s, nullptr) << "sound " << id;
        EXPECT_FALSE(s->soundFile().empty()) << "sound " << id;
        EXPECT_EQ(s->AndroidFile.back(), '/') << "sound " << id;
    }
    // All four ids are in the set above, where a missing one would already have ended the test.
    for (int music : {1, 2, 3, 550}) EXPECT_TRUE(SoundList::getInstance()->getSoundByID(music)->IsMusic);
}

// With Dir empty, the plist path has to be just the File value plus ".plist", with no folder put
// in front.
TEST_F(GameDataTest, SpriteSheetsLoadAndUnloadByTheSamePath) {
    std::vector<Resource*> sheets = Resource::loadAll();
    bool loadingScene = false;
    // The checks in this loop are all EXPECT: an ASSERT would return early and leave the remaining
    // sheets undeleted.
    for (Resource* r : sheets) {
        EXPECT_EQ(r->Dir, "") << "sheet " << r->ID;
        if (r->hasSheet()) {
            EXPECT_EQ(r->plistPath(), r->File + ".plist");
        }
        // Once a loading sheet is found the flag stays true, whatever sheets follow.
        loadingScene = loadingScene || (r->Scene == RESOURCE_SCENE_LOADING && r->hasSheet());
        delete r;
    }
    EXPECT_TRUE(loadingScene);
}

}  // namespace
