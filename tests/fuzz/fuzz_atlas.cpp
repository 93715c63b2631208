// The atlas reader: an atlas file of pages and regions.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "stage/anim/SkeletonData.h"
#include "stage/base/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    {
        stage::SkeletonAtlas atlas;
        atlas.load(fuzz::writeInput(data, size, "input.atlas"));
        atlas.findRegion("head");
    }
    stage::AutoreleasePool::instance().drain();
    return 0;
}
