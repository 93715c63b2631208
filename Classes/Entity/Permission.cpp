/*
 * Keeps one saved bool per item key and refuses keys that belong to other saved values. Reads and
 * writes both ask usable() first, and the two write methods share store(), which sets the flag and
 * then flushes.
 */
#include "Entity/Permission.h"

#include "Data/SaveManage.h"
#include "stage/base/Log.h"
#include "stage/storage/KeyValueStore.h"

using stage::KeyValueStore;

Permission* Permission::getInstance() {
    static Permission* instance = new Permission();
    return instance;
}

bool Permission::usable(const std::string& key) const {
    if (!SaveMapping::isReservedKey(key)) return true;
    STAGE_LOG_ERROR("permission", "unlock key \"%s\" is a saved-value key; the flag is not used", key.c_str());
    return false;
}

bool Permission::getItemPermission(const std::string& key) const {
    if (!usable(key)) return false;
    // A key that was never written reads as false, so an item starts locked.
    return KeyValueStore::getInstance()->getBoolForKey(key, false);
}

void Permission::store(const std::string& key, bool value) {
    if (!usable(key)) return;
    KeyValueStore* kv = KeyValueStore::getInstance();
    kv->setBoolForKey(key, value);
    kv->flush();
}

void Permission::unlockItemPermission(const std::string& key) { store(key, true); }

void Permission::lockItemPermission(const std::string& key) { store(key, false); }
