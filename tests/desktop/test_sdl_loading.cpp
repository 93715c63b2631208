// SDL2 and SDL_mixer are loaded when a window or the sound device opens, not
// linked: the loader's tables and errors, and a headless run of the program
// that loads neither library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "desktop_test_support.h"
#include "hosts/desktop/SdlLibrary.h"

namespace {

namespace fs = std::filesystem;
using desktop::MixerFunctions;
using desktop::SdlFunctions;

struct LoadCase {
    const char* soname;
    bool loads;
    std::string error;  // what the error says when it does not
};

TEST(SdlLibrary, LoadsItsTablesOrSaysWhatIsWrong) {
    const LoadCase sdlCases[] = {
        {"libpizzeria-no-such-library.so.0", false, "cannot load libpizzeria-no-such-library.so.0 ("},
        {"libm.so.6", false, "libm.so.6 has no SDL_InitSubSystem"},
        {desktop::kSdlSoname, true, ""},
    };
    for (const LoadCase& c : sdlCases) {
        SCOPED_TRACE(c.soname);
        SdlFunctions table;
        std::string error = "stale";
        EXPECT_EQ(desktop::loadFunctions(c.soname, table, error), c.loads);
        if (c.loads) {
            EXPECT_EQ(error, "");
            ASSERT_NE(table.SDL_GetPerformanceFrequency, nullptr);
            EXPECT_GT(table.SDL_GetPerformanceFrequency(), 0u);
            EXPECT_NE(table.SDL_Delay, nullptr);  // the last of the list
        } else {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_EQ(table.SDL_InitSubSystem, nullptr);  // a failed load fills nothing
        }
    }
    const LoadCase mixerCases[] = {
        {"libpizzeria-no-such-library.so.0", false, "cannot load libpizzeria-no-such-library.so.0 ("},
        {desktop::kSdlSoname, false, std::string(desktop::kSdlSoname) + " has no Mix_Init"},
        {desktop::kMixerSoname, true, ""},
    };
    for (const LoadCase& c : mixerCases) {
        SCOPED_TRACE(c.soname);
        MixerFunctions table;
        std::string error;
        EXPECT_EQ(desktop::loadFunctions(c.soname, table, error), c.loads);
        if (c.loads) {
            EXPECT_NE(table.Mix_Init, nullptr);
            EXPECT_NE(table.Mix_Playing, nullptr);
        } else {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // The host's own tables come from the fixed sonames.
    ASSERT_NE(desktop::sdlFunctions(), nullptr) << desktop::sdlLoadError();
    EXPECT_NE(desktop::mixerFunctions(), nullptr) << desktop::mixerLoadError();
}

// The dynamic loader's own trace of every library it maps (needed by the
// program or opened later) shows no SDL in a headless run that gets past the
// home screen.
TEST(SdlLibrary, HeadlessRunLoadsNoSdl) {
    const fs::path exe = PIZZERIA_EXE;
    if (!fs::exists(exe)) GTEST_SKIP() << "pizzeria is not built: " << exe;
    const fs::path dir = fs::temp_directory_path() / ("pizzeria_no_sdl_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "wait.script") << "wait 6\n";
    const auto [status, out] =
        desktop_test::runCommand("LD_DEBUG=files '" + exe.string() + "' --headless --script '" +
                                 (dir / "wait.script").string() + "' --data '" + dir.string() + "' 2>&1");
    EXPECT_EQ(status, 0) << out;
    // The trace is there (cairo is linked), so no SDL in it means none was loaded.
    EXPECT_NE(out.find("file=libcairo.so"), std::string::npos) << out;
    EXPECT_EQ(out.find("file=libSDL"), std::string::npos) << out;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
