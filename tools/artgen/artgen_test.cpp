// artgen on small resource folders written by each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "artgen/ArtGen.h"
#include "artgen/Catalog.h"
#include "artgen/Look.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Ref.h"
#include "stage/render/Image.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/storage/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder, with the resource folder in a "res" subfolder. A test
// writes its input with write() or writeLayout(), calls run(), then checks the returned counts and
// lines and the files on disk. Input must be in place before run(), because pictures are wanted
// only where some file names them. The folder and the engine's singletons are dropped after each
// test, so nothing carries over to the next.
class ArtGenTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the counter keeps tests
    // within one process apart. remove_all clears what an earlier process with the same id may
    // have left.
    void SetUp() override {
        static int counter = 0;
        root_ =
            fs::temp_directory_path() / ("artgen_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(root_ / "res");
    }
    // The sprite frame cache and the file utilities are process-wide: frames loaded or a resource
    // root set by one test would otherwise still be there in the next.
    void TearDown() override {
        stage::SpriteFrameCache::destroyInstance();
        stage::AutoreleasePool::instance().drain();
        stage::FileUtils::destroyInstance();
        fs::remove_all(root_);
    }

    fs::path res() const { return root_ / "res"; }

    // Creates the parent folders and replaces a file that is already there. The temporary stream
    // closes at the end of the statement, so the text is on disk before a following run().
    void write(const std::string& rel, const std::string& text) {
        const fs::path p = res() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // A file that cannot be opened gives an empty string, so comparing with non-empty text also
    // fails when the file is missing.
    std::string read(const std::string& rel) const {
        std::ifstream in(res() / rel, std::ios::binary);
        std::ostringstream o;
        o << in.rdbuf();
        return o.str();
    }

    // Runs the generator on res() with no source folders set and expects it to succeed. Tests that
    // need a failing run or other options fill in Options themselves.
    artgen::Result run(std::vector<std::string> force = {}, bool dry = false) {
        artgen::Options o;
        o.resDir = res().string();
        o.force = std::move(force);
        o.dryRun = dry;
        artgen::Result r;
        EXPECT_TRUE(artgen::run(o, r));
        return r;
    }

    // Width and height of a written picture, (0, 0) when it cannot be read.
    std::pair<int, int> sizeOf(const std::string& rel) {
        auto img = stage::RefPtr<stage::Image>::adopt(new stage::Image());
        if (!img->initWithImageFile((res() / rel).string())) return {0, 0};
        return {img->getWidth(), img->getHeight()};
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The image
    // comes back even when loading failed, so callers assert its size before they read pixels.
    stage::RefPtr<stage::Image> load(const std::string& rel) {
        auto img = stage::RefPtr<stage::Image>::adopt(new stage::Image());
        EXPECT_TRUE(img->initWithImageFile((res() / rel).string())) << rel;
        return img;
    }

    // Matches any part of a line, so a caller can leave out the end: "would write
    // imgs/a/thing.png" is found whatever follows the path.
    static bool hasLine(const artgen::Result& r, const std::string& part) {
        return std::any_of(r.lines.begin(), r.lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // A small layout naming pictures the way the game's layouts do.
    void writeLayout() {
        // Each widget covers a different case: a plain image, a button with two states, a picture
        // that already exists, a stretched panel and a number atlas measured in cells.
        write("ui/UI_Test.layout.json", R"({
          "version": 1,
          "root": { "kind": "panel", "name": "Panel_Game", "size": [960, 640], "children": [
            { "kind": "image", "name": "Img_Thing", "size": [120, 80], "picture": { "file": "imgs/a/thing.png" } },
            { "kind": "button", "name": "Btn_Close", "size": [88, 88], "normal": { "file": "imgs/common/btn_close.png" },
              "pressed": { "file": "imgs/common/btn_close_p.png" } },
            { "kind": "image", "name": "Img_Keep", "size": [50, 50], "picture": { "file": "imgs/keep/kept.png" } },
            { "kind": "image", "name": "Img_Center", "size": [500, 300],
              "picture": { "file": "imgs/common/popup.png", "scale9": [30, 30, 40, 40] } },
            { "kind": "atlas", "name": "Label_Coin", "atlas": { "string": "12", "file": "imgs/common/num.png",
              "itemWidth": 20, "itemHeight": 30, "startChar": "0" } }
          ] }
        })");
        // These two tables name pictures without giving a size, so the generator has to fall back
        // on its defaults for them.
        write("config/Material.json",
              R"([{"ID": 1, "Note": "Tomato", "IconPath": "imgs/material/tomato_icon.png", "Icons": "{1011}"}])");
        write("config/Images.json", R"([{"ID": 1011, "Path": "imgs/material/tomato_whole.png"}])");
        // The text is no valid picture on purpose: if the generator redrew the file, the byte
        // comparison in the tests would show it.
        write("imgs/keep/kept.png", "not really a png, but present");
    }

    // The parent of res(), kept one level above it so that a path climbing out with ".." still
    // lands inside the test's own folder.
    fs::path root_;
};

// The expected sizes come from the widgets, except for the atlas, which is counted in cells: 11
// glyphs of 20 by 30 give 220 by 30.
TEST_F(ArtGenTest, WritesMissingPicturesAtTheSizeTheyAreShown) {
    writeLayout();
    const artgen::Result r = run();
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(sizeOf("imgs/a/thing.png"), std::make_pair(120, 80));
    EXPECT_EQ(sizeOf("imgs/common/btn_close.png"), std::make_pair(88, 88));
    EXPECT_EQ(sizeOf("imgs/common/btn_close_p.png"), std::make_pair(88, 88));
    EXPECT_EQ(sizeOf("imgs/common/popup.png"), std::make_pair(500, 300));
    // Eleven glyphs "0123456789:" of the number atlas, one cell each.
    EXPECT_EQ(sizeOf("imgs/common/num.png"), std::make_pair(220, 30));
    // Named by the tables only: the default icon and object sizes.
    EXPECT_EQ(sizeOf("imgs/material/tomato_icon.png"), std::make_pair(96, 96));
    // Both pictures come from tables without sizes, yet the icon gets 96 and the whole object 128,
    // so the default depends on what the picture is taken to be.
    EXPECT_EQ(sizeOf("imgs/material/tomato_whole.png"), std::make_pair(128, 128));
    // Present files are left alone, whatever they hold.
    EXPECT_EQ(read("imgs/keep/kept.png"), "not really a png, but present");
    // kept.png is the one wanted picture that writeLayout() puts on disk.
    EXPECT_EQ(r.present, 1);
    EXPECT_TRUE(hasLine(r, "wrote imgs/a/thing.png 120x80"));
}

TEST_F(ArtGenTest, DryRunListsButWritesNothing) {
    writeLayout();
    const artgen::Result r = run({}, true);
    // In a dry run this counts the pictures that would have been written, so it is above zero
    // although the disk is untouched.
    EXPECT_GT(r.written, 0);
    EXPECT_TRUE(hasLine(r, "would write imgs/a/thing.png"));
    EXPECT_FALSE(fs::exists(res() / "imgs/a/thing.png"));
    // writeLayout() puts nothing in this folder, so it would exist only if the run had created it.
    // This shows that a dry run makes no folders either.
    EXPECT_FALSE(fs::exists(res() / "imgs/material"));
}

TEST_F(ArtGenTest, SecondRunWritesNothingAndForceRedrawsOnlyWhatMatches) {
    writeLayout();
    const artgen::Result first = run();
    const std::string close = read("imgs/common/btn_close.png");
    // Changing the file between the runs makes an unwanted rewrite visible, since a fresh drawing
    // would replace this text.
    write("imgs/a/thing.png", "edited by hand");
    const artgen::Result second = run();
    EXPECT_EQ(second.written, 0);
    EXPECT_EQ(read("imgs/a/thing.png"), "edited by hand");

    // thing.png is the only wanted picture under imgs/a, hence the count of 1. It already exists,
    // so only the force pattern can cause it to be redrawn.
    const artgen::Result forced = run({"imgs/a/*"});
    EXPECT_EQ(forced.written, 1);
    EXPECT_EQ(sizeOf("imgs/a/thing.png"), std::make_pair(120, 80));
    EXPECT_EQ(read("imgs/common/btn_close.png"), close);
    EXPECT_EQ(read("imgs/keep/kept.png"), "not really a png, but present");
    // "*" crosses folders.
    EXPECT_TRUE(artgen::forced(artgen::Options{"", {}, false, {"*"}}, "imgs/x/y.png"));
    EXPECT_FALSE(artgen::forced(artgen::Options{"", {}, false, {"imgs/a/*"}}, "imgs/b/y.png"));
    (void)first;
}

TEST_F(ArtGenTest, SameInputGivesTheSameBytes) {
    writeLayout();
    run();
    std::map<std::string, std::string> before;
    // Paths relative to res() are the keys, so the files of the two runs are paired by name.
    for (const auto& e : fs::recursive_directory_iterator(res() / "imgs"))
        if (e.is_regular_file())
            before[fs::relative(e.path(), res()).string()] = read(fs::relative(e.path(), res()).string());
    // Without this the second run would find each picture present and skip it, and the comparison
    // would only match the first run's files with themselves.
    fs::remove_all(res() / "imgs");
    // Deleting imgs also removed kept.png, so the input is written again. Otherwise the second run
    // would draw a picture in its place.
    writeLayout();
    run();
    for (const auto& [rel, bytes] : before) EXPECT_EQ(read(rel), bytes) << rel;
}

TEST_F(ArtGenTest, TilesRepeatWithoutASeam) {
    const char* const patterns[] = {"floor_wood",   "floor_checker", "floor_stone",  "floor_tile",
                                    "floor_carpet", "floor_marble",  "wall_stripes", "wall_dots",
                                    "wall_bricks",  "wall_flowers",  "wall_stars",   "wall_clouds"};
    // Builds one table with a row for each pattern, numbered from 1, with a comma before each row
    // but the first. The closing row uses ID 99 to stay clear of the loop's 1 to 12.
    std::string rows = "[";
    int id = 1;
    for (const char* p : patterns) {
        rows += std::string(id > 1 ? "," : "") + "{\"ID\": " + std::to_string(id) + ", \"Path\": \"imgs/decoration/" +
                p + ".png\"}";
        ++id;
    }
    rows += ",{\"ID\": 99, \"Path\": \"imgs/tile/qiang_01.png\"}]";
    write("config/Images.json", rows);
    run();
    for (const char* p : patterns) {
        const std::string rel = std::string("imgs/decoration/") + p + ".png";
        auto img = load(rel);
        // The loops below read pixels 0 to 127 on both axes, so a wrong size has to end the test
        // here.
        ASSERT_EQ(img->getWidth(), 128) << rel;
        ASSERT_EQ(img->getHeight(), 128) << rel;
        // The jump across the wrapped edge is no bigger than the biggest jump
        // inside the tile, across columns and across rows.
        auto dist = [&](int x0, int y0, int x1, int y1) {
            // Adds up the differences of the four channels: 0 for equal pixels, and 10 when red
            // and alpha each differ by 5.
            const stage::Color4B a = img->getPixel(x0, y0), b = img->getPixel(x1, y1);
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
        };
        // Axis 0 steps from column to column and checks the left and right edges; axis 1 steps
        // from row to row and checks top and bottom.
        for (int axis = 0; axis < 2; ++axis) {
            long worstInside = 0, across = 0;
            // Step i compares line i with line i + 1, summed over the 128 pixels along it. For i =
            // 127 the remainder gives (127 + 1) % 128 = 0, so the last line is compared with the
            // first, as when tiles lie side by side.
            for (int i = 0; i < 128; ++i) {
                long sum = 0;
                for (int j = 0; j < 128; ++j)
                    sum += axis == 0 ? dist(i, j, (i + 1) % 128, j) : dist(j, i, j, (i + 1) % 128);
                if (i == 127)
                    across = sum;
                else
                    worstInside = std::max(worstInside, sum);
            }
            // The limit is the tile's own largest step, not a fixed number, so patterns with hard
            // lines such as bricks can pass. If the largest inner step sums to 4000, an edge of
            // 4000 passes and 4001 fails.
            EXPECT_LE(across, worstInside) << rel << (axis == 0 ? " left/right" : " top/bottom");
        }
    }
    EXPECT_EQ(sizeOf("imgs/tile/qiang_01.png"), std::make_pair(128, 128));
}

TEST_F(ArtGenTest, ArmatureSheetLoadsInTheEngine) {
    // The body bone has two displays and the eye one, so the sheet needs three frames. The plist
    // name is given relative to the folder of this file.
    write("Minigames/Mouse/MouseAni.json", R"({
      "armature_data": [ { "name": "Mouse", "bone_data": [
        { "name": "body", "display_data": [ { "name": "mouse_body.png" }, { "name": "mouse_hit.png" } ] },
        { "name": "eye", "display_data": [ { "name": "mouse_eye.png" } ] } ] } ],
      "config_file_path": [ "MouseAni.plist" ] })");
    const artgen::Result r = run();
    ASSERT_TRUE(fs::exists(res() / "Minigames/Mouse/MouseAni.plist"));
    ASSERT_TRUE(fs::exists(res() / "Minigames/Mouse/MouseAni.png"));
    // The root must be set before the sheet is added, because the sheet is named by a path
    // relative to it.
    stage::FileUtils::getInstance()->setDefaultResourceRoot(res().string());
    auto* cache = stage::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("Minigames/Mouse/MouseAni.plist");
    // mouse_hit.png is the second display of its bone, so this also checks that later displays are
    // collected, not just the first.
    for (const char* name : {"mouse_body.png", "mouse_hit.png", "mouse_eye.png"}) {
        stage::SpriteFrame* f = cache->getSpriteFrameByName(name);
        // Has to stop the test on null, as the next lines use the frame.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_NE(f->getTexture(), nullptr) << name;
        EXPECT_GT(f->getRect().size.width, 0) << name;
    }
    EXPECT_TRUE(hasLine(r, "wrote Minigames/Mouse/MouseAni.plist"));
}

TEST_F(ArtGenTest, LayoutFramesGoToTheSceneSheetAndEmptySheetsAreSkipped) {
    // The rows cover a sheet sharing its name with a layout, a common sheet, a sheet for which no
    // layout here names a frame, and a row whose file is "null".
    write("config/Gather.json", R"([
      {"ID": 1, "Name": "Loading", "Dir": "", "File": "imgs/plist/loading", "Scene": 2},
      {"ID": 2, "Name": "Shared", "Dir": "", "File": "imgs/plist/common", "Scene": 2},
      {"ID": 3, "Name": "Kitchen", "Dir": "", "File": "imgs/plist/kitchen", "Scene": 4},
      {"ID": 4, "Name": "None", "Dir": "", "File": "null", "Scene": 5}])");
    write("ui/UI_Loading.layout.json", R"({ "root": { "kind": "image", "name": "Img_Bar", "size": [300, 40],
      "picture": { "frame": "loading_bar.png" } } })");
    write("ui/UI_Other.layout.json", R"({ "root": { "kind": "button", "name": "Btn_Back", "size": [90, 90],
      "normal": { "frame": "btn_back.png" } } })");
    const artgen::Result r = run();
    EXPECT_NE(read("imgs/plist/loading.plist").find("<key>loading_bar.png</key>"), std::string::npos);
    // The rectangle reads as {{x,y},{width,height}}: the frame begins 2 pixels in from the corner
    // and has the widget's size of 300 by 40.
    EXPECT_NE(read("imgs/plist/loading.plist").find("{{2,2},{300,40}}"), std::string::npos);
    // No sheet is named after UI_Other, and its frame is found in the common sheet.
    EXPECT_NE(read("imgs/plist/common.plist").find("<key>btn_back.png</key>"), std::string::npos);
    EXPECT_FALSE(fs::exists(res() / "imgs/plist/kitchen.plist"));
    EXPECT_TRUE(hasLine(r, "skip imgs/plist/kitchen.plist: no frame names found"));
    // Only the kitchen sheet counts as skipped. The row with "null" names no sheet at all and adds
    // nothing to the count.
    EXPECT_EQ(r.skipped, 1);
}

