/*
 * Drives the shared NotificationCenter through subscribing, posting and removing, and checks right
 * after a post returns what the observers did. The observers are lambdas that write into locals of
 * the running test, and the addresses of other locals serve as their targets. Those references
 * dangle once a test ends, so the fixture empties the centre both before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/base/String.h"
#include "stage/input/NotificationCenter.h"

using namespace stage;

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override { nc->clear(); }
    void TearDown() override { nc->clear(); }
    NotificationCenter* nc = NotificationCenter::getInstance();
};

TEST_F(NotificationTest, DeliversAtOnceToEveryObserverWithTheObject) {
    int a = 0, b = 0;
    std::string text;
    int t1, t2, t3;
    // The first post carries no object and adds 1, the second carries 5, which makes the 6
    // expected below.
    nc->addObserver(
        &t1, [&](Ref* o) { a += o ? static_cast<Integer*>(o)->value : 1; }, "ENotify_RefreshCoin");
    nc->addObserver(
        &t2, [&](Ref*) { ++b; }, "ENotify_RefreshCoin");
    nc->addObserver(
        &t3, [&](Ref* o) { text = static_cast<String*>(o)->value; }, "ENotify_Finish_WatchVideo");
    nc->postNotification("ENotify_RefreshCoin");
    nc->postNotification("ENotify_RefreshCoin", Integer::create(5));
    nc->postNotification("ENotify_Finish_WatchVideo", String::create("coin_video"));
    nc->postNotification("nobody listens");
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(text, "coin_video");
}

TEST_F(NotificationTest, ObserverRemovingItselfAndOthersDuringAPost) {
    std::vector<int> calls;
    int t1, t2, t3;
    nc->addObserver(
        &t1,
        [&](Ref*) {
            // t1 drops itself while its own callback runs and t2 before its turn, so the first
            // post logs 1 and 3. For the second post t3 is the older subscription and the re-added
            // t1 comes after it.
            calls.push_back(1);
            nc->removeObserver(&t1, "n");
            nc->removeAllObservers(&t2);
        },
        "n");
    nc->addObserver(
        &t2, [&](Ref*) { calls.push_back(2); }, "n");
    nc->addObserver(
        &t3,
        [&](Ref*) {
            calls.push_back(3);
            nc->addObserver(
                &t1, [&](Ref*) { calls.push_back(4); }, "n");  // waits for the next post
        },
        "n");
    nc->postNotification("n");
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    nc->postNotification("n");
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
}

TEST_F(NotificationTest, RemoveAllOfATargetAndDuplicateSubscriptions) {
    int t;
    int n = 0;
    nc->addObserver(
        &t, [&](Ref*) { ++n; }, "a");
    nc->addObserver(
        &t, [&](Ref*) { ++n; }, "a");  // one subscription per target and name
    nc->addObserver(
        &t, [&](Ref*) { ++n; }, "b");
    EXPECT_EQ(nc->observerCount(), 2u);
    nc->postNotification("a");
    EXPECT_EQ(n, 1);
    // One subscription under "a" and one under "b" go together, so neither later post moves n.
    EXPECT_EQ(nc->removeAllObservers(&t), 2);
    nc->postNotification("a");
    nc->postNotification("b");
    EXPECT_EQ(n, 1);
}
