#pragma once
// Shared pieces of the hall, spawner, customer and avatar tests: the day
// scene fixture (res/, an empty store, the recording host and audio, fresh
// registries), the small walking paths of tests/fixtures/hall, a counter of
// named notifications, and shortcuts into the running hall.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Data/JsonReader.h"
#include "Entity/PathList.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Hall/FloorSweeping.h"
#include "Hall/GameScene.h"
#include "Hall/HallForm.h"
#include "Role/RoleArmature.h"
#include "Utils/Notifications.h"
#include "stage/input/NotificationCenter.h"
#include "test_gamescene_support.h"

namespace hall_test {

// Counts the posts of the names it was told to watch.
class NoticeCounter {
public:
    explicit NoticeCounter(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            counts_[name] = 0;
            stage::NotificationCenter::getInstance()->addObserver(
                this,
                [this, n = std::string(name)](stage::Ref*) {
                    ++counts_[n];
                    order_.push_back(n);
                },
                name);
        }
    }
    ~NoticeCounter() { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
    int operator[](const std::string& name) const {
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }
    const std::vector<std::string>& order() const { return order_; }

private:
    std::map<std::string, int> counts_;
    std::vector<std::string> order_;
};

class HallTestBase : public shell_test::ShellTest {
protected:
    static std::string fixtureDir() { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/hall"; }
    static std::string resDir() { return std::string(PIZZERIA_SOURCE_DIR) + "/res"; }

    // Paths and dots from the fixture folder, everything else from res/.
    void useFixturePaths() {
        stage::FileUtils::getInstance()->setSearchPaths({fixtureDir(), resDir()});
        PathList::destroyInstance();
        JsonReader::getInstance()->clear();
    }

    static Role* role(int id) { return RoleList::getInstance()->getRoleByID(id); }

    // A customer of the role on the running scene.
    RoleArmature* addCustomer(int roleId, float scale = 1.0f) {
        RoleArmature* c = RoleArmature::create(role(roleId), scale);
        EXPECT_NE(c, nullptr);
        if (c) director->getRunningScene()->addChild(c, 1);
        return c;
    }

    static std::string animationOf(const stage::SkeletonAnimation* node) {
        stage::SkeletonTrackEntry* entry = node->getCurrent(0);
        return entry ? entry->getAnimationName() : "";
    }
    // The animation queued after the current one on track 0.
    static std::string queuedAfter(const stage::SkeletonAnimation* node) {
        stage::SkeletonTrackEntry* entry = node->getCurrent(0);
        return entry && entry->getNext() ? entry->getNext()->getAnimationName() : "";
    }

    // ---- the day scene and its hall
    GameScene* startDay() {
        day = runDayScene();
        hall = day ? day->getHallForm() : nullptr;
        EXPECT_NE(hall, nullptr);
        return day;
    }
    // Ends the sweeping as its last piece would; the chore is drawn 1 s later.
    void sweepFloor() {
        hall->hideShopCleaningMode();
        advance(1.05);
    }
    // Skips the sweeping and the chore: the shop opens (state 2).
    void openShop() {
        sweepFloor();
        stage::NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    }
    // Runs frames until the condition holds, at most `seconds` of them;
    // returns whether it held.
    template <class Pred>
    bool runUntil(Pred pred, double seconds) {
        const int limit = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < limit && !pred(); ++i) frames(1);
        return pred();
    }
    // Opens the shop and lets the first customer walk to its spot.
    RoleArmature* firstCustomerWaiting() {
        openShop();
        if (!runUntil([this] { return !hall->customers.empty() && hall->customers[0]->waiting; }, 20.0)) return nullptr;
        return hall->customers[0];
    }
    // The hall's current window in the day scene.
    int currentForm() const { return day ? day->getCurrentForm() : -1; }
    void tapStation(const std::string& name) {
        stage::ui::Widget* station = hall->getStation(name);
        ASSERT_TRUE(station) << name;
        tap(station);
    }
    // The customer the hall spawned at position i.
    RoleArmature* listed(size_t i) { return i < hall->customers.size() ? hall->customers[i] : nullptr; }

    GameScene* day = nullptr;
    HallForm* hall = nullptr;
};

}  // namespace hall_test