TEST_F(ArtGenTest, AtlasPageHoldsTheRegionsWhereTheAtlasPutsThem) {
    // The head covers x 0 to 59 and y 0 to 59. The arm is 50 by 20 but rotated, so on the page it
    // covers x 70 to 89 and y 0 to 49.
    write("skeleton/role/role1.atlas",
          "\nrole1.png\nsize: 128,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
          "head\n  rotate: false\n  xy: 0, 0\n  size: 60, 60\n  orig: 60, 60\n  offset: 0, 0\n  index: -1\n"
          "arm\n  rotate: true\n  xy: 70, 0\n  size: 50, 20\n  orig: 50, 20\n  offset: 0, 0\n  index: -1\n");
    // The red colour is set on the attachment, to check that it is not painted into the page as
    // well.
    write("skeleton/role/role1.json", R"({ "skeleton": {}, "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "arm" } ],
      "skins": { "default": { "s": { "arm": { "width": 50, "height": 20, "color": "ff0000ff" } } } } })");
    run();
    auto page = load("skeleton/role/role1.png");
    ASSERT_EQ(page->getWidth(), 128);
    ASSERT_EQ(page->getHeight(), 64);
    EXPECT_GT(page->getPixel(30, 30).a, 200);  // inside the head
    EXPECT_EQ(page->getPixel(100, 50).a, 0);   // no region there
    // The arm is stored turned (20 wide, 50 high) and tinted by its slot: drawn light.
    const stage::Color4B arm = page->getPixel(80, 25);
    EXPECT_GT(arm.a, 200);
    // The smallest channel is tested because a red arm would have green and blue near 0, while a
    // light one is high in all three.
    EXPECT_GT(std::min({arm.r, arm.g, arm.b}), 180);
    EXPECT_EQ(page->getPixel(95, 25).a, 0);  // beyond the turned arm's 20 pixels
}

