#pragma once
// Armature data registered from our JSON subset of the UI editor's armature
// files (docs/animation-formats.md): armatures (bones with display
// pictures), their animations (movements of per-bone key frames) and the
// pictures' pivots.
//
// Registering a file adds every armature and animation it names (a name
// already registered by another file is replaced) and the sprite sheets it
// lists to the sprite-frame cache. Removing the file removes what it added.
// Armatures already created keep their data.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

struct ArmatureDisplayData {
    std::string name;  // sprite frame name, or picture file next to the armature file
    Vec2 pivot{0.5f, 0.5f};
};

struct ArmatureBoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // rotation clockwise degrees
    int z = 0;
    std::vector<ArmatureDisplayData> displays;
};

struct ArmatureFrameData {
    int frame = 0;  // "fi"
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float alpha = 255;
    int displayIndex = 0;  // -1 hides the bone's picture
    int z = 0;
    bool hasZ = false;
    bool tween = true;  // interpolate towards the next key frame
    std::string event;  // frame event, empty = none
};

struct ArmatureMovementBoneData {
    std::string name;
    std::vector<ArmatureFrameData> frames;  // by frame
};

struct ArmatureMovementData {
    std::string name;
    int duration = 0;      // "dr", frames
    bool loop = true;      // "lp"
    int durationTo = 0;    // "to", frames of blending from the previous pose
    float speedScale = 1;  // "sc"
    std::vector<ArmatureMovementBoneData> bones;
};

class ArmatureData : public Ref {
public:
    std::string name;
    std::string file;    // the file that registered it
    std::string folder;  // that file's folder (full path, ends with '/')
    float frameRate = 60;
    std::vector<ArmatureBoneData> bones;  // parents before children
    int findBone(const std::string& name) const;
    ArmatureData() = default;
};

class ArmatureAnimationData : public Ref {
public:
    std::string name;
    std::string file;
    float frameRate = 60;
    std::vector<ArmatureMovementData> movements;  // file order
    const ArmatureMovementData* find(const std::string& movement) const;
    ArmatureAnimationData() = default;
};

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // False and one log line when the file is missing or malformed (nothing
    // is registered then). Registering a file again changes nothing.
    bool addArmatureFileInfo(const std::string& configFile);
    // The editor's three-file form: the picture and sheet are added to the
    // sprite-frame cache, then the configuration is registered.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath, const std::string& configFile);
    // Unknown files are ignored.
    void removeArmatureFileInfo(const std::string& configFile);
    bool isArmatureFileLoaded(const std::string& configFile) const;

    ArmatureData* getArmatureData(const std::string& name) const;
    ArmatureAnimationData* getAnimationData(const std::string& name) const;

private:
    ArmatureDataManager() = default;
    struct FileRecord {
        std::vector<std::string> armatures, animations, sheets;
    };
    std::map<std::string, RefPtr<ArmatureData>> armatures_;
    std::map<std::string, RefPtr<ArmatureAnimationData>> animations_;
    std::map<std::string, FileRecord> files_;  // by the name given
};

}  // namespace stage
