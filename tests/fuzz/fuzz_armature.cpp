// The armature reader: an armature file registered, looked up and dropped.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/base/AutoreleasePool.h"

// Stores the input under one fixed name and asks for the data of "mouse" only if registering the
// file succeeded. The removal runs in both cases, so the next input registers the same name
// afresh.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string file = fuzz::writeInput(data, size, "input_armature.json");
    stage::ArmatureDataManager* manager = stage::ArmatureDataManager::getInstance();
    if (manager->addArmatureFileInfo(file)) {
        manager->getArmatureData("mouse");
        manager->getAnimationData("mouse");
    }
    manager->removeArmatureFileInfo(file);
    stage::AutoreleasePool::instance().drain();
    return 0;
}
