// The desktop host's answers to the game's host calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host.h"
#include "Platform/MavSDK.h"
#include "hosts/desktop/DesktopBridge.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/storage/FileUtils.h"

using namespace stage;

namespace {

// Runs MavSDK calls against the DesktopBridge and checks its answers, its state and the lines it
// logs. The fixture installs the bridge as host and recordLine as log sink, and TearDown puts the
// previous host back. recordLine is a free function without access to the fixture, so the lines
// are kept in this static list, which outlives a test and is cleared in SetUp.
std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

void recordLine(LogLevel, const char* tag, const std::string& line) {
    // A std::string must not be built from a null pointer, so a missing tag counts as empty and
    // its line is skipped.
    if (std::string(tag ? tag : "") == "desktop") logLines().push_back(line);
}

class DesktopBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        Director::getInstance()->runWithScene(Scene::create());
        previous = Host::set(&bridge);
        logLines().clear();
        setLogSink(recordLine);
    }
    void TearDown() override {
        setLogSink(nullptr);
        MavSDK::setVideoFailedPresenter(nullptr);
        // The bridge is a member of the fixture, so it must be replaced as host before it is
        // destroyed.
        Host::set(previous);
        Director::getInstance()->reset();
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    desktop::DesktopBridge bridge;
    Host* previous = nullptr;
};

TEST_F(DesktopBridgeTest, PicturesGoToTheWritableFolderAndSharingLogsTheirPath) {
    EXPECT_TRUE(MavSDK::checkCanSaveImg());
    const std::string first = MavSDK::getCaptureImgPath();
    const std::string second = MavSDK::getCaptureImgPath();
    // The bridge's own names pass the check unchanged and never repeat.
    EXPECT_EQ(first.rfind("photo_", 0), 0u) << first;
    EXPECT_NE(first, second);

    const std::string full = FileUtils::getInstance()->getWritablePath() + first;
    // getCaptureImgPath gave a name relative to the writable folder, while this call takes the
    // full path.
    MavSDK::flushCapturePicture(full);
    EXPECT_EQ(bridge.lastPicture(), full);
    // No path is passed here, so the one in the log has to come from the picture the bridge
    // remembers.
    MavSDK::share("");
    MavSDK::shareToEmail(full);
    int mentions = 0;
    for (const std::string& line : logLines()) mentions += line.find(full) != std::string::npos;
    EXPECT_EQ(mentions, 3);  // saved, shared, mailed
}

TEST_F(DesktopBridgeTest, ExitGameAsksTheRunToEnd) {
    EXPECT_FALSE(bridge.quitRequested());
    MavSDK::ExitGame();
    EXPECT_TRUE(bridge.quitRequested());
}

TEST_F(DesktopBridgeTest, NoAdsAndAVideoAskedForAnywayFails) {
    EXPECT_FALSE(MavSDK::HaveNativeAd());
    EXPECT_FALSE(MavSDK::canPlayVideo());
    int failed = 0;
    // The presenter refers to a local of this test, which is why TearDown clears it.
    MavSDK::setVideoFailedPresenter([&] { ++failed; });
    // canPlayVideo said no, yet asking anyway ends in a failure report, so the game is not left
    // waiting. The 0.2 s cover the tenth of a second before the message.
    MavSDK::playVideo("Video_Reward");
    Director::getInstance()->advance(0.2);
    EXPECT_EQ(failed, 1);
}

TEST_F(DesktopBridgeTest, RatingAndParentsMailLog) {
    MavSDK::comment();
    MavSDK::showParentsMail();
    EXPECT_TRUE(logged("rate"));
    EXPECT_TRUE(logged("parents"));
}

}  // namespace
