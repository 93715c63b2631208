#pragma once
// Unlock flags: one saved bool per unlockable item, stored under the item's
// key text (the `Key` / `ItemKey` of its configuration record). Every write
// is flushed before it returns.
//
// A key that is also a saved-value key (a SAVE_ID name or a direct key such
// as "Enum_SaveID_LoginDay") is refused with one error line: reads give
// false and writes are dropped, so an unlock can never overwrite progress.
#include <string>

class Permission {
public:
    static Permission* getInstance();

    bool getItemPermission(const std::string& key) const;
    void unlockItemPermission(const std::string& key);
    void lockItemPermission(const std::string& key);

private:
    Permission() = default;
    bool usable(const std::string& key) const;
    void store(const std::string& key, bool value);
};
