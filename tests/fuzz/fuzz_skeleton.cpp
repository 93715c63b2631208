// The skeleton reader: a skeleton file parsed into its shared data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "stage/anim/SkeletonData.h"
#include "stage/base/AutoreleasePool.h"

// Passes the bytes to the parser as a string built with an explicit length, so zero bytes within
// the input are kept. The inner block lets go of the skeleton before the pool is drained.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    {
        stage::RefPtr<stage::SkeletonData> skeleton =
            stage::RefPtr<stage::SkeletonData>::adopt(new stage::SkeletonData());
        skeleton->parse(std::string(reinterpret_cast<const char*>(data), size), "input.json", 1.0f);
    }
    stage::AutoreleasePool::instance().drain();
    return 0;
}