TEST_F(ArtGenTest, SkeletonWithoutAtlasGetsPicturesPerAttachment) {
    // The attachment is called "sign" but has the path "logo_sign", and the path decides the file
    // name. The images folder is taken relative to the skeleton's own folder. The skins are a list
    // here, whereas the atlas test has them as an object.
    write("skeleton/logo/logo.json", R"({ "skeleton": { "images": "./images/" }, "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "sign" } ],
      "skins": [ { "name": "default", "attachments": { "s": { "sign": { "path": "logo_sign", "width": 200, "height": 90 } } } } ] })");
    run();
    EXPECT_EQ(sizeOf("skeleton/logo/images/logo_sign.png"), std::make_pair(200, 90));
}

TEST_F(ArtGenTest, ParticleTextureIsASoftWhiteDot) {
    // The texture is a bare file name with no size, so it is expected beside the plist and at the
    // default of 32 pixels.
    write("particle/effect_x.plist", R"(<plist version="1.0"><dict>
      <key>maxParticles</key><integer>10</integer><key>textureFileName</key><string>spark.png</string>
    </dict></plist>)");
    run();
    auto img = load("particle/spark.png");
    ASSERT_EQ(img->getWidth(), 32);
    // Pixel (16, 16) lies at the middle of the 32 pixel picture. The softness is in the alpha,
    // which falls from above 200 there to 0 in the corner.
    const stage::Color4B mid = img->getPixel(16, 16), corner = img->getPixel(0, 0);
    EXPECT_EQ(mid.r, 255);
    EXPECT_GT(mid.a, 200);
    EXPECT_EQ(corner.a, 0);
}

