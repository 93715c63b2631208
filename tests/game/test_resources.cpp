// ResourceManager: sprite sheets loaded and removed per scene, and the
// delayed purge of unused textures.
#include <gtest/gtest.h>

#include <string>

#include "Data/JsonReader.h"
#include "Data/ResourceManager.h"
#include "stage/render/Image.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Scheduler.h"
#include "test_helpers_support.h"

using namespace stage;
using services_test::LogCapture;
using services_test::ServicesTest;
using services_test::TempDir;

namespace {

// Builds a format 2 sheet description with a single unrotated 4 by 4 frame. The frame argument
// becomes the key under "frames", which is the name hasFrame() asks for later, and the texture
// argument becomes textureFileName. Both go in without XML escaping, so names must not contain
// characters such as & or <.
std::string sheetPlist(const std::string& frame, const std::string& texture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>)" +
           frame + R"(</key>
    <dict>
      <key>frame</key><string>{{0,0},{4,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{4,4}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>)" +
           texture + R"(</string>
  </dict>
</dict>
</plist>
)";
}

class ResourceTest : public ServicesTest {
protected:
    // The files are written and the search path is set before fresh() drops the singletons, so the
    // manager a test gets from getInstance() is built against this table and these sheets.
    void SetUp() override {
        ServicesTest::SetUp();
        // Rows 1 to 3 share scene 2 and differ in path form: with a folder, without one, and with
        // no sheet at all. The last row repeats id 1 but sits in scene 9, so it tests the lookup
        // by id without lengthening the scene 2 list. No sheet is written for "dup".
        res.write("config/Gather.json", R"([
            {"ID": 1, "Name": "loading A", "Dir": "sheets/", "File": "loadA", "Scene": 2},
            {"ID": 2, "Name": "loading B", "Dir": "", "File": "loadB", "Scene": 2},
            {"ID": 3, "Name": "none", "Dir": "", "File": "null", "Scene": 2},
            {"ID": 4, "Name": "home", "Dir": "sheets/", "File": "homeC", "Scene": 5},
            {"ID": 1, "Name": "repeated id", "Dir": "", "File": "dup", "Scene": 9}
        ])");
        writeSheet("sheets/loadA", "a1.png");
        writeSheet("loadB", "b1.png");
        writeSheet("sheets/homeC", "c1.png");
        FileUtils::getInstance()->setSearchPaths({res.str()});
        fresh();
        director->runWithScene(Scene::create());
    }
    void TearDown() override {
        fresh();
        ServicesTest::TearDown();
    }
    // Returns the process-wide objects to an empty state, since otherwise frames and textures of
    // one test would be counted in the next. The sprite frames go before the textures because
    // frames hold on to the texture they cut from.
    void fresh() {
        ResourceManager::destroyInstance();
        JsonReader::getInstance()->clear();
        SpriteFrameCache::destroyInstance();
        TextureCache::getInstance()->removeAllTextures();
    }
    // Takes a path without extension and writes a plist and a matching PNG side by side. The
    // ASSERT macros return from this helper alone, so after a failure here SetUp still carries on
    // with its next line.
    void writeSheet(const std::string& base, const std::string& frame) {
        // The plist names its texture without the folder. For "sheets/loadA" the slash is at 6, so
        // the name starts at 7 and gives "loadA.png". For "loadB" rfind returns npos, and adding 1
        // wraps to 0, which keeps the whole string.
        const std::string png = base.substr(base.rfind('/') + 1) + ".png";
        res.write(base + ".plist", sheetPlist(frame, png));
        RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
        ASSERT_TRUE(img->initWithSize(4, 4));
        ASSERT_TRUE(img->saveToPNG((res.path() / (base + ".png")).string()));
    }
    bool hasFrame(const std::string& name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }
    // The scheduler is asked for the pair of key and target, so the answer concerns this manager's
    // own purge.
    bool purgeArmed(ResourceManager* rm) {
        return director->getScheduler()->isScheduled(ResourceManager::kClearKey, rm);
    }

    TempDir res;
};

}  // namespace

TEST_F(ResourceTest, LookupsAndSceneLists) {
    ResourceManager* rm = ResourceManager::getInstance();
    ASSERT_EQ(rm, ResourceManager::getInstance());
    ASSERT_NE(rm->getResourceByResourceID(1), nullptr);
    EXPECT_EQ(rm->getResourceByResourceID(1)->File, "loadA");  // the first row of an id
    EXPECT_EQ(rm->getResourceByResourceID(99), nullptr);
    auto scene2 = rm->getResourceListByScene(2);
    // The row whose File is "null" is still listed; it is left out when sheets are loaded, not
    // when rows are looked up.
    ASSERT_EQ(scene2.size(), 3u);
    EXPECT_EQ(scene2[0]->ID, 1);
    EXPECT_EQ(scene2[1]->ID, 2);
    EXPECT_EQ(scene2[2]->ID, 3);
    EXPECT_TRUE(rm->getResourceListByScene(7).empty());
    // Five counts the repeated id 1 as well, so the full list keeps a row that the lookup by id
    // cannot reach.
    EXPECT_EQ(rm->getAllResource().size(), 5u);
}

