/*
 * Builds a map of animation records from a JSON array and turns an id into playable objects. The
 * shared instance takes its rows from the configuration centre, while the public constructor
 * accepts rows from elsewhere. A request looks up the record first, then loads its layout,
 * timeline or armature; only the records stay here, and they are freed on reload or destruction.
 */
#include "Entity/AniList.h"

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"
#include "stage/anim/Armature.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/base/Log.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/LayoutReader.h"

namespace {
AniList* sInstance = nullptr;
}

AniList* AniList::getInstance() {
    if (!sInstance) sInstance = new AniList(ConfigDataCenter::getInstance()->animation());
    return sInstance;
}

void AniList::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

AniList::AniList(const rapidjson::Value* root, const std::string& source) { initAniList(root, source); }

AniList::~AniList() { releaseItemList(); }

// The map holds bare pointers, so the records are deleted before it is cleared. Pointers from
// getAniByID() are invalid afterwards, also after a reload.
void AniList::releaseItemList() {
    for (auto& [id, ani] : _anis) delete ani;
    _anis.clear();
}

void AniList::initAniList(const rapidjson::Value* root, const std::string& source) {
    releaseItemList();
    config::forEachRow(root, source, [&](const rapidjson::Value& row) {
        auto* ani = new Ani(row, source);
        // emplace keeps the first record when the id exists, so the rejected one has no owner and
        // is deleted, after its id is logged.
        if (!_anis.emplace(ani->ID, ani).second) {
            config::logDuplicateId(source, "ID", ani->ID);
            delete ani;
        }
    });
}

Ani* AniList::getAniByID(int id) const {
    auto it = _anis.find(id);
    return it == _anis.end() ? nullptr : it->second;
}

std::string AniList::getAnimationName(int id) const {
    const Ani* ani = getAniByID(id);
    return ani ? ani->AniName : std::string();
}

stage::Node* AniList::getAnimationByID(int id) const {
    const Ani* ani = getAniByID(id);
    if (!ani) return nullptr;
    return stage::ui::LayoutReader::createNode(ani->FilePath);
}

stage::ui::ActionTimeline* AniList::getActionTimeByID(int id, bool play, bool loop) const {
    const Ani* ani = getAniByID(id);
    if (!ani) return nullptr;
    stage::ui::ActionTimeline* timeline = stage::ui::LayoutReader::createTimeline(ani->FilePath);
    if (!timeline) return nullptr;
    // Pausing comes before playing, as the reverse order would stop the clip just started.
    timeline->gotoFrameAndPause(0);
    if (play && !ani->AniName.empty()) timeline->play(ani->AniName, loop);
    return timeline;
}

stage::Armature* AniList::getAnimationArmature(int id) const {
    const Ani* ani = getAniByID(id);
    if (!ani) {
        STAGE_LOG_DEBUG("config", "ani is NULL");
        return nullptr;
    }
    // The file is registered first because the armature is then created by name alone.
    stage::ArmatureDataManager::getInstance()->addArmatureFileInfo(ani->FilePath);
    stage::Armature* armature = stage::Armature::create(ani->FileName);
    STAGE_CHECK(armature != nullptr);
    return armature;
}
