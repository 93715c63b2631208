/*
 * Reads one message row into its id and its text.
 */
#include "Entity/Message.h"

#include "Data/ConfigRow.h"

Message::Message(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
}
