/*
 * Serves documents from a map and fills it on a miss: check that the file exists, read it, parse
 * it, store it. Each document has its own heap allocation, so adding more files never moves one
 * already handed out; purging destroys it.
 */
#include "Data/JsonReader.h"

#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/JsonText.h"

namespace {
constexpr const char* kTag = "config";
}

JsonReader::~JsonReader() { purgeAll(); }

const rapidjson::Document* JsonReader::open(const std::string& path) {
    if (auto it = _docs.find(path); it != _docs.end()) return it->second.get();

    auto* files = stage::FileUtils::getInstance();
    // Checked first so a missing file gives exactly one line, ours.
    if (!files->isFileExist(path)) {
        STAGE_LOG_ERROR(kTag, "%s: file not found; the table stays empty", path.c_str());
        return nullptr;
    }
    const std::string text = files->getStringFromFile(path);
    auto doc = std::make_unique<rapidjson::Document>();
    stage::JsonParseError error;
    if (!stage::parseJson(*doc, text, &error)) {
        STAGE_LOG_ERROR(kTag, "%s: not valid JSON (%s at offset %zu); the table stays empty", path.c_str(),
                        error.reason.c_str(), error.offset);
        // The half-built document is discarded here, so a later open() starts over.
        return nullptr;
    }
    // Taken before the move below empties doc.
    const rapidjson::Document* result = doc.get();
    _docs.emplace(path, std::move(doc));
    return result;
}

bool JsonReader::purge(const std::string& path) { return _docs.erase(path) != 0; }

void JsonReader::purgeAll() { _docs.clear(); }
