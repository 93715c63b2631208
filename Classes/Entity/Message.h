#pragma once
// A text shown by the message box and the parents' gate
// ("config/Message.json").
#include <string>

#include <rapidjson/fwd.h>

class Message {
public:
    // One element of "config/Message.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit Message(const rapidjson::Value& row, const std::string& source = "config/Message.json");

    int ID = 0;        // message id
    std::string Name;  // the text, UTF-8
};
