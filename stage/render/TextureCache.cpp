/*
 * Keeps one shared texture per key and hands out borrowed pointers to it. Loading by path resolves
 * the name to a key, looks in textures_, and on a miss reads just the picture's size before
 * storing a new texture. Failed paths go into missing_ and broken_, which decide whether a later
 * call tries again. The map holds a reference to each texture, so a caller that keeps one must
 * retain it to survive a later removal.
 */
#include "stage/render/TextureCache.h"

#include <memory>
#include <vector>

#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/storage/FileUtils.h"

namespace stage {
namespace {
constexpr const char* kTag = "TextureCache";
TextureCache* gCache = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!gCache) gCache = new TextureCache();
    return gCache;
}

void TextureCache::destroyInstance() {
    delete gCache;
    gCache = nullptr;
}

TextureCache::~TextureCache() = default;

// Names that resolve to the same full path share one entry. An unresolved name serves as its own
// key.
std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return {};
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    // A path reported missing before is tried again (it may have appeared)
    // but not reported twice.
    const bool exists = FileUtils::getInstance()->isFileExist(path);
    // A known missing path is retried once the file exists, unless that file has already failed to
    // load.
    if (missing_.count(path) && (!exists || broken_.count(path))) return nullptr;
    // Only the header is read now: pictures are decoded when first drawn,
    // so a run that draws nothing decodes nothing.
    int w = 0, h = 0;
    std::string full;
    if (!Image::readFileSize(path, &w, &h, &full)) {
        missing_.insert(path);
        if (exists) broken_.insert(path);
        return nullptr;
    }
    // Owned by the cache alone (not autoreleased), so "unused" holds at once.
    RefPtr<Texture2D> tex = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!tex->initWithFile(full, w, h)) {
        STAGE_LOG_WARN(kTag, "cannot make a texture of %s", path.c_str());
        missing_.insert(path);
        broken_.insert(path);
        return nullptr;
    }
    tex->setPath(key);
    // The map takes a second reference, and the local one ends on return, which leaves a count of
    // 1 until someone retains the texture.
    textures_[key] = tex;
    // Each path in broken_ is in missing_ too and was turned away above, so just missing_ needs
    // clearing here.
    missing_.erase(path);
    return tex.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    RefPtr<Texture2D> tex = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!tex->initWithImage(image)) return nullptr;
    tex->setPath(key);
    textures_[key] = tex;
    return tex.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The exact key goes first so that caller-chosen keys match before the name is resolved as a
    // path.
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // erase returns the next entry. Stepping the erased iterator instead would be invalid.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace stage
