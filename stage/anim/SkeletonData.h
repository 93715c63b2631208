#pragma once
// Skeleton data read from our subset of the common JSON skeleton layout, and
// the libgdx-style ".atlas" text file that places its pictures. The formats
// are described in docs/animation-formats.md.
//
// Conventions of the file (kept as authored): y up, rotations in degrees
// counter-clockwise, colours "rrggbbaa". Timeline values are relative to the
// setup pose: rotate adds to the bone's rotation, translate adds to its
// position, scale multiplies its scale. The load scale multiplies bone
// positions, translations and attachment offsets and sizes.
//
// Data are shared: SkeletonData::load keeps what it read per (json, atlas,
// scale), so many nodes of one skeleton parse it once; data no node holds
// any more are dropped at the next load. Atlas pages keep their pictures
// once drawn, for as long as the data live.
#include <map>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/render/RenderTypes.h"
#include "stage/render/Texture2D.h"

namespace stage {

// ---- atlas

struct SkeletonAtlasPage {
    std::string file;  // full path of the picture, empty when not found
    std::string name;  // as written in the atlas
    TextureFilter filter = TextureFilter::LINEAR;
    // Through the texture cache on first use, then kept while the data
    // live; null when the picture is missing.
    Texture2D* getTexture() const;
    mutable RefPtr<Texture2D> texture;
};

struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;
    // In the page, pixels, top-left origin; upright size (a rotated region
    // occupies height x width in the page, turned 90 degrees clockwise).
    Rect rect;
    bool rotated = false;
    // The untrimmed picture's size and where the trimmed rectangle's
    // bottom-left sits in it (pixels from the left and from the bottom).
    Size original;
    Vec2 offset;
};

class SkeletonAtlas {
public:
    // False (and one log line) when the file is missing; a malformed line is
    // logged and skipped.
    bool load(const std::string& atlasFile);
    const SkeletonAtlasRegion* findRegion(const std::string& name) const;
    const SkeletonAtlasPage& page(int i) const { return pages_[static_cast<size_t>(i)]; }
    size_t pageCount() const { return pages_.size(); }
    size_t regionCount() const { return regions_.size(); }

private:
    std::vector<SkeletonAtlasPage> pages_;
    std::vector<SkeletonAtlasRegion> regions_;
    std::map<std::string, size_t> byName_;
};

// ---- skeleton

struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment, empty = none
    Color4F color;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

struct SkeletonAttachmentData {
    std::string name;
    std::string path;  // the region / picture name (defaults to the name)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
};

struct SkeletonSkinData {
    std::string name;
    // slot index -> attachment name -> attachment
    std::map<int, std::map<std::string, SkeletonAttachmentData>> attachments;
    const SkeletonAttachmentData* find(int slot, const std::string& name) const;
};

struct SkeletonCurve {
    enum Type { LINEAR, STEPPED, BEZIER } type = LINEAR;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Eased progress for a linear fraction 0..1.
    float apply(float t) const;
};

struct SkeletonKey1 {
    float time = 0, value = 0;
    SkeletonCurve curve;
};
struct SkeletonKey2 {
    float time = 0, x = 0, y = 0;
    SkeletonCurve curve;
};
struct SkeletonAttachmentKey {
    float time = 0;
    std::string name;  // empty = none
};
struct SkeletonColorKey {
    float time = 0;
    Color4F color;
    SkeletonCurve curve;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonKey1> rotate;
    std::vector<SkeletonKey2> translate, scale;
};
struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> attachment;
    std::vector<SkeletonColorKey> color;
};

struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonEventKey {
    float time = 0;
    SkeletonEventData data;  // the event's values at this key
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;  // the last key or event of any timeline
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
    std::vector<SkeletonEventKey> events;  // by time
};

class SkeletonData : public Ref {
public:
    // The shared data of a skeleton file, or null (one log line per file)
    // when the JSON file is missing or malformed. A missing atlas is logged;
    // pictures are then looked for by attachment path under the skeleton's
    // image folder (docs/animation-formats.md).
    static SkeletonData* load(const std::string& jsonFile, const std::string& atlasFile, float scale);
    // Forgets the shared data (tests, memory pressure); nodes keep theirs.
    static void purgeCache();

    // Parses text (tests); `sourceName` names it in log lines.
    bool parse(const std::string& jsonText, const std::string& sourceName, float scale);

    const std::string& getFile() const { return file_; }
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    const std::vector<SkeletonBoneData>& bones() const { return bones_; }
    const std::vector<SkeletonSlotData>& slots() const { return slots_; }
    const std::vector<SkeletonSkinData>& skins() const { return skins_; }
    const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
    const std::vector<SkeletonEventData>& events() const { return events_; }

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkeletonSkinData* findSkin(const std::string& name) const;
    const SkeletonSkinData* defaultSkin() const;
    const SkeletonAnimationData* findAnimation(const std::string& name) const;

    SkeletonAtlas& atlas() { return atlas_; }
    const SkeletonAtlas& atlas() const { return atlas_; }
    // Where region-less pictures are looked for ("<folder>/<path>.png").
    const std::string& getImageFolder() const { return imageFolder_; }
    // The picture of an attachment path without an atlas region, or null
    // (logged once per path).
    Texture2D* pictureFor(const std::string& path) const;
    // Number of skeleton files held by the shared cache (tests).
    static size_t cachedCount();

    SkeletonData() = default;

private:
    std::string file_;
    std::string imageFolder_;
    float width_ = 0, height_ = 0;
    std::vector<SkeletonBoneData> bones_;
    std::vector<SkeletonSlotData> slots_;
    std::vector<SkeletonSkinData> skins_;
    std::vector<SkeletonEventData> events_;
    std::vector<SkeletonAnimationData> animations_;
    SkeletonAtlas atlas_;
    struct Picture {
        std::string file;  // empty when missing
        RefPtr<Texture2D> texture;
    };
    mutable std::map<std::string, Picture> pictures_;  // by attachment path
};

}  // namespace stage
