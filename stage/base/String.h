#pragma once
#include <string>
#include "stage/base/Ref.h"

namespace stage {

// A text boxed as an engine object (notification payloads, user objects).
class String : public Ref {
public:
    explicit String(std::string s) : value(std::move(s)) {}
    static String* create(std::string s) {
        auto* r = new String(std::move(s));
        r->autorelease();
        return r;
    }
    const std::string& getCString() const { return value; }
    std::string value;
};

}  // namespace stage
