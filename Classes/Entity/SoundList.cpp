/*
 * Builds the table in the constructor, one owned Sound per row, and answers queries by scanning
 * the vector. Rows with a repeated id are logged yet kept: getSoundByID() stops at the first,
 * while the scene query can return them too. The returned vectors are separate, but their pointers
 * still belong to the table.
 */
#include "Entity/SoundList.h"

#include <set>

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"

namespace {
SoundList* sInstance = nullptr;
}

SoundList* SoundList::getInstance() {
    if (!sInstance) sInstance = new SoundList(ConfigDataCenter::getInstance()->sound());
    return sInstance;
}

void SoundList::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

SoundList::SoundList(const rapidjson::Value* root, const std::string& source) {
    std::set<int> seen;
    config::forEachRow(root, source, [&](const rapidjson::Value& row) {
        auto* sound = new Sound(row, source);
        if (!seen.insert(sound->SoundID).second) config::logDuplicateId(source, "SoundID", sound->SoundID);
        _sounds.push_back(sound);
    });
}

SoundList::~SoundList() {
    for (Sound* s : _sounds) delete s;
}

Sound* SoundList::getSoundByID(int id) const {
    for (Sound* s : _sounds)
        if (s->SoundID == id) return s;
    return nullptr;
}

std::vector<Sound*> SoundList::getSoundListByScene(int scene) const {
    std::vector<Sound*> result;
    for (Sound* s : _sounds)
        if (s->SceneID == scene) result.push_back(s);
    return result;
}
