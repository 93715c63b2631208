#pragma once
// The texts of "config/Message.json" by message id, read on first use.
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "Entity/Message.h"
#include "stage/base/Ref.h"

class MessageList : public stage::Ref {
public:
    static MessageList* getInstance();
    // Tests: drops the registry so the next getInstance() reads the file again.
    static void destroyInstance();

    // A registry of the rows of a document root; anything but an array gives
    // no rows. Repeated ids are logged; the first row of an id wins.
    explicit MessageList(const rapidjson::Value* root, const std::string& source = "config/Message.json");
    ~MessageList() override;

    // The first message with that id, or null. Show its "Name".
    Message* getMessageByID(int id) const;

private:
    std::vector<Message*> _messages;  // owned, file order
};