TEST_F(ArtGenTest, UnsafePathsAreRefusedAndBadFilesReported) {
    // Two paths that leave the resource folder stand beside a good one, so the test also shows
    // that a refused path does not stop the rest of the layout.
    write("ui/UI_Bad.layout.json", R"({ "root": { "kind": "panel", "children": [
      { "kind": "image", "name": "Img_Up", "picture": { "file": "../outside.png" } },
      { "kind": "image", "name": "Img_Abs", "picture": { "file": "/tmp/artgen_abs.png" } },
      { "kind": "image", "name": "Img_Ok", "size": [40, 40], "picture": { "file": "imgs/ok.png" } } ] } })");
    // Three kinds of input are cut short or malformed. run() still expects success, so an
    // unreadable file must only add a line to the result and not end the run.
    write("ui/UI_Broken.layout.json", "{ not json");
    write("particle/broken.plist", "<plist><dict><key>x</key>");
    write("config/Broken.json", "[{\"ID\": 1,");
    const artgen::Result r = run();
    // "../outside.png" taken from res() would end up here, directly in root_.
    EXPECT_FALSE(fs::exists(root_ / "outside.png"));
    EXPECT_FALSE(fs::exists("/tmp/artgen_abs.png"));
    EXPECT_TRUE(hasLine(r, "refused picture path '../outside.png'"));
    EXPECT_TRUE(hasLine(r, "ui/UI_Broken.layout.json"));
    EXPECT_TRUE(hasLine(r, "particle/broken.plist"));
    EXPECT_TRUE(hasLine(r, "config/Broken.json"));
    EXPECT_EQ(sizeOf("imgs/ok.png"), std::make_pair(40, 40));
}

