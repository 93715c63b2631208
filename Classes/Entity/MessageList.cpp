/*
 * Turns the message table into owned Message records and looks them up by id. The first
 * getInstance() builds the registry, and destroyInstance() gives up that reference so that a later
 * call builds a new one.
 */
#include "Entity/MessageList.h"

#include <set>

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"

namespace {
MessageList* sInstance = nullptr;
}

MessageList* MessageList::getInstance() {
    if (!sInstance) sInstance = new MessageList(ConfigDataCenter::getInstance()->message());
    return sInstance;
}

void MessageList::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

MessageList::MessageList(const rapidjson::Value* root, const std::string& source) {
    std::set<int> seen;
    config::forEachRow(root, source, [&](const rapidjson::Value& row) {
        auto* message = new Message(row, source);
        // Logging does not drop the row: with ids 3 and 3 both records are stored, and the forward
        // search in getMessageByID() stops at the first.
        if (!seen.insert(message->ID).second) config::logDuplicateId(source, "ID", message->ID);
        _messages.push_back(message);
    });
}

MessageList::~MessageList() {
    for (Message* m : _messages) delete m;
}

Message* MessageList::getMessageByID(int id) const {
    for (Message* m : _messages)
        if (m->ID == id) return m;
    return nullptr;
}
