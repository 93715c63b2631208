// The script driver's line parser: each input line run against a small
// scene of buttons. Lines that would write a file (screenshot, dump to a
// path) are left out: a fuzzer must not write where its input says.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "hosts/desktop/ScriptDriver.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/ui/LayoutReader.h"

namespace {

constexpr int kMaxLines = 16;

bool writesAFile(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string cmd, arg;
    in >> cmd >> arg;
    return cmd == "screenshot" || (cmd == "dump" && arg != "-");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    stage::Director* director = stage::Director::getInstance();
    static bool built = false;
    if (!built) {
        built = true;
        // Long frames keep "wait 3600" cheap; the parser sees the same lines.
        director->setAnimationInterval(0.5f);
        if (stage::Node* root = stage::ui::LayoutReader::createNode(PIZZERIA_FUZZ_LAYOUT))
            director->getRunningScene()->addChild(root);
    }
    std::ostringstream out, err;
    desktop::ScriptDriver driver(out, err);
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 1; n <= kMaxLines && std::getline(text, line); ++n)
        if (!writesAFile(line)) driver.runLine(line, n);
    // Leave no finger down for the next input.
    driver.runLine("up 0 0", kMaxLines + 1);
    stage::AutoreleasePool::instance().drain();
    return 0;
}
