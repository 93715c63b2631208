#pragma once
// Shared by the widget, layout and timeline tests and the desktop host's
// script tests: the fixture folder on the search path, and a log recorder.
#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"
#include "stage/ui/LayoutReader.h"

namespace uitest {

inline std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void recordLog(stage::LogLevel level, const char* tag, const std::string& line) {
    if (level >= stage::LogLevel::Warning) logLines().push_back(line);
}

inline size_t countLogLines(const std::string& needle) {
    size_t n = 0;
    for (const auto& l : logLines())
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace uitest

// A running scene with tests/fixtures on the search path.
class UiTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures"});
        stage::ui::LayoutReader::resetMissedLookups();
        uitest::logLines().clear();
        stage::setLogSink(&uitest::recordLog);
    }
    void TearDown() override {
        stage::setLogSink(nullptr);
        stage::FileUtils::getInstance()->setSearchPaths({""});
        StageTest::TearDown();
    }
};
