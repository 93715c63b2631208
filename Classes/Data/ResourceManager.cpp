/*
 * Holds the sheet records and uses them to add or remove sprite frames by scene or by ID. Removing
 * frames can leave textures unused, and a one-shot timer on the director's scheduler clears those
 * later.
 */
#include "Data/ResourceManager.h"

#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scheduler.h"

using namespace stage;

namespace {
ResourceManager* sInstance = nullptr;
}

ResourceManager* ResourceManager::getInstance() {
    if (!sInstance) sInstance = new ResourceManager(Resource::loadAll());
    return sInstance;
}

void ResourceManager::destroyInstance() {
    ResourceManager* r = sInstance;
    // Cleared first, so a getInstance() call during the teardown would not return the dying
    // object.
    sInstance = nullptr;
    if (r) {
        // A pending purge is cancelled because it is registered with this object as its target.
        // The hasInstance() test avoids creating a director merely to cancel something.
        if (Director::hasInstance()) Director::getInstance()->getScheduler()->unschedule(kClearKey, r);
        r->release();
    }
}

ResourceManager::ResourceManager(std::vector<Resource*> records) : _resources(std::move(records)) {}

ResourceManager::~ResourceManager() {
    for (Resource* r : _resources) delete r;
}

void ResourceManager::loadResourceByScene(Resource_EnumID scene) {
    for (Resource* r : _resources)
        if (r && r->Scene == scene && r->hasSheet())
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(r->plistPath());
}

void ResourceManager::removeResourceByScene(Resource_EnumID scene, bool purge) {
    for (Resource* r : _resources)
        if (r && r->Scene == scene && r->hasSheet())
            SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(r->plistPath());
    // Armed after the frames are gone, since a texture still held by a frame counts as used.
    if (purge) delayClearMemory();
}

void ResourceManager::loadResourceByResourceID(int id) {
    Resource* r = getResourceByResourceID(id);
    if (r && r->hasSheet()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(r->plistPath());
}

void ResourceManager::delayClearMemory() {
    Director::getInstance()->getScheduler()->schedule(
        [](float) { TextureCache::getInstance()->removeUnusedTextures(); }, this, 0.02f, 0, 0.0f, false, kClearKey,
        this);
}

// With duplicate IDs only the first record can be found this way.
Resource* ResourceManager::getResourceByResourceID(int id) const {
    for (Resource* r : _resources)
        if (r && r->ID == id) return r;
    return nullptr;
}

std::vector<Resource*> ResourceManager::getResourceListByScene(Resource_EnumID scene) const {
    // The list is new but its pointers are borrowed; the registry still deletes the records.
    std::vector<Resource*> out;
    for (Resource* r : _resources)
        if (r && r->Scene == scene) out.push_back(r);
    return out;
}
