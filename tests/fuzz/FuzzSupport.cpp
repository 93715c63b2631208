/*
 * Gives a fuzz process its surroundings once and reuses them for each input. The first setUp makes
 * a temporary folder, points file search and the writable path at it, starts the director and
 * registers the folder's removal at exit; later calls return at once. The other functions build on
 * the folder name that setUp stores, so it has to run before them.
 */
#include "FuzzSupport.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/storage/FileUtils.h"

namespace fuzz {
namespace {
std::string gFolder;
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    stage::setLogLevel(stage::LogLevel::Silent);
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/pizzeria-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    gFolder = std::string(made) + "/";
    stage::FileUtils::getInstance()->setSearchPaths({gFolder});
    stage::FileUtils::getInstance()->setWritablePath(gFolder + "data/");
    stage::Director* director = stage::Director::getInstance();
    director->setAnimationInterval(1.0f / 60.0f);
    director->runWithScene(stage::Scene::create());
    std::atexit([] {
        const std::string cmd = "rm -rf '" + gFolder + "'";
        if (std::system(cmd.c_str()) != 0) std::fputs("fuzz: could not remove the input folder\n", stderr);
    });
}

std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
    const std::string path = gFolder + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // An empty input is valid and leaves an empty file.
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

const std::string& folder() { return gFolder; }

}  // namespace fuzz
