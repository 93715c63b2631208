// Files made to hurt: nesting deep enough to overflow a recursive parse,
// particle numbers far outside their range, huge sizes, device nodes and
// FIFOs where a file should be, and output paths that name something other
// than a regular file. Each gets a clear log line and a sound result.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/anim/SkeletonData.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/render/TextLayout.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/JsonText.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name) {
    return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/hostile/" + name;
}

// Shared by the sink and the counting helpers. SetUp empties it, and tests that count lines per
// step empty it again in between.
std::vector<std::string> gLog;
void captureLog(LogLevel, const char* tag, const std::string& line) { gLog.push_back(std::string(tag) + ": " + line); }

// Counts the lines that hold both texts, in either order. Each comparison adds 0 or 1, so a line
// counts once however often a text occurs in it.
size_t linesWith(const std::string& a, const std::string& b = "") {
    size_t n = 0;
    for (const std::string& l : gLog) n += l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    return n;
}

// Appended to failed checks, so that a wrong count shows what was logged instead.
std::string allLines() {
    std::string s;
    for (const std::string& l : gLog) s += l + "\n";
    return s;
}

// Adds log capture and a scratch folder to the stage fixture. The base is set up first and torn
// down last, so the sink and the folder exist only while the stage does.
class HostileInputTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        gLog.clear();
        setLogSink(captureLog);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("hostile_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The sink goes first, so lines logged during the rest of the teardown no longer reach
        // gLog.
        setLogSink(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal cannot skip the two
        // steps below.
        fs::remove_all(dir, ec);
        // FileUtils is one shared instance, so search paths set by a test would otherwise stay for
        // the next.
        FileUtils::getInstance()->setSearchPaths({""});
        StageTest::TearDown();
    }
    fs::path dir;
};

}  // namespace

// ---------------------------------------------------------------- nesting

TEST_F(HostileInputTest, DeepNestingIsRefusedWithoutRecursion) {
    // 200,000 levels overflowed the stack of the recursive parse.
    for (const std::string& text :
         {std::string(200000, '[') + std::string(200000, ']'), std::string(200000, '['), std::string(200000, '{')}) {
        // A new document for each text, so the null check below speaks of this parse and not of an
        // earlier one.
        rapidjson::Document doc;
        JsonParseError error;
        // Only the first text is balanced; the other two never close. All three must fail by
        // returning, without using up the stack.
        EXPECT_FALSE(parseJson(doc, text, &error));
        EXPECT_TRUE(doc.IsNull());
    }
    // The limit is far above the game's own files and refuses just past it.
    const auto nested = [](unsigned depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    rapidjson::Document doc;
    EXPECT_TRUE(parseJson(doc, nested(kMaxJsonDepth)));
    JsonParseError error;
    EXPECT_FALSE(parseJson(doc, nested(kMaxJsonDepth + 1), &error));
    EXPECT_EQ(error.reason, "nested deeper than 128 levels");
    // Offsets count from zero: with a limit of 128, the first bracket too many is the 129th, at
    // offset 128.
    EXPECT_EQ(error.offset, kMaxJsonDepth);
    // Plain faults still read as before.
    EXPECT_FALSE(parseJson(doc, "{\"a\": }", &error));
    EXPECT_EQ(error.reason, "Invalid value.");
    // The same document parses well after the failures above, so a refused text does not spoil it
    // for later use.
    EXPECT_TRUE(parseJson(doc, "{\"a\": [1, 2.5, \"x\", null, true]}"));
    EXPECT_EQ(doc["a"].Size(), 5u);
}

TEST_F(HostileInputTest, EveryJsonReaderRefusesADeepFileInOneLineNamingIt) {
    FileUtils::getInstance()->setSearchPaths({fixture("")});
    const std::string deep = fixture("deep.json");
    EXPECT_EQ(ui::LayoutReader::createNode(fixture("deep.layout.json")), nullptr);
    // Exactly one line: a reader that stayed silent would give 0, and one that logged the same
    // fault at two levels would give 2.
    EXPECT_EQ(linesWith("deep.layout.json", "nested deeper than 128 levels"), 1u) << allLines();
    // Cleared between readers, so that each count covers one reader alone.
    gLog.clear();
    EXPECT_EQ(SkeletonData::load(fixture("deep_object.json"), "", 1.0f), nullptr);
    EXPECT_EQ(linesWith("deep_object.json", "nested deeper than 128 levels"), 1u) << allLines();
    gLog.clear();
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(deep));
    EXPECT_EQ(linesWith("deep.json", "nested deeper than 128 levels"), 1u) << allLines();
}

