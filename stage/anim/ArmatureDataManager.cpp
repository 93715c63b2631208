/*
 * Reads JSON armature files and keeps the skeletons and movements they define, to be looked up by
 * name. A file is first parsed into local lists and enters the shared maps only when it yields at
 * least one armature or animation; its sprite sheets are loaded after that. A record of names and
 * sheets is kept per file, and removal works from that record. Loading also sets up the order that
 * posing in Armature depends on: parents before children, and keys sorted by frame.
 */
#include "stage/anim/ArmatureDataManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "stage/anim/AnimSupport.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/JsonText.h"

namespace stage {
namespace {

constexpr const char* kTag = "armature";
// Created by the first getInstance(). After destroyInstance() the next call starts with empty
// maps, while armatures in use keep their data through their own references.
std::unique_ptr<ArmatureDataManager> gInstance;

using JValue = rapidjson::Value;

using anim_support::getFloat;
using anim_support::getString;

int getInt(const JValue& o, const char* key, int def) {
    float v = getFloat(o, key, static_cast<float>(def));
    // Rounds to the nearest integer, so 2.5 becomes 3. The limit keeps the result within int, and
    // NaN fails the comparison and gives the default as well.
    return std::fabs(v) < 2e9f ? static_cast<int>(std::lround(v)) : def;
}

bool getBool(const JValue& o, const char* key, bool def) {
    if (!o.IsObject()) return def;
    auto it = o.FindMember(key);
    if (it == o.MemberEnd()) return def;
    if (it->value.IsBool()) return it->value.GetBool();
    // Flags may also be written as numbers, where anything but 0 is true. Other types, such as
    // strings, give the default.
    if (it->value.IsNumber()) return it->value.GetDouble() != 0;
    return def;
}

const JValue* getArray(const JValue& o, const char* key) {
    if (!o.IsObject()) return nullptr;
    auto it = o.FindMember(key);
    // A value of another type is treated like a missing one, so callers skip a malformed section
    // instead of failing.
    return it != o.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// Missing and malformed files are reported once each.
bool firstReport(const std::string& file) { return anim_support::firstReport("ArmatureDataManager", file); }

using anim_support::directoryOf;

// "name.png" and "name" share one pivot.
std::string stripPng(const std::string& s) {
    // The match is case sensitive, and a name that is just ".png" stays as it is, so the result is
    // never empty for a name that was not.
    return s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0 ? s.substr(0, s.size() - 4) : s;
}

}  // namespace

int ArmatureData::findBone(const std::string& n) const { return anim_support::indexByName(bones, n); }

const ArmatureMovementData* ArmatureAnimationData::find(const std::string& movement) const {
    return anim_support::findByName(movements, movement);
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!gInstance) gInstance.reset(new ArmatureDataManager());
    return gInstance.get();
}

void ArmatureDataManager::destroyInstance() { gInstance.reset(); }

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& configFile) const {
    return files_.count(configFile) != 0;
}

// The pointer is not retained for the caller, who has to hold a reference to use it beyond removal
// of the file. Unknown names give null.
ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.get();
}

