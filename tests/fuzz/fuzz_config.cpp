// The configuration reader: the document cache reading a table file, and
// every record type built from every row of it, as the registries do.
#include <cstddef>
#include <cstdint>

#include "Data/ConfigRow.h"
#include "Data/JsonReader.h"
#include "Entity/Ani.h"
#include "Entity/Avatar.h"
#include "Entity/BoundingBox.h"
#include "Entity/DailyTask.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Images.h"
#include "Entity/Item.h"
#include "Entity/Level.h"
#include "Entity/LoginRewardItem.h"
#include "Entity/MedalCard.h"
#include "Entity/Message.h"
#include "Entity/MessageList.h"
#include "Entity/Model.h"
#include "Entity/Module.h"
#include "Entity/Path.h"
#include "Entity/PathList.h"
#include "Entity/Resource.h"
#include "Entity/Role.h"
#include "Entity/RoleAction.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "Entity/Sound.h"
#include "FuzzSupport.h"
#include "stage/base/AutoreleasePool.h"

namespace {

// Turns each input into table.json, opens it through the shared JsonReader, then builds single
// records from its rows and list objects from the whole document. The rows go through buildEach, a
// fold over the comma operator: buildEach<Ani, Avatar>(row) constructs an Ani, discards it, then
// does the same with an Avatar. Purging the reader and draining the pool close each round.
template <class... Records>
void buildEach(const rapidjson::Value& row) {
    (Records(row), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeInput(data, size, "table.json");
    JsonReader* reader = JsonReader::getInstance();
    const rapidjson::Document* doc = reader->open(fuzz::folder() + "table.json");
    config::forEachRow(doc, "table.json", [](const rapidjson::Value& row) {
        buildEach<Ani, Avatar, BoundingBox, DailyTask, FoodMaterials, Images, Item, Level, LoginRewardItem, MedalCard,
                  Message, Model, Module, Path, Resource, Role, RoleAction, Sound>(row);
    });
    // open can return null, and the lists are built from the document itself, so they need this
    // check. Their RefPtrs end with the block, before the reader that handed out the document is
    // purged.
    if (doc) {
        stage::RefPtr<PathList> paths =
            stage::RefPtr<PathList>::adopt(new PathList(doc, {{"Dot_0", {0, 0}}, {"Dot_1", {10, 10}}}, "table.json"));
        stage::RefPtr<MessageList> messages = stage::RefPtr<MessageList>::adopt(new MessageList(doc, "table.json"));
        stage::RefPtr<RoleList> roles = stage::RefPtr<RoleList>::adopt(new RoleList());
        roles->initItemList(doc, "table.json");
        stage::RefPtr<RoleActionList> actions = stage::RefPtr<RoleActionList>::adopt(new RoleActionList());
        actions->initItemList(doc, "table.json");
    }
    // Each input reuses the same path, so a document left in the cache could be handed out again
    // in place of the next input.
    reader->purgeAll();
    stage::AutoreleasePool::instance().drain();
    return 0;
}