// ---------------------------------------------------------------- particles

TEST_F(HostileInputTest, ParticleNumbersOutOfRangeAreClampedOrDefaulted) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("particle_ranges.plist"));
    ASSERT_TRUE(ps->isLoaded());
    // The count comes out at its ceiling. The mode, position type and blend function are choices
    // with no nearest value, so they come out as a fixed one.
    EXPECT_EQ(ps->getTotalParticles(), ParticleSystem::kMaxParticles);
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FLOAT_EQ(ps->getEndSize(), 0.0f);
    // Every key is named in a line of its own, and the two blend keys get one each although they
    // end up in a single BlendFunc.
    for (const char* key : {"maxParticles", "emitterType", "positionType", "blendFuncSource", "blendFuncDestination",
                            "finishParticleSize"})
        EXPECT_EQ(linesWith("particle_ranges.plist", key), 1u) << key << "\n" << allLines();
}

TEST_F(HostileInputTest, AParticleFloodIsCappedAndLoggedOnce) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("particle_flood.plist"));
    scene->addChild(ps);
    EXPECT_EQ(ps->getTotalParticles(), ParticleSystem::kMaxParticles);
    frames(3);
    EXPECT_EQ(ps->getParticleCount(), ParticleSystem::kMaxParticles);
    // Still one line after three frames: the cap is reported when the file is read, not as
    // particles are emitted.
    EXPECT_EQ(linesWith("particle_flood.plist", "maxParticles"), 1u) << allLines();
}

TEST_F(HostileInputTest, HugeParticlesAreClampedAndThoseOutsideTheTargetAreNotDrawn) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("particle_huge.plist"));
    EXPECT_FLOAT_EQ(ps->getStartSize(), ParticleSystem::kMaxParticleSize);
    EXPECT_FLOAT_EQ(ps->getStartSizeVar(), ParticleSystem::kMaxParticleSize);
    EXPECT_FLOAT_EQ(ps->getEndSize(), ParticleSystem::kMaxParticleSize);
    // The middle of the 40 by 40 picture drawn below.
    ps->setPosition(Vec2(20, 20));
    scene->addChild(ps);
    frames(30);
    // Without live particles the pixel checks would say nothing about how they are drawn.
    ASSERT_GT(ps->getParticleCount(), 0);
    // Inside the target the clamped particles cover it; far outside, nothing is drawn.
    RefPtr<Image> img(new Image());
    // A new object already counts one owner and the RefPtr adds a second. Dropping the first
    // leaves the RefPtr as sole owner, so the image is freed with it.
    img->release();
    ASSERT_TRUE(img->initWithSize(40, 40));
    SceneRenderer::renderNodeTree(*img, scene, Rect(0, 0, 40, 40));
    // Four bytes per pixel with alpha last: row 20, column 20 is pixel 820, whose alpha is byte
    // 3283.
    EXPECT_GT(img->getData()[(20 * 40 + 20) * 4 + 3], 0);
    // The whole scene is drawn again below, so the first system has to leave or it would fill the
    // second picture too.
    ps->removeFromParent();
    RefPtr<ParticleSystem> far = ParticleSystem::create(fixture("particle_huge.plist"));
    far->setPosition(Vec2(1e7f, 1e7f));
    scene->addChild(far);
    frames(30);
    ASSERT_GT(far->getParticleCount(), 0);
    RefPtr<Image> away(new Image());
    away->release();
    ASSERT_TRUE(away->initWithSize(40, 40));
    SceneRenderer::renderNodeTree(*away, scene, Rect(0, 0, 40, 40));
    // Visits the alpha bytes only: 3, 7, 11 and so on up to 6399. The assert stops at the first
    // drawn pixel instead of reporting up to 1600 of them.
    for (size_t i = 3; i < away->getDataLen(); i += 4) ASSERT_EQ(away->getData()[i], 0) << i;
}

// ---------------------------------------------------------------- fonts