TEST_F(ResourceTest, LoadAndRemoveUseTheSameSheetPath) {
    ResourceManager* rm = ResourceManager::getInstance();
    LogCapture log;
    rm->loadResourceByScene(2);
    // The sheet in its folder was found, the "null" row skipped without a word.
    EXPECT_TRUE(hasFrame("a1.png"));
    EXPECT_TRUE(hasFrame("b1.png"));
    EXPECT_FALSE(hasFrame("c1.png"));
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);

    rm->removeResourceByScene(2, false);
    EXPECT_FALSE(hasFrame("a1.png"));
    EXPECT_FALSE(hasFrame("b1.png"));
    // The loaded-file record is keyed by folder, name and extension together, so removal has to
    // build the same string as loading did.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("sheets/loadA.plist"));
    EXPECT_FALSE(purgeArmed(rm));
}

TEST_F(ResourceTest, RemovingWithoutPurgeKeepsTheTextures) {
    ResourceManager* rm = ResourceManager::getInstance();
    rm->loadResourceByScene(2);
    const size_t textures = TextureCache::getInstance()->getTextureCount();
    ASSERT_EQ(textures, 2u);
    rm->removeResourceByScene(2, false);
    // Five frames are more than the two that suffice for a purge in the next test, so a purge
    // armed by mistake would show in the count.
    director->advanceFrames(5);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), textures);
}

TEST_F(ResourceTest, RemovingWithPurgeReleasesUnusedTexturesOnALaterFrame) {
    ResourceManager* rm = ResourceManager::getInstance();
    rm->loadResourceByScene(2);
    rm->loadResourceByScene(5);
    // Three textures: loadA and loadB from scene 2, homeC from scene 5.
    ASSERT_EQ(TextureCache::getInstance()->getTextureCount(), 3u);
    rm->removeResourceByScene(2, true);
    EXPECT_TRUE(purgeArmed(rm));
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 3u);  // never inside the call
    // At 1/60 s a frame, one frame gives about 0.017 s and falls short of the delay, while two
    // give about 0.033 s and pass it.
    director->advanceFrames(2);                                     // 0.02 s
    EXPECT_FALSE(purgeArmed(rm));
    // Only the home sheet's texture is still used (by its frames).
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
    EXPECT_TRUE(hasFrame("c1.png"));
}

TEST_F(ResourceTest, ABurstOfPurgeRequestsPurgesOnce) {
    ResourceManager* rm = ResourceManager::getInstance();
    TextureCache* tc = TextureCache::getInstance();
    // The image is added without its plist, so no sprite frame refers to it and the purge is free
    // to drop it.
    ASSERT_NE(tc->addImage("loadB.png"), nullptr);  // held by the cache only
    rm->delayClearMemory();
    director->advanceFrames(1);
    rm->delayClearMemory();  // 1/60 s later: still the one pending purge
    EXPECT_EQ(tc->getTextureCount(), 1u);
    director->advanceFrames(2);
    EXPECT_EQ(tc->getTextureCount(), 0u);
    // Nothing else is pending: a texture added now survives.
    ASSERT_NE(tc->addImage("loadB.png"), nullptr);
    // Half a second is many times the delay, so a second purge left over from the repeated request
    // would have removed the new texture by now.
    director->advanceFrames(30);
    EXPECT_EQ(tc->getTextureCount(), 1u);
}

TEST_F(ResourceTest, LoadingByIdUsesTheFolderToo) {
    ResourceManager* rm = ResourceManager::getInstance();
    rm->loadResourceByResourceID(4);
    EXPECT_TRUE(hasFrame("c1.png"));
    rm->loadResourceByResourceID(3);   // no sheet
    rm->loadResourceByResourceID(77);  // no row
    // The sheet came in by id and goes out by scene, which works because both routes arrive at the
    // same sheet path for row 4.
    rm->removeResourceByScene(5, false);
    EXPECT_FALSE(hasFrame("c1.png"));
}

TEST_F(ResourceTest, AMissingTableGivesAnEmptyRegistry) {
    // The singletons are dropped again so that the next getInstance() has to look for the table
    // after its file is gone.
    fresh();
    std::filesystem::remove(res.path() / "config/Gather.json");
    ResourceManager* rm = ResourceManager::getInstance();
    EXPECT_TRUE(rm->getAllResource().empty());
    rm->loadResourceByScene(2);
    // Asking for a purge with no rows to remove must also get through, and the three frames below
    // give it time to run.
    rm->removeResourceByScene(2, true);
    director->advanceFrames(3);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
}
