/*
 * Gives the game's JSON tables fixed names and a single point of access, while JsonReader holds
 * the parsed data. The path constants serve both as file names and as cache keys, which is what
 * pairs an accessor with its purge. Only RapidJSON's forward declarations are included, so code
 * that looks inside a document must include the full header itself.
 */
#pragma once
// One accessor per configuration file. Each returns the cached document of
// its file (see JsonReader), or null when the file is missing or not JSON.
// Each purge twin drops its file's document; the game never calls them.
#include <rapidjson/fwd.h>

#include "Utils/Singleton.h"

class ConfigDataCenter : public mav::Singleton<ConfigDataCenter, mav::SingletonBase> {
public:
    // Copying is barred because the destructor empties the shared cache: a temporary copy going
    // out of scope would invalidate documents still in use.
    ConfigDataCenter(const ConfigDataCenter&) = delete;
    ConfigDataCenter& operator=(const ConfigDataCenter&) = delete;
    virtual ~ConfigDataCenter();

    // The files, as the accessors name them.
    static constexpr const char* kAnimation = "config/Ani.json";
    // The cache compares paths as plain text, so another spelling of the same file would be parsed
    // and kept as a second document.
    static constexpr const char* kAvatar = "config/Avatar.json";
    static constexpr const char* kBoundingBox = "config/BoundBox.json";
    static constexpr const char* kDailyTask = "config/DailyTask.json";
    static constexpr const char* kGather = "config/Gather.json";
    static constexpr const char* kImages = "config/Images.json";
    static constexpr const char* kItem = "config/Item.json";
    static constexpr const char* kLevel = "config/Level.json";
    static constexpr const char* kFoodMaterials = "config/Material.json";
    static constexpr const char* kMessage = "config/Message.json";
    static constexpr const char* kModel = "config/Model.json";
    static constexpr const char* kModule = "config/Module.json";
    static constexpr const char* kMedalCard = "config/MedalCard.json";
    static constexpr const char* kPath = "config/Path.json";
    static constexpr const char* kRoles = "config/Role.json";
    static constexpr const char* kRoleAction = "config/RoleAction.json";
    static constexpr const char* kSound = "config/Sound.json";
    static constexpr const char* kLoginDay = "config/LoginReward.json";

    // The returned documents stay the property of JsonReader: callers must not delete them and
    // should expect null. A document is also a RapidJSON value, so the result can go straight to
    // config::forEachRow(), which treats null as a table without rows.
    const rapidjson::Document* animation() const;
    const rapidjson::Document* avatar() const;
    const rapidjson::Document* boundingbox() const;
    const rapidjson::Document* dailyTask() const;
    const rapidjson::Document* gather() const;
    const rapidjson::Document* images() const;
    const rapidjson::Document* item() const;
    const rapidjson::Document* level() const;
    const rapidjson::Document* foodMaterials() const;
    const rapidjson::Document* message() const;
    const rapidjson::Document* model() const;
    const rapidjson::Document* module() const;
    const rapidjson::Document* medalCard() const;
    const rapidjson::Document* path() const;
    const rapidjson::Document* roles() const;
    const rapidjson::Document* roleAction() const;
    const rapidjson::Document* sound() const;
    const rapidjson::Document* loginDay() const;

    // Call a purge only when nothing refers to that file's document any more; other files'
    // documents are not touched.
    void purgeAnimation() const;
    void purgeAvatar() const;
    void purgeBoundingBox() const;
    void purgeDailyTask() const;
    void purgeGather() const;
    void purgeImages() const;
    void purgeItem() const;
    void purgeLevel() const;
    void purgeFoodMaterials() const;
    void purgeMessage() const;
    void purgeModel() const;
    void purgeModule() const;
    void purgeMedalCard() const;
    void purgePath() const;
    void purgeRoles() const;
    void purgeRoleAction() const;
    void purgeSound() const;
    void purgeLoginDay() const;

private:
    // The singleton base needs this to reach the private constructor.
    friend class mav::Singleton<ConfigDataCenter, mav::SingletonBase>;
    ConfigDataCenter() = default;
};
