#pragma once
// Sprite sheets grouped by scene ("config/Gather.json"): added to the
// sprite-frame cache when a screen opens and removed when it closes; the
// textures nothing uses any more are purged a moment later.
//
// Every sheet is named "Dir" + "File" + ".plist" for loading and removing
// alike, so whatever is loaded can be released. Rows without a file are
// skipped.
#include <string>
#include <vector>

#include "Entity/Resource.h"
#include "stage/base/Ref.h"

class ResourceManager : public stage::Ref {
public:
    // The one registry, read on first use; never freed during the game.
    static ResourceManager* getInstance();
    // Tests: drops the registry so the next getInstance() reads the file again.
    static void destroyInstance();

    // Builds a registry over records it takes ownership of.
    explicit ResourceManager(std::vector<Resource*> records);
    ~ResourceManager() override;

    void loadResourceByScene(Resource_EnumID scene);
    // Removes the scene's sheets; with purge, arms the purge as delayClearMemory() does.
    void removeResourceByScene(Resource_EnumID scene, bool purge);
    void loadResourceByResourceID(int id);
    // Arms the one-shot purge (key "SCHEDULE_CLEAR", 0.02 s) on the global
    // scheduler: arming it while pending adds no second purge. The purge
    // removes every texture nothing uses.
    void delayClearMemory();

    // First record with that "ID", or null.
    Resource* getResourceByResourceID(int id) const;
    std::vector<Resource*> getResourceListByScene(Resource_EnumID scene) const;
    std::vector<Resource*> getAllResource() const { return _resources; }

    static constexpr const char* kClearKey = "SCHEDULE_CLEAR";

private:
    std::vector<Resource*> _resources;  // owned
};
