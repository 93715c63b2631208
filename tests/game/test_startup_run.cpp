// The pizzeria program starts headless through the start sequence and writes
// the first-run values only once per data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "stage/storage/KeyValueStore.h"
#include "test_helpers_support.h"

using services_test::TempDir;

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the program with the arguments; stdout and stderr together.
RunResult runPizzeria(const std::string& args) {
    RunResult r;
    const std::string cmd = std::string("'") + PIZZERIA_EXE + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(StartupRun, HeadlessRunStartsAndWritesTheFirstRunValuesOnce) {
    TempDir data;
    const std::string args = "--headless --frames 60 --data '" + data.str() + "'";
    const std::string storeFile = data.str() + "/store.sqlite";

    RunResult first = runPizzeria(args);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("first run"), std::string::npos) << first.output;
    {
        auto store = stage::KeyValueStore::open(storeFile);
        EXPECT_TRUE(store->getBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", false));
        EXPECT_EQ(store->getIntegerForKey("SAVE_ID_INT_GAME_DAYS", 0), 1);
        ASSERT_TRUE(store->hasKey("Enum_SaveID_CaptureReward"));
        EXPECT_FALSE(store->getBoolForKey("Enum_SaveID_CaptureReward", true));
        // The player plays on: day 4, photo reward taken.
        store->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", 4);
        store->setBoolForKey("Enum_SaveID_CaptureReward", true);
        store->flush();
    }

    RunResult second = runPizzeria(args);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("first run"), std::string::npos) << second.output;
    auto store = stage::KeyValueStore::open(storeFile);
    EXPECT_EQ(store->getIntegerForKey("SAVE_ID_INT_GAME_DAYS", 0), 4);
    EXPECT_TRUE(store->getBoolForKey("Enum_SaveID_CaptureReward", false));
    EXPECT_TRUE(store->getBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", false));
}
