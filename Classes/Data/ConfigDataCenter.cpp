/*
 * Ties each accessor and its purge twin to one path constant and forwards both to the JsonReader
 * singleton, which does the loading and owns the documents. Nothing is kept here: the first call
 * for a file parses it, and later calls return the same pointer until that file is purged. A
 * failed load gives null and is tried, and logged, again on the next call.
 */
#include "Data/ConfigDataCenter.h"

#include "Data/JsonReader.h"

// Empties the whole reader cache, including documents that were opened through JsonReader
// directly, so every document pointer handed out before is dead afterwards.
ConfigDataCenter::~ConfigDataCenter() { JsonReader::getInstance()->purgeAll(); }

// These methods can be const although a first call reads a file, because the cache that changes
// belongs to JsonReader.
const rapidjson::Document* ConfigDataCenter::animation() const { return JsonReader::getInstance()->open(kAnimation); }
const rapidjson::Document* ConfigDataCenter::avatar() const { return JsonReader::getInstance()->open(kAvatar); }
const rapidjson::Document* ConfigDataCenter::boundingbox() const {
    return JsonReader::getInstance()->open(kBoundingBox);
}
const rapidjson::Document* ConfigDataCenter::dailyTask() const { return JsonReader::getInstance()->open(kDailyTask); }
const rapidjson::Document* ConfigDataCenter::gather() const { return JsonReader::getInstance()->open(kGather); }
const rapidjson::Document* ConfigDataCenter::images() const { return JsonReader::getInstance()->open(kImages); }
const rapidjson::Document* ConfigDataCenter::item() const { return JsonReader::getInstance()->open(kItem); }
const rapidjson::Document* ConfigDataCenter::level() const { return JsonReader::getInstance()->open(kLevel); }
// The accessor and file names differ here: this one reads Material.json.
const rapidjson::Document* ConfigDataCenter::foodMaterials() const {
    return JsonReader::getInstance()->open(kFoodMaterials);
}
const rapidjson::Document* ConfigDataCenter::message() const { return JsonReader::getInstance()->open(kMessage); }
const rapidjson::Document* ConfigDataCenter::model() const { return JsonReader::getInstance()->open(kModel); }
const rapidjson::Document* ConfigDataCenter::module() const { return JsonReader::getInstance()->open(kModule); }
const rapidjson::Document* ConfigDataCenter::medalCard() const { return JsonReader::getInstance()->open(kMedalCard); }
const rapidjson::Document* ConfigDataCenter::path() const { return JsonReader::getInstance()->open(kPath); }
const rapidjson::Document* ConfigDataCenter::roles() const { return JsonReader::getInstance()->open(kRoles); }
const rapidjson::Document* ConfigDataCenter::roleAction() const { return JsonReader::getInstance()->open(kRoleAction); }
const rapidjson::Document* ConfigDataCenter::sound() const { return JsonReader::getInstance()->open(kSound); }
// Reads LoginReward.json, another file whose name does not follow the accessor.
const rapidjson::Document* ConfigDataCenter::loginDay() const { return JsonReader::getInstance()->open(kLoginDay); }

// A purge destroys the document at once, along with each value inside it, so no row or ConfigRow
// taken from it may be used afterwards. Purging a file that is not cached does nothing, and the
// result that would tell the two cases apart is ignored. The next call of the accessor parses the
// file afresh and may return a different address.
void ConfigDataCenter::purgeAnimation() const { JsonReader::getInstance()->purge(kAnimation); }
void ConfigDataCenter::purgeAvatar() const { JsonReader::getInstance()->purge(kAvatar); }
void ConfigDataCenter::purgeBoundingBox() const { JsonReader::getInstance()->purge(kBoundingBox); }
void ConfigDataCenter::purgeDailyTask() const { JsonReader::getInstance()->purge(kDailyTask); }
void ConfigDataCenter::purgeGather() const { JsonReader::getInstance()->purge(kGather); }
void ConfigDataCenter::purgeImages() const { JsonReader::getInstance()->purge(kImages); }
void ConfigDataCenter::purgeItem() const { JsonReader::getInstance()->purge(kItem); }
void ConfigDataCenter::purgeLevel() const { JsonReader::getInstance()->purge(kLevel); }
void ConfigDataCenter::purgeFoodMaterials() const { JsonReader::getInstance()->purge(kFoodMaterials); }
void ConfigDataCenter::purgeMessage() const { JsonReader::getInstance()->purge(kMessage); }
void ConfigDataCenter::purgeModel() const { JsonReader::getInstance()->purge(kModel); }
void ConfigDataCenter::purgeModule() const { JsonReader::getInstance()->purge(kModule); }
void ConfigDataCenter::purgeMedalCard() const { JsonReader::getInstance()->purge(kMedalCard); }
void ConfigDataCenter::purgePath() const { JsonReader::getInstance()->purge(kPath); }
void ConfigDataCenter::purgeRoles() const { JsonReader::getInstance()->purge(kRoles); }
void ConfigDataCenter::purgeRoleAction() const { JsonReader::getInstance()->purge(kRoleAction); }
void ConfigDataCenter::purgeSound() const { JsonReader::getInstance()->purge(kSound); }
// An accessor and its purge must pass the same constant. With different ones the purge would drop
// another file's document and leave this one cached.
void ConfigDataCenter::purgeLoginDay() const { JsonReader::getInstance()->purge(kLoginDay); }
