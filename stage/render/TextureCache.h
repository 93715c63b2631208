#pragma once
// Pictures loaded once and shared. Keys are full paths; lookups accept the
// name the game uses and resolve it through FileUtils.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "stage/base/Ref.h"

namespace stage {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the instance (tests, shutdown).
    static void destroyInstance();

    // Loads (or returns the cached) texture. Null and one log line per
    // missing or unreadable path (later calls for it are silent).
    Texture2D* addImage(const std::string& path);
    // Wraps an image under a key of the caller's choice.
    Texture2D* addImage(Image* image, const std::string& key);
    // Null when not cached (no loading, no log).
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Removes the textures only the cache holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // Was `path` reported missing already?
    bool isKnownMissing(const std::string& path) const { return missing_.count(path) != 0; }

private:
    TextureCache() = default;
    ~TextureCache();
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> missing_;  // reported once: missing or unreadable
    std::unordered_set<std::string> broken_;   // present but unreadable: not retried
};

}  // namespace stage