TEST_F(HostileInputTest, LayoutFontSizesAreKeptWithinBounds) {
    RefPtr<Node> root(ui::LayoutReader::createNode(fixture("font_huge.layout.json")));
    ASSERT_TRUE(root);
    auto* huge = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(root.get(), "Txt_Huge"));
    auto* tiny = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(root.get(), "Txt_Tiny"));
    // A cast gives null both for a missing widget and for one that is not a Text, so this covers
    // either before the pointers are used.
    ASSERT_TRUE(huge && tiny);
    EXPECT_FLOAT_EQ(huge->getFontSize(), TextLayout::kMaxFontSize);
    EXPECT_EQ(linesWith("font_huge.layout.json", "\"size\" is above 512"), 1u) << allLines();
    // Below one point the layout draws at one.
    TextLayout layout;
    layout.layout("Hi", "", 1e-30f, 0, TextHAlignment::LEFT, false);
    EXPECT_FLOAT_EQ(layout.getFontSize(), 1.0f);
    // The same layout object is used for both extremes, so the size is worked out anew on each
    // call.
    layout.layout("Hi", "", 1e30f, 0, TextHAlignment::LEFT, false);
    EXPECT_FLOAT_EQ(layout.getFontSize(), TextLayout::kMaxFontSize);
}

// ---------------------------------------------------------------- file reads

TEST_F(HostileInputTest, OnlyRegularFilesUnderTheSizeLimitAreRead) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fifo = (dir / "pipe.json").string();
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A
    // reader that opened first and checked later would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: takes no disk, but says it is over the limit.
    const std::string big = (dir / "big.json").string();
    { std::ofstream(big) << "[]"; }
    // One byte over, the smallest size that has to be refused.
    fs::resize_file(big, FileUtils::kMaxReadBytes + 1);
    const std::string ok = (dir / "ok.json").string();
    { std::ofstream(ok) << "[1]"; }
    // Pairs each path with the words its log line must hold. A folder is reported as not found,
    // unlike the device and the FIFO, which are reported as not regular.
    struct Case {
        std::string path, logged;
    } cases[] = {{"/dev/zero", "not a regular file"},
                 {fifo, "not a regular file"},
                 {big, "byte limit"},
                 {(dir / "missing.json").string(), "file not found"},
                 {dir.string(), "file not found"}};
    for (const Case& c : cases) {
        gLog.clear();
        EXPECT_TRUE(files->getStringFromFile(c.path).empty()) << c.path;
        EXPECT_TRUE(files->getDataFromFile(c.path).empty()) << c.path;
        // Two lines, one from the string read and one from the data read; both calls share the
        // same rules.
        EXPECT_EQ(linesWith(c.path, c.logged), 2u) << c.path << "\n" << allLines();
    }
    EXPECT_EQ(files->getStringFromFile(ok), "[1]");
    // A regular file that reports no size is read to its end all the same.
    EXPECT_NE(files->getStringFromFile("/proc/self/status").find("Name:"), std::string::npos);
}

// ---------------------------------------------------------------- writes

TEST_F(HostileInputTest, WritesGoOnlyToMissingPathsAndRegularFiles) {
    FileUtils* files = FileUtils::getInstance();
    const std::string target = (dir / "kept.txt").string();
    { std::ofstream(target) << "precious"; }
    const std::string link = (dir / "link.txt").string();
    // The link leads to a regular file, so a write that followed it would reach kept.txt.
    fs::create_symlink(target, link);
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir / "folder").string();
    fs::create_directory(folder);
    // Pairs each path with the words expected both in the reason handed back and in the log.
    struct Case {
        std::string path, why;
    } refused[] = {{link, "symbolic link"}, {fifo, "FIFO"}, {folder, "folder"}, {"/dev/null", "not a regular file"}};
    for (const Case& c : refused) {
        gLog.clear();
        std::string why;
        EXPECT_FALSE(FileUtils::isWritableTarget(c.path, &why)) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(files->writeStringToFile("new", c.path)) << c.path;
        // The query and the write together leave a single line, so a caller may ask first without
        // doubling the log.
        EXPECT_EQ(linesWith(c.path, c.why), 1u) << allLines();
    }
    // A refused write must not have removed the special file and put a regular one in its place,
    // nor have changed the file behind the link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(files->getStringFromFile(target), "precious");
    // A regular file is replaced whole; a missing one is made.
    EXPECT_TRUE(files->writeStringToFile("replaced", target));
    EXPECT_EQ(files->getStringFromFile(target), "replaced");
    EXPECT_TRUE(files->writeStringToFile("made", (dir / "new.txt").string()));
    EXPECT_EQ(files->getStringFromFile((dir / "new.txt").string()), "made");
}
