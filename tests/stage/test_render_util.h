#pragma once
// Shared pieces of the renderer tests: a temporary resource folder, fixture
// pictures written with the engine's PNG writer, log capture and pixel helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/anim/AnimationCache.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/storage/FileUtils.h"

namespace rendertest {

namespace fs = std::filesystem;

inline std::vector<std::string>& loggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void captureLog(stage::LogLevel level, const char* tag, const std::string& line) {
    if (level >= stage::LogLevel::Warning) loggedLines().push_back(std::string(tag ? tag : "") + ": " + line);
}

// Lines logged so far that mention `needle`.
inline int countLogged(const std::string& needle) {
    int n = 0;
    for (const auto& l : loggedLines()) n += l.find(needle) != std::string::npos;
    return n;
}

// A picture of w x h from a row-major list of colours, rows from the top.
inline void writePng(const std::string& path, int w, int h, const std::vector<stage::Color4B>& px) {
    stage::Image img;
    ASSERT_TRUE(img.initWithSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, px[static_cast<size_t>(y * w + x)]);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(img.saveToPNG(path, true));
}

inline void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline const stage::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// Colours equal within a tolerance per channel.
inline bool near(stage::Color4B a, stage::Color4B b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

inline std::string str(stage::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Colour of the world pixel whose bottom-left corner is (x, y) in an image
// showing world (0, 0, w, h).
inline stage::Color4B worldPixel(const stage::Image& img, int x, int y) {
    return img.getPixel(x, img.getHeight() - 1 - y);
}

// Renders a tree into a w x h picture showing world (0, 0, w, h).
inline stage::RefPtr<stage::Image> render(stage::Node* root, int w, int h) {
    auto img = stage::RefPtr<stage::Image>::adopt(new stage::Image());
    img->initWithSize(w, h);
    stage::SceneRenderer::renderNodeTree(*img, root, stage::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    return img;
}

inline stage::Color4B worldPixel(const stage::RefPtr<stage::Image>& img, int x, int y) {
    return worldPixel(*img, x, y);
}

inline int countAlpha(const stage::Image& img, bool transparent) {
    int n = 0;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x) n += (img.getPixel(x, y).a == 0) == transparent;
    return n;
}

inline int countAlpha(const stage::RefPtr<stage::Image>& img, bool transparent) {
    return countAlpha(*img, transparent);
}

// A director with a running scene, a fresh resource folder first on the
// search path, the writable folder inside it, clean caches and log capture.
class RenderTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        dir = fs::temp_directory_path() / ("stage_render_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        auto* files = stage::FileUtils::getInstance();
        savedPaths = files->getSearchPaths();
        files->addSearchPath(dir.string(), true);
        files->setWritablePath((dir / "out").string() + "/");
        stage::TextureCache::getInstance()->removeAllTextures();
        stage::SpriteFrameCache::getInstance()->removeSpriteFrames();
        loggedLines().clear();
        stage::setLogSink(captureLog);
    }
    void TearDown() override {
        stage::setLogSink(nullptr);
        stage::SpriteFrameCache::destroyInstance();
        stage::AnimationCache::destroyInstance();
        stage::TextureCache::destroyInstance();
        auto* files = stage::FileUtils::getInstance();
        files->setSearchPaths(savedPaths);
        files->setWritablePath("");
        StageTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    std::vector<std::string> savedPaths;
};

}  // namespace rendertest
