// The desktop window under a virtual X server: it opens at its default
// size, takes an injected click as touch 1, a minimise and restore and the
// back key, writes its last frame and closes with status 0. Skipped without
// xvfb-run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop_test_support.h"

namespace {

namespace fs = std::filesystem;

// Starts the program in a virtual X server through a shell and judges the run by its exit status,
// the lines it prints and the screenshot it leaves. A search of PATH decides first whether
// xvfb-run can be executed, and the test is skipped without it or without the built program.
// Nothing is drawn or clicked from here: an environment variable turns on the program's own window
// test.
bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p(path);
    size_t start = 0;
    // The comparison includes the end of the string, so an empty last entry is visited too. Empty
    // entries are skipped below.
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

TEST(DesktopWindow, OpensTakesAClickAndClosesUnderXvfb) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); window test skipped";
    const std::string exe = PIZZERIA_EXE;
    if (!fs::exists(exe)) GTEST_SKIP() << "the pizzeria program is not built (" << exe << "); window test skipped";

    fs::path data = fs::temp_directory_path() / ("pizzeria_window_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so an old screenshot cannot
    // satisfy the last check.
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string shot = (data / "last.png").string();
    // The virtual screen of 1280x800 has room for the 1136x640 window. Stderr is merged into
    // stdout because runCommand collects only the latter.
    const std::string cmd = "PIZZERIA_WINDOW_TEST=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' '" +
                            exe + "' --frames 40 --data '" + data.string() + "' --screenshot '" + shot + "' 2>&1";
    const auto [status, out] = desktop_test::runCommand(cmd);
    ASSERT_NE(status, -1) << out;
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("opened 1136 x 640"), std::string::npos) << out;
    EXPECT_NE(out.find("test touch 1 began"), std::string::npos) << out;
    EXPECT_NE(out.find("test touch 1 ended"), std::string::npos) << out;
    EXPECT_NE(out.find("test minimised"), std::string::npos) << out;
    EXPECT_NE(out.find("test restored"), std::string::npos) << out;
    EXPECT_NE(out.find("test back key pressed"), std::string::npos) << out;
    EXPECT_NE(out.find("test back key released"), std::string::npos) << out;
    EXPECT_NE(out.find("test finished"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(shot)) << out;
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