TEST_F(ArtGenTest, MissingResourceFolderDoesNothing) {
    // The run() helper expects success, so the options are filled in by hand for this failing
    // call.
    artgen::Options o;
    o.resDir = (root_ / "nope").string();
    artgen::Result r;
    EXPECT_FALSE(artgen::run(o, r));
    // A wrong folder name must not lead to a new folder being created.
    EXPECT_FALSE(fs::exists(root_ / "nope"));
}

TEST_F(ArtGenTest, CheckListsPicturesNoPainterKnowsAndWritesNothing) {
    writeLayout();
    artgen::Options o;
    o.resDir = res().string();
    o.check = true;
    artgen::Result r;
    // The vector comparison below is exact, order included, so it also fails when a picture that
    // has a painter turns up in the list.
    ASSERT_TRUE(artgen::run(o, r));
    // "thing" and "kept" say nothing of what they are (the present one is
    // looked at too); the buttons, panel, digits and foods have painters.
    EXPECT_EQ(r.labelledBoxes, (std::vector<std::string>{"imgs/a/thing.png", "imgs/keep/kept.png"}));
    EXPECT_FALSE(fs::exists(res() / "imgs/a/thing.png"));
    EXPECT_EQ(read("imgs/keep/kept.png"), "not really a png, but present");
    // kept.png exists but is not counted as present, because a check looks at existing pictures
    // instead of passing over them.
    EXPECT_EQ(r.present, 0);
}

