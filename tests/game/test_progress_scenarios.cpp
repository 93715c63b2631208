// Scenarios of the progression screens, played by the script driver in the
// pizzeria program (headless, fixed seed): a week of login rewards over
// seven runs a day apart with one data folder, the decoration shop's choice
// seen in the hall and kept after a restart, the dressed waiter, and a photo
// saved and shared for its one gift.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario_support.h"
#include "stage/render/Image.h"
#include "stage/storage/KeyValueStore.h"
#include "test_helpers_support.h"

namespace {

namespace fs = std::filesystem;
// Each run started through play gets this moment plus an offset as its clock, so whether a day has
// passed between two runs depends on these numbers and not on the machine's date.
constexpr long long kEpoch = 1'700'000'000;

// Runs NAME.script in work with the data folder work/data at the epoch.
scenario_test::ScriptRun play(const std::string& name, const fs::path& work, long long epoch) {
    // The folder may already exist: calling play again with the same work folder keeps the saved
    // data of the earlier run, which is how the tests stage a restart.
    fs::create_directories(work / "data");
    // The shell first changes into work, so the relative out.txt and err.txt land there and tests
    // with different work folders do not overwrite each other's output. The single quotes keep
    // paths with spaces in one piece.
    const std::string cmd = "cd '" + work.string() + "' && '" + PIZZERIA_EXE + "' --headless --script '" +
                            scenario_test::scenarioFile(name, ".script").string() + "' --data '" +
                            (work / "data").string() + "' --seed 7 --epoch " + std::to_string(epoch) +
                            " >out.txt 2>err.txt";
    scenario_test::ScriptRun run;
    const int st = std::system(cmd.c_str());
    // A shell that did not end normally has no exit code to extract, so -1 is used, which can
    // never pass a check for 0.
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // std::system has waited for the program, and the redirection emptied both files at the start,
    // so they hold the output of exactly this run.
    std::ifstream out(work / "out.txt"), err(work / "err.txt");
    std::stringstream o, e;
    o << out.rdbuf();
    e << err.rdbuf();
    run.out = o.str();
    run.err = e.str();
    return run;
}

// The value printed by "save KEY ..." (the last one when printed twice).
std::string printed(const scenario_test::ScriptRun& run, const std::string& key, int which = -1) {
    // Matching at position 0 together with the "=" keeps a longer key or a mention in mid-line
    // out: for SAVE_ID_INT_COIN the line "SAVE_ID_INT_COIN=50" yields "50".
    std::vector<std::string> values;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
    // A key that was not printed becomes a text no expected value equals, so the caller's
    // comparison fails with a readable message.
    if (values.empty()) return "<none>";
    // An index past the last printed value makes at() throw, which fails the test instead of
    // reading outside the vector.
    return which < 0 ? values.back() : values.at(static_cast<size_t>(which));
}

// The mean colour of a band of a screenshot, rows from the top.
stage::Color4B meanOf(const fs::path& png, int x0, int x1, int y0, int y1) {
    stage::Image image;
    EXPECT_TRUE(image.initWithImageFile(png.string())) << png;
    long long r = 0, g = 0, b = 0, n = 0;
    // The upper bounds x1 and y1 are exclusive, and the band is cut at the image's edge, so a
    // smaller picture is averaged over what it does contain.
    for (int y = y0; y < y1 && y < image.getHeight(); ++y)
        for (int x = x0; x < x1 && x < image.getWidth(); ++x) {
            const stage::Color4B p = image.getPixel(x, y);
            r += p.r, g += p.g, b += p.b, ++n;
        }
    // A band without a single pixel inside the image would otherwise divide by zero.
    if (n == 0) return {};
    return stage::Color4B(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255);
}

// Two steps per channel are tolerated: 100 and 102 count as the same, 100 and 103 do not. Alpha is
// not compared.
bool same(const stage::Color4B& a, const stage::Color4B& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

TEST(ProgressScenario, AWeekOfLoginRewardsOneADay) {
    services_test::TempDir work;
    // The balance after each day, not the reward: 50 coins come on day one, 100 on day three and
    // 150 on day five, while the other days leave it unchanged.
    const int coinsAfter[] = {50, 50, 150, 150, 300, 300, 300};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        // Each run starts 86'460 seconds after the one before, a minute more than a full day, and
        // all seven share one data folder so that the day count can grow.
        const scenario_test::ScriptRun run = play("login_week", work.path(), kEpoch + day * 86'400LL + day * 60);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(printed(run, "Enum_SaveID_LoginDay"), std::to_string(day + 1));
        EXPECT_EQ(printed(run, "SAVE_ID_INT_COIN"), std::to_string(coinsAfter[day]));
        if (day == 0) {
            // An hour later the same day: the popup opens but grants nothing.
            const scenario_test::ScriptRun again = play("login_again", work.path(), kEpoch + 3'600);
            EXPECT_EQ(again.status, 0) << again.err;
            EXPECT_EQ(printed(again, "Enum_SaveID_LoginDay"), "1");
            EXPECT_EQ(printed(again, "SAVE_ID_INT_COIN"), "50");
        }
    }
    // The seventh reward was the sailor suit; an eighth day brings nothing.
    const scenario_test::ScriptRun after = play("login_again", work.path(), kEpoch + 10 * 86'400LL);
    // The last reward was taken six days and six minutes after the epoch, so at ten days more than
    // a day has passed again. The count stays at 7 because the week is used up, not because it is
    // too early.
    EXPECT_EQ(printed(after, "Enum_SaveID_LoginDay"), "7");
    // The program has ended by now, so the test can open its store file directly and look at the
    // unlock flags the script does not need to print.
    std::unique_ptr<stage::KeyValueStore> store =
        stage::KeyValueStore::open((work.path() / "data" / "store.sqlite").string());
    EXPECT_TRUE(store->getBoolForKey("Avatar_suit_2"));
    EXPECT_TRUE(store->getBoolForKey("Deco_wall_dots"));
}

TEST(ProgressScenario, TheShopsWallAndFloorShowInTheHallAndStayAfterARestart) {
    services_test::TempDir work;
    {
        // play has not run yet, so the folder must be made here before a store can be opened in
        // it.
        fs::create_directories(work.path() / "data");
        std::unique_ptr<stage::KeyValueStore> store =
            stage::KeyValueStore::open((work.path() / "data" / "store.sqlite").string());
        store->setBoolForKey("Deco_wall_dots", true);
        store->setBoolForKey("Deco_floor_checker", true);
        // The flags have to be in the file before the program starts, since it is a separate
        // process. The enclosing block also destroys this store object before play is called.
        store->flush();
    }
    const scenario_test::ScriptRun run = play("decorate", work.path(), kEpoch);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(printed(run, "SAVE_ID_INT_DECORATE_WALL_ID"), "102");
    EXPECT_EQ(printed(run, "SAVE_ID_INT_DECORATE_FLOOR_ID"), "82");
    // The same two rectangles are measured in every picture, one on the wall and one on the floor,
    // so a change of either shows up separately.
    const stage::Color4B wallBefore = meanOf(work.path() / "before.png", 390, 560, 220, 370);
    const stage::Color4B wallAfter = meanOf(work.path() / "after.png", 390, 560, 220, 370);
    const stage::Color4B floorBefore = meanOf(work.path() / "before.png", 10, 140, 420, 560);
    const stage::Color4B floorAfter = meanOf(work.path() / "after.png", 10, 140, 420, 560);
    EXPECT_FALSE(same(wallBefore, wallAfter));
    EXPECT_FALSE(same(floorBefore, floorAfter));

    // A new process on the same data folder: nothing sets the choice again from the test's side,
    // so the ids and the colours must come from what the first run saved.
    const scenario_test::ScriptRun kept = play("decorate_kept", work.path(), kEpoch + 60);
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(printed(kept, "SAVE_ID_INT_DECORATE_WALL_ID"), "102");
    EXPECT_EQ(printed(kept, "SAVE_ID_INT_DECORATE_FLOOR_ID"), "82");
    EXPECT_TRUE(same(meanOf(work.path() / "kept.png", 390, 560, 220, 370), wallAfter));
    EXPECT_TRUE(same(meanOf(work.path() / "kept.png", 10, 140, 420, 560), floorAfter));
}

// This one goes through the shared runner instead of play, and its checks are those of
// checkExpectations for the script's name.
TEST(ProgressScenario, TheDressedAvatarIsWornByTheWaiter) {
    services_test::TempDir work;
    const scenario_test::ScriptRun run = scenario_test::runProgram("avatar_dress", work.path());
    scenario_test::checkExpectations("avatar_dress", work.path(), run, /*allowCount=*/false);
}

TEST(ProgressScenario, APhotoIsSavedAndItsShareGiftPaidOnce) {
    services_test::TempDir work;
    const scenario_test::ScriptRun run = play("photo", work.path(), kEpoch);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(work.path() / "data"))
        if (entry.path().extension() == ".jpg") pictures.push_back(entry.path());
    // Each of the three actions must leave a file of its own; a repeated share that reused or
    // overwrote a picture would give two.
    ASSERT_EQ(pictures.size(), 3u);  // save, share, share again
    for (const fs::path& p : pictures) {
        stage::Image image;
        ASSERT_TRUE(image.initWithImageFile(p.string())) << p;
        EXPECT_EQ(image.getWidth(), 960);
        EXPECT_EQ(image.getHeight(), 640);
    }
    // The data folder started empty, so the first printed balance is taken as the gift itself.
    // Index 0 matters here, because the default would return the last printed value.
    const int gift = std::stoi(printed(run, "SAVE_ID_INT_COIN", 0));
    EXPECT_GE(gift, 10);
    EXPECT_LE(gift, 39);
    // The second share may not pay: another gift of at least 10 would make the second printed
    // balance larger than the first.
    EXPECT_EQ(printed(run, "SAVE_ID_INT_COIN", 1), std::to_string(gift));
    EXPECT_EQ(printed(run, "Enum_SaveID_CaptureReward"), "true");
}

}  // namespace
