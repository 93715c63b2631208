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

// The built program is run as a child process through the shell and judged by its exit status, its
// printed text and the store it leaves on disk. runPizzeria() builds the command line, and
// runCommand() reads the output to its end before collecting the status. Each test that needs
// files works in its own temporary folder, and the store is opened here only while no child is
// running.
struct RunResult {
    int status = -1;
    std::string output;
};

// Runs a shell command; stdout and stderr together.
RunResult runCommand(const std::string& cmd) {
    RunResult r;
    // The redirection joins stderr to the pipe, since popen() passes on only stdout.
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // Closing comes after the read loop has reached the end: a child that is still writing could
    // otherwise be cut off by the closed pipe.
    int st = pclose(p);
    // pclose() returns a wait status, not the exit code. A child ended by a signal becomes -1, so
    // a crash cannot pass for exit 0 or 2.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the program with the arguments, after an optional environment prefix.
RunResult runPizzeria(const std::string& args, const std::string& env = "") {
    // The prefix is joined directly to the quoted path, so it must end in a space. The quotes keep
    // a path with spaces in one piece.
    return runCommand(env + "'" + PIZZERIA_EXE + "' " + args);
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
        // The inner block ends this handle before the second run opens the same file.
        auto store = stage::KeyValueStore::open(storeFile);
        EXPECT_TRUE(store->getBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", false));
        EXPECT_EQ(store->getIntegerForKey("SAVE_ID_INT_GAME_DAYS", 0), 1);
        ASSERT_TRUE(store->hasKey("Enum_SaveID_CaptureReward"));
        EXPECT_FALSE(store->getBoolForKey("Enum_SaveID_CaptureReward", true));
        // The player plays on: day 4, photo reward taken.
        store->setIntegerForKey("SAVE_ID_INT_GAME_DAYS", 4);
        store->setBoolForKey("Enum_SaveID_CaptureReward", true);
        // The next run is another process and sees only what has been written to the file.
        store->flush();
    }

    RunResult second = runPizzeria(args);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("first run"), std::string::npos) << second.output;
    auto store = stage::KeyValueStore::open(storeFile);
    // Writing the first-run values again would have put the day back to 1 and the photo flag to
    // false.
    EXPECT_EQ(store->getIntegerForKey("SAVE_ID_INT_GAME_DAYS", 0), 4);
    EXPECT_TRUE(store->getBoolForKey("Enum_SaveID_CaptureReward", false));
    EXPECT_TRUE(store->getBoolForKey("SAVE_ID_BOOL_IS_FIRST_INSTALL", false));
}

// The command line as a new user meets it: one-line errors, a folder made for
// saves, and a plain refusal to open a window nobody can see.
TEST(StartupRun, CommandLineErrorsAreOneLineAndExitTwo) {
    TempDir data;
    // An ordinary file where a folder is wanted makes --data fail for every user, which missing
    // permissions would not do for root.
    const std::string file = data.str() + "/plain";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Two cases leave out --headless, so their errors must come before any attempt to open a
    // window.
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--bogus", "unknown option: --bogus"},
        {"--headless --frames", "--frames needs"},
        {"--headless --res '" + data.str() + "/nowhere'", "--res: no such folder"},
        {"--headless --data '" + file + "'", "--data: cannot make the folder"},
        {"--size 10x10", "--size needs"},
    };
    for (const auto& c : cases) {
        RunResult r = runPizzeria(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
        // The first line break must be the last character. With no output at all both sides would
        // be the same huge number, but the text check above has failed by then.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << c.args << " printed more than one line: " << r.output;
    }
}

TEST(StartupRun, HelpListsEveryOptionWithItsDefault) {
    RunResult r = runPizzeria("--help");
    ASSERT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--frames", "--script", "--data", "--res", "--seed", "--epoch", "--size",
                               "--screenshot", "--help"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    EXPECT_NE(r.output.find(".local/share/pizzeria"), std::string::npos) << "where saves go by default";
}

TEST(StartupRun, DataFolderIsCreatedWithItsParents) {
    TempDir data;
    // Neither a nor b exists in the new folder, so the program has to make three levels.
    const std::string nested = data.str() + "/a/b/saves";
    RunResult r = runPizzeria("--headless --frames 5 --data '" + nested + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // Mode "r" never creates a file, so a successful open means that the program wrote it.
    std::FILE* store = std::fopen((nested + "/store.sqlite").c_str(), "r");
    EXPECT_NE(store, nullptr) << "the save went somewhere else";
    if (store) std::fclose(store);
}

TEST(StartupRun, WindowWithoutADisplaySaysSoAndFails) {
    TempDir data;
    // SDL_VIDEODRIVER is removed along with the display variables, because a driver named there
    // could provide a window without a display.
    RunResult r =
        runPizzeria("--frames 5 --data '" + data.str() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}
