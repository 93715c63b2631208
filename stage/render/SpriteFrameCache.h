#pragma once
// Named sprite frames, mostly from texture-packer ".plist" atlases.
//
// An atlas plist is an XML property list with a "frames" dictionary (name ->
// frame dictionary) and an optional "metadata" dictionary (format, and
// textureFileName / realTextureFileName). Frame keys by format:
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1, 2: frame "{{x,y},{w,h}}", offset "{x,y}", rotated (2 only),
//         sourceSize "{w,h}" (sourceColorRect ignored)
//   3: textureRect, spriteOffset, textureRotated, spriteSourceSize, aliases
// The texture is the metadata's file name next to the plist, or the plist's
// name with ".png".
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stage/base/Ref.h"

namespace stage {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds every frame of the sheet (frames already known by name are
    // replaced). A missing or malformed plist: one log line, nothing added.
    void addSpriteFramesWithFile(const std::string& plist);
    // Same, with the texture named by the caller.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames that sheet added (those not replaced since).
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool loadSheet(const std::string& plist, const std::string& textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // plist (as given) -> the frames it added, by name.
    std::unordered_map<std::string, std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>> sheets_;
};

}  // namespace stage
