#pragma once
// The animation files of "config/Ani.json" by id: layouts with a timeline
// (the tutorial hints, the items of the making steps) and armature files
// (the customer's rating). Read on first use; nodes, timelines and armatures
// it loads are new objects handed to the caller.
#include <map>
#include <string>

#include <rapidjson/fwd.h>

#include "Entity/Ani.h"
#include "stage/base/Ref.h"

namespace stage {
class Armature;
class Node;
namespace ui {
class ActionTimeline;
}
}  // namespace stage

class AniList : public stage::Ref {
public:
    static AniList* getInstance();
    // Tests: drops the registry so the next getInstance() reads the file again.
    static void destroyInstance();

    // A registry of the rows of a document root (see initAniList).
    explicit AniList(const rapidjson::Value* root, const std::string& source = "config/Ani.json");
    ~AniList() override;

    // The record of the id, or null.
    Ani* getAniByID(int id) const;
    // A new layout node read from the record's "FilePath"; null without a
    // record or when the layout cannot be read.
    stage::Node* getAnimationByID(int id) const;
    // A new timeline of the record's "FilePath" at frame 0, paused; with
    // `play` and a non-empty "AniName" it then plays that clip (looping when
    // `loop`). Null without a record or when the file has no timeline.
    stage::ui::ActionTimeline* getActionTimeByID(int id, bool play, bool loop) const;
    // Registers the record's "FilePath" with the armature data manager and
    // creates the armature "FileName"; null without a record ("ani is NULL")
    // or when it cannot be created (one assertion line).
    stage::Armature* getAnimationArmature(int id) const;
    // The record's "AniName", or empty.
    std::string getAnimationName(int id) const;

    // Replaces the records by the rows of a document root: nothing for no
    // document, a root that is not an array or an empty array; a row without
    // "ID" goes under 0; the first row of an id wins (later ones are logged
    // and dropped).
    void initAniList(const rapidjson::Value* root, const std::string& source = "config/Ani.json");
    void releaseItemList();

    const std::map<int, Ani*>& getAll() const { return _anis; }

private:
    std::map<int, Ani*> _anis;  // owned
};
