// The delivery game on bad data: a map without parking spots, a map that
// cannot be read, car pictures that are missing. Each gives one log line and
// the order still ends.
#include <filesystem>

#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"
#include "test_express_support.h"
#include "test_helpers_support.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

class ExpressBadInput : public express_test::ExpressTest {
protected:
    // The base class ends the game first, and only then is its resource folder removed. Removing
    // it deletes the links, not the files in res/ they point to. The path stays empty in tests
    // that build no such folder.
    void TearDown() override {
        ExpressTest::TearDown();
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    // Resources from the fixture folder first, then res/.
    static void useFixture(const std::string& name) {
        FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/" + name,
                                                  std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/kitchen",
                                                  std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    }
    // A resource folder that is res/ without the car pictures of rows 2 to 4.
    void withoutCars() {
        // A link to a whole folder would bring the car pictures along, so the tree is built in
        // three layers: everything but imgs, then everything in imgs but express, then the express
        // files one by one.
        const fs::path res = fs::path(PIZZERIA_SOURCE_DIR) / "res";
        scratch = fs::temp_directory_path() / ("pizzeria-express-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(scratch / "imgs" / "express");
        for (const auto& entry : fs::directory_iterator(res))
            if (entry.path().filename() != "imgs") fs::create_directory_symlink(entry.path(), scratch / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(res / "imgs"))
            if (entry.path().filename() != "express")
                fs::create_directory_symlink(entry.path(), scratch / "imgs" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(res / "imgs" / "express")) {
            const std::string name = entry.path().filename().string();
            // Leaves out names with xiaoqiche_0 unless they have xiaoqiche_01, so row 1 keeps its
            // pictures and cars can still be built from it.
            if (name.find("xiaoqiche_0") != std::string::npos && name.find("xiaoqiche_01") == std::string::npos) continue;
            fs::create_symlink(entry.path(), scratch / "imgs" / "express" / name);
        }
        // The real res/ must not be in this list, or the missing pictures would be found there
        // after all.
        FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/kitchen",
                                                  scratch.string()});
    }
    // Runs until the van has parked and Next is offered.
    void untilNext(double seconds) {
        // Counts 60 frames to the second and stops early once Next is shown. Running out of time
        // is not reported, so the caller has to check nextShown() itself.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !nextShown(); ++i) frames(1);
    }
    fs::path scratch;
};

TEST_F(ExpressBadInput, AMapWithoutParkingSpotsParksTheVanWhereItIs) {
    useFixture("express_no_parking");
    // Capturing starts before drive(), because the warning is written while the map is being
    // loaded.
    services_test::LogCapture log;
    drive();
    EXPECT_TRUE(form->getParkingMarkers().empty());
    EXPECT_EQ(log.count(LogLevel::Warning, "parking"), 1u);
    form->setProgress(100);
    frames(1);
    // With no spot to wait for, one frame leads from the full bar straight to the parked state,
    // and -1 stands for no spot.
    EXPECT_EQ(form->getState(), ExpressGameForm::STATE_PARKED);
    EXPECT_EQ(form->getParkedMarker(), -1);
    untilNext(1.2);
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(customer->stars, expectedScore());
}

TEST_F(ExpressBadInput, AMapThatCannotBeReadLeavesUsualLanesAndTheOrderStillEnds) {
    useFixture("express_broken_map");
    services_test::LogCapture log;
    drive();
    EXPECT_TRUE(form->getMaps().empty());
    EXPECT_EQ(log.count(LogLevel::Warning, "the road is bare"), 1u);
    // With no map to read the lanes from, the form falls back on lanes exactly 120 apart, hence
    // the much tighter margin than for the real map.
    for (int i = 0; i + 1 < ExpressGameForm::kLanes; ++i)
        EXPECT_NEAR(form->laneHeight(i) - form->laneHeight(i + 1), 120, 0.01f);
    putVan(1);
    swipe({0, 100});
    advance(0.4);
    EXPECT_EQ(van()->getUserInt(), 0);
    form->setProgress(100);
    // Covers the frame that notices the full bar and the wait of about a second before Next.
    untilNext(1.3);
    EXPECT_TRUE(nextShown());
}

TEST_F(ExpressBadInput, MissingCarPicturesMakeFreePassesSoTheOrderStillEnds) {
    withoutCars();
    EXPECT_EQ(Car::create(3), nullptr);
    ASSERT_NE(Car::create(1), nullptr);
    EXPECT_EQ(Car::create(0 + 99), nullptr);
    // Started only after the direct create() calls above, so that their failures are not among the
    // lines counted at the end.
    services_test::LogCapture log;
    drive(/*keepWaves=*/true);
    putVan(0);
    // Allows up to 120 s for the bar to fill. The van changes between lanes 3 and 0 every 30
    // frames, half a second, starting with lane 3.
    for (int i = 0; i < 60 * 120 && form->getState() == ExpressGameForm::STATE_DRIVING; ++i) {
        // Keep the van out of the way of the cars that can come.
        if (i % 30 == 0) putVan(i / 30 % 2 ? 0 : 3);
        frames(1);
    }
    EXPECT_NE(form->getState(), ExpressGameForm::STATE_DRIVING);
    for (const auto& car : form->getTraffic()) EXPECT_EQ(car->getCarID(), 1);
    // Rows 2, 3 and 4 have no pictures, so three lines is the most allowed: one for each row,
    // however often a wave picks it.
    const size_t lines = log.count(LogLevel::Warning, "cannot be built");
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, 3u);
}

}  // namespace