// Armature looks this up with the armature's own name, so an animation has to share that name to
// be found.
ArmatureAnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFile) {
    // Runs even if the armature file is already loaded or turns out to be unreadable. This sheet
    // does not enter the file's record, so removeArmatureFileInfo() leaves it loaded.
    if (!plistPath.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    return addArmatureFileInfo(configFile);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFile) {
    // The key is the path as the caller wrote it, not the resolved one, so removal and
    // isArmatureFileLoaded() need the same spelling.
    if (files_.count(configFile)) return true;
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = configFile.empty() ? std::string() : fu->fullPathForFilename(configFile);
    if (full.empty()) {
        if (firstReport(configFile)) STAGE_LOG_WARN(kTag, "armature file not found: '%s'", configFile.c_str());
        return false;
    }
    const std::string text = fu->getStringFromFile(full);
    rapidjson::Document doc;
    JsonParseError error;
    const bool parsed = parseJson(doc, text, &error);
    // Valid JSON such as [] also ends here, because the sections below are members of an object.
    if (!parsed || !doc.IsObject()) {
        if (firstReport(configFile))
            STAGE_LOG_WARN(kTag, "armature file '%s' is not valid JSON (%s at offset %zu)", configFile.c_str(),
                           parsed ? "not an object" : error.reason.c_str(), parsed ? size_t{0} : error.offset);
        return false;
    }
    const std::string folder = directoryOf(full);
    float frameRate = getFloat(doc, "frame_rate", 60);
    // Written as a negation so that NaN falls back to 60 too, along with zero and negative rates.
    if (!(frameRate > 0)) frameRate = 60;

    // Collected before the armatures, since each display looks up its pivot while it is being
    // read. If a name occurs twice, the later entry wins.
    std::map<std::string, Vec2> pivots;
    if (const JValue* tex = getArray(doc, "texture_data")) {
        for (const JValue& t : tex->GetArray())
            pivots[stripPng(getString(t, "name"))] = Vec2(getFloat(t, "pX", 0.5f), getFloat(t, "pY", 0.5f));
    }

    FileRecord record;
    std::vector<RefPtr<ArmatureData>> armatures;
    if (const JValue* arr = getArray(doc, "armature_data")) {
        for (const JValue& a : arr->GetArray()) {
            RefPtr<ArmatureData> data = RefPtr<ArmatureData>::adopt(new ArmatureData());
            data->name = getString(a, "name");
            data->file = configFile;
            data->folder = folder;
            data->frameRate = frameRate;
            if (data->name.empty()) {
                STAGE_LOG_WARN(kTag, "'%s': an armature without a name is skipped", configFile.c_str());
                continue;
            }
            if (const JValue* bones = getArray(a, "bone_data")) {
                for (const JValue& b : bones->GetArray()) {
                    ArmatureBoneData bone;
                    bone.name = getString(b, "name");
                    const std::string parent = getString(b, "parent");
                    if (!parent.empty()) {
                        // The bone itself is not in the list yet, so only an earlier bone can be
                        // found and the parent's index is always the smaller one. computePose()
                        // needs this to finish in one pass, and it rules out cycles. A parent that
                        // is not found leaves -1, and the bone hangs directly from the armature's
                        // origin.
                        bone.parent = data->findBone(parent);
                        if (bone.parent < 0)
                            STAGE_LOG_WARN(kTag,
                                           "'%s': bone '%s' of '%s' names parent '%s' that does not come before it",
                                           configFile.c_str(), bone.name.c_str(), data->name.c_str(), parent.c_str());
                    }
                    bone.x = getFloat(b, "x", 0);
                    bone.y = getFloat(b, "y", 0);
                    bone.rotation = getFloat(b, "rotation", 0);
                    bone.scaleX = getFloat(b, "cX", 1);
                    bone.scaleY = getFloat(b, "cY", 1);
                    bone.z = getInt(b, "z", 0);
                    if (const JValue* displays = getArray(b, "display_data")) {
                        for (const JValue& d : displays->GetArray()) {
                            ArmatureDisplayData disp;
                            disp.name = getString(d, "name");
                            auto p = pivots.find(stripPng(disp.name));
                            // A picture without an entry keeps the pivot that ArmatureDisplayData
                            // starts with.
                            if (p != pivots.end()) disp.pivot = p->second;
                            bone.displays.push_back(std::move(disp));
                        }
                    }
                    data->bones.push_back(std::move(bone));
                }
            }
            armatures.push_back(data);
        }
    }

    std::vector<RefPtr<ArmatureAnimationData>> animations;
    if (const JValue* arr = getArray(doc, "animation_data")) {
        for (const JValue& a : arr->GetArray()) {
            RefPtr<ArmatureAnimationData> data = RefPtr<ArmatureAnimationData>::adopt(new ArmatureAnimationData());
            data->name = getString(a, "name");
            data->file = configFile;
            data->frameRate = frameRate;
            // Skipped without a message, as it could not be looked up.
            if (data->name.empty()) continue;
            if (const JValue* movs = getArray(a, "mov_data")) {
                for (const JValue& m : movs->GetArray()) {
                    ArmatureMovementData mov;
                    mov.name = getString(m, "name");
                    mov.duration = std::max(0, getInt(m, "dr", 0));
                    mov.loop = getBool(m, "lp", true);
                    mov.durationTo = std::max(0, getInt(m, "to", 0));
                    mov.speedScale = getFloat(m, "sc", 1);
                    // A scale of zero would freeze the movement and a negative one would run it
                    // backwards, which advance() does not handle, so both become 1.
                    if (!(mov.speedScale > 0)) mov.speedScale = 1;
                    int lastFrame = 0;
                    if (const JValue* mbs = getArray(m, "mov_bone_data")) {
                        for (const JValue& mb : mbs->GetArray()) {
                            ArmatureMovementBoneData bone;
                            bone.name = getString(mb, "name");
                            if (const JValue* frames = getArray(mb, "frame_data")) {
                                for (const JValue& f : frames->GetArray()) {
                                    ArmatureFrameData fd;
                                    // Positions start at 0, so a negative one is moved to the
                                    // first frame.
                                    fd.frame = std::max(0, getInt(f, "fi", 0));
                                    fd.x = getFloat(f, "x", 0);
                                    fd.y = getFloat(f, "y", 0);
                                    fd.rotation = getFloat(f, "rotation", 0);
                                    fd.scaleX = getFloat(f, "cX", 1);
                                    fd.scaleY = getFloat(f, "cY", 1);
                                    fd.alpha = std::clamp(getFloat(f, "a", 255), 0.0f, 255.0f);
                                    fd.displayIndex = getInt(f, "dI", 0);
                                    // Tells a missing z from a z of 0: without one, computePose()
                                    // keeps the bone's own z.
                                    fd.hasZ = f.IsObject() && f.HasMember("z");
                                    fd.z = getInt(f, "z", 0);
                                    fd.tween = getBool(f, "tweenFrame", true);
                                    fd.event = getString(f, "evt");
                                    // Taken over the keys of all the movement's bones. With "dr"
                                    // 20 and a last key on 24, the duration becomes 24; otherwise
                                    // that key could never be reached.
                                    lastFrame = std::max(lastFrame, fd.frame);
                                    bone.frames.push_back(std::move(fd));
                                }
                            }
                            // computePose() stops at the first key later than the current frame,
                            // so the file's order cannot be relied on. A stable sort keeps keys on
                            // the same frame in file order, where the last one decides the pose.
                            std::stable_sort(bone.frames.begin(), bone.frames.end(),
                                             [](const ArmatureFrameData& x, const ArmatureFrameData& y) {
                                                 return x.frame < y.frame;
                                             });
                            mov.bones.push_back(std::move(bone));
                        }
                    }
                    // A movement is at least as long as its last key frame.
                    mov.duration = std::max(mov.duration, lastFrame);
                    data->movements.push_back(std::move(mov));
                }
            }
            // A playing ArmatureAnimation points into movements, so that list must not change once
            // the data is registered.
            animations.push_back(data);
        }
    }

    // Nothing has been registered up to here, so a failed file leaves the maps as they were and
    // can be added again later.
    if (armatures.empty() && animations.empty()) {
        if (firstReport(configFile)) STAGE_LOG_WARN(kTag, "armature file '%s' holds no armature", configFile.c_str());
        return false;
    }
    for (auto& a : armatures) {
        record.armatures.push_back(a->name);
        // A name already defined by another file is replaced. Armatures created earlier hold a
        // reference to the old data and go on using it.
        armatures_[a->name] = a;
    }
    for (auto& a : animations) {
        record.animations.push_back(a->name);
        animations_[a->name] = a;
    }
    if (const JValue* sheets = getArray(doc, "config_file_path")) {
        for (const JValue& s : sheets->GetArray()) {
            if (!s.IsString()) continue;
            std::string plist = s.GetString();
            std::string beside = folder + plist;
            // A sheet next to the armature file is preferred; otherwise the name is passed on as
            // written.
            std::string path = fu->isFileExist(beside) ? beside : plist;
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
            // Records the path that was really used, so that removal names the same sheet.
            record.sheets.push_back(path);
        }
    }
    // Written last, so a file counts as loaded only after its data and sheets have been handled.
    files_[configFile] = std::move(record);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFile) {
    auto it = files_.find(configFile);
    if (it == files_.end()) return;
    for (const std::string& name : it->second.armatures) {
        auto a = armatures_.find(name);
        // A later file may have taken over the name. If A and then B define "hero", removing A
        // must leave B's entry alone, which the file stored in the data decides.
        if (a != armatures_.end() && a->second->file == configFile) armatures_.erase(a);
    }
    for (const std::string& name : it->second.animations) {
        auto a = animations_.find(name);
        if (a != animations_.end() && a->second->file == configFile) animations_.erase(a);
    }
    for (const std::string& sheet : it->second.sheets)
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    // Comes last because the loops above read the record through it. Adding the file again
    // afterwards reads it anew.
    files_.erase(it);
}

}  // namespace stage
