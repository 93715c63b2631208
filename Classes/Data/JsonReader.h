#pragma once
// Cache of parsed configuration documents, keyed by the path exactly as the
// caller gave it ("config/Item.json"). Files are read through the engine's
// file utility on the resource search paths and parsed once per run; a file
// that is missing or does not parse is logged (one line naming it), not
// cached, and tried again on the next open().
#include <map>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "Utils/Singleton.h"

class JsonReader : public mav::Singleton<JsonReader, mav::SingletonBase> {
public:
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;
    virtual ~JsonReader();

    // The parsed document of the file, or null when it is missing or is not
    // JSON. Valid until the path is purged.
    const rapidjson::Document* open(const std::string& path);
    // Drops the cached document of the path; true when one was cached.
    bool purge(const std::string& path);
    void purgeAll();
    // Tests: forget every document so files are read afresh.
    void clear() { purgeAll(); }

    bool isCached(const std::string& path) const { return _docs.count(path) != 0; }

private:
    friend class mav::Singleton<JsonReader, mav::SingletonBase>;
    JsonReader() = default;
    std::map<std::string, std::unique_ptr<rapidjson::Document>> _docs;
};