// Every picture the game ships is drawn as the thing it names: none may fall
// to the box with its name written on it.
TEST(ArtGenShipped, NoPictureIsALabelledBox) {
    const fs::path root = ARTGEN_REPO_DIR;
    artgen::Options o;
    o.resDir = (root / "res").string();
    // Adds the pictures that only the game's code names, which the resource files alone would not
    // show.
    o.sourceDirs.push_back((root / "Classes").string());
    o.check = true;
    artgen::Result r;
    ASSERT_TRUE(artgen::run(o, r));
    // Guards against an empty result passing by accident: if the scan found nothing, the list of
    // boxes would be empty too.
    EXPECT_GT(r.written, 500);  // the whole folder was looked at
    // Gathers the paths into one message, so a single failing run shows each picture that still
    // needs a painter.
    std::string boxes;
    for (const std::string& p : r.labelledBoxes) boxes += "\n  " + p;
    EXPECT_TRUE(r.labelledBoxes.empty()) << "drawn as labelled boxes; give them a painter (docs/art.md):" << boxes;
    // This test has no fixture, so it does the same singleton cleanup as ArtGenTest::TearDown, in
    // the same order.
    stage::SpriteFrameCache::destroyInstance();
    stage::AutoreleasePool::instance().drain();
    stage::FileUtils::destroyInstance();
}

// ---- the look and size guessed from names

struct LookCase {
    const char* path;
    const char* widget;
    const char* role;
    // The size of the use, with 0 for unknown. A button with 0 by 0 is then expected at the
    // default of 100 by 100.
    float w, h;
    artgen::Kind kind;
    artgen::Glyph glyph;
    int expectW, expectH;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside
// LookCase. Without it a failure would show the case as raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.path << " (" << c.widget << ", " << c.role << ")"; }

class ArtGenLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ArtGenLook, KindGlyphAndSize) {
    const LookCase& c = GetParam();
    artgen::PictureWant want;
    want.path = c.path;
    // Each case has exactly one use, so the result depends on that widget, role and size together
    // with the path alone.
    want.uses.push_back(artgen::Use{"ui/X.layout.json", c.widget, c.role, c.w, c.h, false});
    const artgen::Look look = artgen::classify(want);
    EXPECT_EQ(look.kind, c.kind) << c.path << " is drawn as " << artgen::kindName(look.kind);
    EXPECT_EQ(look.glyph, c.glyph) << c.path;
    int w = 0, h = 0;
    // The look goes in as well, because the default depends on the kind: with no size given, a
    // tile becomes 128 by 128 and a background 960 by 640.
    artgen::chooseSize(want, look, w, h);
    EXPECT_EQ(w, c.expectW) << c.path;
    EXPECT_EQ(h, c.expectH) << c.path;
}

