#pragma once
// Shared pieces of the start-up, saved-value, sound and sprite-sheet tests:
// a temporary folder that is the writable folder (so every test starts from
// an empty store), a clean director, and log-line capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

namespace services_test {

namespace fs = std::filesystem;

// Writes a w x h PNG of one colour (transparent outside a centred disc when
// round), making its folder: fixtures whose pixels a test can predict.
inline void writeFlatPicture(const std::string& path, int w, int h, stage::Color4B c, bool round = false) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = x + 0.5f - w / 2.f, dy = y + 0.5f - h / 2.f;
            const bool in = !round || dx * dx + dy * dy <= (w / 2.f) * (w / 2.f);
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = in ? c.a : 0;
        }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    stage::Image img;
    ASSERT_TRUE(img.initWithRawData(px.data(), w, h));
    ASSERT_TRUE(img.saveToPNG(path));
}

// A fresh, empty folder removed on destruction.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("pizzeria-svc-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file below the folder, creating its parents.
    void write(const std::string& relative, const std::string& text) const {
        fs::path p = path_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    struct Line {
        stage::LogLevel level;
        std::string tag;
        std::string text;
    };
    LogCapture() {
        lines().clear();
        stage::setLogSink(&LogCapture::sink);
    }
    ~LogCapture() { stage::setLogSink(nullptr); }
    const std::vector<Line>& all() const { return lines(); }
    size_t count(stage::LogLevel atLeast, const std::string& contains = "") const {
        size_t n = 0;
        for (const Line& l : lines())
            if (l.level >= atLeast && l.text.find(contains) != std::string::npos) ++n;
        return n;
    }

private:
    static std::vector<Line>& lines() {
        static std::vector<Line> v;
        return v;
    }
    static void sink(stage::LogLevel level, const char* tag, const std::string& line) {
        lines().push_back({level, tag ? tag : "", line});
    }
};

// A clean director and an empty store in a temporary writable folder.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::KeyValueStore::destroyInstance();
        stage::FileUtils::destroyInstance();
        stage::FileUtils::getInstance()->setWritablePath(data.str() + "/");
        director = stage::Director::getInstance();
        director->reset();
        director->setAnimationInterval(1.0f / 60.0f);
    }
    void TearDown() override {
        director->reset();
        stage::KeyValueStore::destroyInstance();
        stage::FileUtils::destroyInstance();
    }
    // Closes the store and opens it again from disk, as a new process would.
    void restartStore() { stage::KeyValueStore::destroyInstance(); }

    TempDir data;
    stage::Director* director = nullptr;
};

}  // namespace services_test
