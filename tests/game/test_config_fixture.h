#pragma once
// Fixture for the configuration tests: points the file search paths at one
// folder (the real res folder or a fixture under tests/fixtures/config/),
// empties the document cache and every registry before and after each test,
// and collects the log lines written meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/JsonReader.h"
#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/MessageList.h"
#include "Entity/PathList.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "Entity/SoundList.h"
#include "GameState.h"
#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"

class ConfigTest : public ::testing::Test {
protected:
    static std::string fixtureDir(const std::string& name) {
        return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/config/" + name;
    }
    static std::string resDir() { return std::string(PIZZERIA_SOURCE_DIR) + "/res"; }

    void SetUp() override {
        savedPaths_ = stage::FileUtils::getInstance()->getSearchPaths();
        logLines().clear();
        stage::setLogSink(&ConfigTest::collect);
        resetAll();
    }
    void TearDown() override {
        resetAll();
        stage::setLogSink(nullptr);
        stage::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Reads configuration from `dir` (which holds a "config" folder) from now on.
    void useFolder(const std::string& dir) {
        stage::FileUtils::getInstance()->setSearchPaths({dir});
        resetAll();
        logLines().clear();
    }

    static void resetAll() { resetGameState(); }

    // Error and warning lines that contain every one of the given texts.
    static size_t linesWith(std::initializer_list<std::string> parts) {
        size_t n = 0;
        for (const std::string& line : logLines()) {
            bool all = true;
            for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
            if (all) ++n;
        }
        return n;
    }
    static std::vector<std::string>& logLines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::string allLines() {
        std::string out;
        for (const std::string& l : logLines()) out += l + "\n";
        return out;
    }

private:
    static void collect(stage::LogLevel level, const char*, const std::string& line) {
        if (level >= stage::LogLevel::Warning) logLines().push_back(line);
    }
    std::vector<std::string> savedPaths_;
};