using artgen::Glyph;
using artgen::Kind;
// Where the path says little, the widget name decides: "x.png" on Btn_Close gets the Close glyph.
// A "button-titled" role gets no glyph. Sizes also vary within a kind: the tomato icon defaults to
// 96 and the corn slice to 56.
INSTANTIATE_TEST_SUITE_P(
    Names, ArtGenLook,
    ::testing::Values(
        LookCase{"imgs/common/btn_back.png", "Btn_Back", "button", 100, 100, Kind::Button, Glyph::Back, 100, 100},
        LookCase{"imgs/common/sound_off.png", "Btn_SoundOff", "button", 0, 0, Kind::Button, Glyph::SoundOff, 100, 100},
        LookCase{"imgs/common/sound_on.png", "Btn_SoundOn", "button", 0, 0, Kind::Button, Glyph::SoundOn, 100, 100},
        LookCase{"imgs/common/home.png", "Btn_Home", "button", 90, 90, Kind::Button, Glyph::Home, 90, 90},
        LookCase{"imgs/common/x.png", "Btn_Close", "button", 80, 80, Kind::Button, Glyph::Close, 80, 80},
        LookCase{"imgs/common/next.png", "Btn_Next", "button", 150, 100, Kind::Button, Glyph::Next, 150, 100},
        LookCase{"imgs/common/cam.png", "Btn_Capture", "button", 0, 0, Kind::Button, Glyph::Camera, 100, 100},
        LookCase{"imgs/common/ok.png", "Btn_Confirm", "button", 200, 90, Kind::Button, Glyph::Tick, 200, 90},
        LookCase{"imgs/common/yes.png", "Btn_Yes", "button-titled", 200, 90, Kind::Button, Glyph::None, 200, 90},
        LookCase{"imgs/common/popup_bg.png", "Img_Center", "image", 500, 360, Kind::Panel, Glyph::None, 500, 360},
        LookCase{"imgs/kitchen/kitchen_bg.png", "Img_Bg", "image", 0, 0, Kind::Background, Glyph::None, 960, 640},
        LookCase{"imgs/common/ui_coin_icon.png", "Img_Coin", "image", 50, 50, Kind::Coin, Glyph::None, 50, 50},
        LookCase{"imgs/common/ui_xingxing_01.png", "", "code", 0, 0, Kind::Star, Glyph::None, 96, 96},
        LookCase{"imgs/material/tomato_icon.png", "IconPath", "config", 0, 0, Kind::Ingredient, Glyph::None, 96, 96},
        LookCase{"imgs/material/corn_slice.png", "Path", "config", 0, 0, Kind::Ingredient, Glyph::None, 56, 56},
        LookCase{"imgs/tile/diban_01.png", "", "code", 0, 0, Kind::Tile, Glyph::None, 128, 128},
        LookCase{"imgs/decoration/wall_dots_icon.png", "Path", "config", 0, 0, Kind::Tile, Glyph::None, 96, 96},
        LookCase{"particle/star.png", "star.png", "particle", 32, 32, Kind::Particle, Glyph::None, 32, 32},
        LookCase{"imgs/common/shadow.png", "Img_Sd", "image", 120, 30, Kind::Shadow, Glyph::None, 120, 30},
        LookCase{"imgs/shop/ui_flag_1.png", "", "code", 0, 0, Kind::Flag, Glyph::Tick, 96, 96},
        LookCase{"imgs/shop/ui_flag_0.png", "", "code", 0, 0, Kind::Flag, Glyph::Close, 96, 96},
        LookCase{"imgs/avatar/ui_hat_1.png", "UIIcon", "config", 0, 0, Kind::Clothing, Glyph::None, 96, 96},
        LookCase{"imgs/hall/hall_table.png", "Img_Table", "image", 170, 70, Kind::Furniture, Glyph::None, 170, 70},
        // A round picture keeps the size of its unstretched use.
        LookCase{"imgs/common/star2.png", "Img_Star", "image", 220, 48, Kind::Star, Glyph::None, 220, 48},
        LookCase{"skeleton/role/images/head.png", "head", "attachment", 60, 64, Kind::Body, Glyph::None, 60, 64}),
    [](const ::testing::TestParamInfo<LookCase>& info) {
        // Test names must be unique, so the index leads: two cases with the same path would still
        // differ. The first case becomes "0_imgs_common_btn_back_png".
        std::string name = std::to_string(info.index) + "_" + info.param.path;
        // GoogleTest takes only letters, digits and underscores in these names, so slashes and
        // dots are replaced. The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
