#pragma once
// The sound table: every row of "config/Sound.json" in file order.
#include <vector>

#include <rapidjson/fwd.h>

#include "Entity/Sound.h"
#include "stage/base/Ref.h"

class SoundList : public stage::Ref {
public:
    // The one table, read on first use and kept for the whole run.
    static SoundList* getInstance();
    // Tests: drops the table so the next getInstance() reads the file again.
    static void destroyInstance();

    // Builds a table from a document root; anything but an array gives no
    // rows. Elements that are not objects are skipped.
    explicit SoundList(const rapidjson::Value* root, const std::string& source = "config/Sound.json");
    ~SoundList() override;

    // The first row with that "SoundID", or null.
    Sound* getSoundByID(int id) const;
    // Every row with that "SceneID", in file order.
    std::vector<Sound*> getSoundListByScene(int scene) const;
    // A copy of the whole list.
    std::vector<Sound*> getAllSounds() const { return _sounds; }

private:
    std::vector<Sound*> _sounds;  // owned
};
