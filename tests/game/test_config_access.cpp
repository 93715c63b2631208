// The document cache, the per-file accessors and the typed reading of rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include <rapidjson/document.h>

#include "Data/ConfigDataCenter.h"
#include "Data/ConfigRow.h"
#include "test_config_fixture.h"

namespace {

namespace fs = std::filesystem;

// A scratch resource folder with a "config" folder that tests write into.
class JsonReaderTest : public ConfigTest {
protected:
    // The folder name joins the process id and the running test's name, so test processes running
    // side by side never write into each other's folder. The base fixture is set up first, and the
    // scratch folder replaces its resource folder only once "config" exists.
    void SetUp() override {
        ConfigTest::SetUp();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("pizzeria_config_" + std::to_string(::getpid()) + "_" + test);
        // Clears what an earlier run with the same process id may have left behind. A missing
        // folder is no error for remove_all, so a first run passes through here too.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        useFolder(dir_.string());
    }
    void TearDown() override {
        ConfigTest::TearDown();
        fs::remove_all(dir_);
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the purge runs. Binary mode keeps line ends exactly as given. Only the entries of FileUtils
    // are dropped here: documents held by JsonReader stay, which the caching test relies on.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "config" / name, std::ios::binary) << text;
        stage::FileUtils::getInstance()->purgeCachedEntries();
    }
    fs::path dir_;
};

// Rewrites the file between two opens. The same pointer and a size still at 1 show that the second
// open came from the cache, and level() has to hand out that very document.
TEST_F(JsonReaderTest, OpensOnceAndServesTheCachedDocument) {
    writeFile("Level.json", R"([{"ID": 1}])");
    const rapidjson::Document* first = JsonReader::getInstance()->open("config/Level.json");
    // Must stop the test: two failed opens would both give null, pass the equality check below and
    // then be dereferenced.
    ASSERT_NE(first, nullptr);
    writeFile("Level.json", R"([{"ID": 1}, {"ID": 2}])");
    const rapidjson::Document* second = JsonReader::getInstance()->open("config/Level.json");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Size(), 1u);  // the file was not read again
    EXPECT_EQ(ConfigDataCenter::getInstance()->level(), first);
}

// A failed open leaves nothing behind, so the same reader finds the file as soon as it exists. The
// log is counted after a single open, hence exactly one line.
TEST_F(JsonReaderTest, MissingFileIsLoggedNotCachedAndTriedAgain) {
    auto* reader = JsonReader::getInstance();
    EXPECT_EQ(reader->open("config/Module.json"), nullptr);
    EXPECT_FALSE(reader->isCached("config/Module.json"));
    EXPECT_EQ(linesWith({"config/Module.json"}), 1u) << allLines();
    writeFile("Module.json", R"([{"ID": 3}])");
    const rapidjson::Document* doc = reader->open("config/Module.json");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsArray());
}

// The result of purge tells whether there was a document to drop: false for a path never opened,
// true after an open. Reading 3 rows where the first version had 1 proves that the file was really
// read again.
TEST_F(JsonReaderTest, PurgeForgetsTheDocument) {
    auto* reader = JsonReader::getInstance();
    EXPECT_FALSE(reader->purge("config/Ani.json"));  // never opened
    writeFile("Ani.json", R"([{"ID": 1}])");
    ASSERT_NE(reader->open("config/Ani.json"), nullptr);
    writeFile("Ani.json", R"([{"ID": 1}, {"ID": 2}, {"ID": 3}])");
    EXPECT_TRUE(reader->purge("config/Ani.json"));
    EXPECT_FALSE(reader->isCached("config/Ani.json"));
    const rapidjson::Document* again = reader->open("config/Ani.json");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Size(), 3u);
    // The reopen above put the document back into the cache, so this check does not pass by
    // default. The pointer in "again" is not used past this call.
    ConfigDataCenter::getInstance()->purgeAnimation();
    EXPECT_FALSE(reader->isCached("config/Ani.json"));
}

// Each text has to fail in the same way: null, nothing cached, one log line naming the file, and
// an item list that is empty rather than half filled.
TEST_F(JsonReaderTest, TextThatIsNotStrictJsonGivesNoDocument) {
    const char* texts[] = {
        "",                             // empty file
        "[{\"ID\": 1},]",               // trailing comma
        "// rows\n[{\"ID\": 1}]",       // comment
        "[{\"ID\": 1}] [{\"ID\": 2}]",  // a second root
        "[{\"ID\": 1",                  // cut short
    };
    for (const char* text : texts) {
        // The count of one line below is meant per text, so each round starts afresh on the same
        // folder instead of carrying over the log and the lists of the round before.
        useFolder(dir_.string());
        writeFile("Item.json", text);
        EXPECT_EQ(JsonReader::getInstance()->open("config/Item.json"), nullptr) << text;
        EXPECT_FALSE(JsonReader::getInstance()->isCached("config/Item.json"));
        EXPECT_EQ(linesWith({"config/Item.json", "not valid JSON"}), 1u) << text << "\n" << allLines();
        // Asked for last, after the log was counted: a failed open is not cached, so a list that
        // opens the file again could add a second line.
        EXPECT_TRUE(ItemList::getInstance()->getItem().empty());
    }
}

// Pairs each path constant with the accessor meant to use it. All files are written before the
// first accessor runs, so an accessor with the wrong path finds a file with another name in it,
// not just a missing one.
TEST_F(JsonReaderTest, EveryAccessorReadsItsOwnFile) {
    using CDC = ConfigDataCenter;
    const std::pair<const char*, std::function<const rapidjson::Document*()>> accessors[] = {
        {CDC::kAnimation, [] { return CDC::getInstance()->animation(); }},
        {CDC::kAvatar, [] { return CDC::getInstance()->avatar(); }},
        {CDC::kBoundingBox, [] { return CDC::getInstance()->boundingbox(); }},
        {CDC::kDailyTask, [] { return CDC::getInstance()->dailyTask(); }},
        {CDC::kGather, [] { return CDC::getInstance()->gather(); }},
        {CDC::kImages, [] { return CDC::getInstance()->images(); }},
        {CDC::kItem, [] { return CDC::getInstance()->item(); }},
        {CDC::kLevel, [] { return CDC::getInstance()->level(); }},
        {CDC::kFoodMaterials, [] { return CDC::getInstance()->foodMaterials(); }},
        {CDC::kMessage, [] { return CDC::getInstance()->message(); }},
        {CDC::kModel, [] { return CDC::getInstance()->model(); }},
        {CDC::kModule, [] { return CDC::getInstance()->module(); }},
        {CDC::kMedalCard, [] { return CDC::getInstance()->medalCard(); }},
        {CDC::kPath, [] { return CDC::getInstance()->path(); }},
        {CDC::kRoles, [] { return CDC::getInstance()->roles(); }},
        {CDC::kRoleAction, [] { return CDC::getInstance()->roleAction(); }},
        {CDC::kSound, [] { return CDC::getInstance()->sound(); }},
        {CDC::kLoginDay, [] { return CDC::getInstance()->loginDay(); }},
    };
    // Each file holds its own name, so a mix-up shows.
    for (const auto& [path, accessor] : accessors) {
        // Strips the folder, because writeFile adds "config" itself: "config/Level.json" becomes
        // "Level.json", and the file then holds [{"File": "Level.json"}].
        const std::string name = fs::path(path).filename().string();
        writeFile(name, "[{\"File\": \"" + name + "\"}]");
    }
    for (const auto& [path, accessor] : accessors) {
        const rapidjson::Document* doc = accessor();
        ASSERT_NE(doc, nullptr) << path;
        // Compares pointers, not contents: the accessor must return the reader's cached document
        // for this constant, not a second copy.
        EXPECT_EQ(doc, JsonReader::getInstance()->open(path));
        EXPECT_EQ(std::string((*doc)[0]["File"].GetString()), fs::path(path).filename().string());
    }
    // The loops above take the file names from the constants, so they would pass with any name.
    // These three, whose files are called differently from the constants, are therefore pinned as
    // literals.
    EXPECT_EQ(std::string(CDC::kFoodMaterials), "config/Material.json");
    EXPECT_EQ(std::string(CDC::kLoginDay), "config/LoginReward.json");
    EXPECT_EQ(std::string(CDC::kBoundingBox), "config/BoundBox.json");
}

// ---- typed reading of one row ----------------------------------------------

class ConfigRowTest : public ConfigTest {
protected:
    // The document is a member so that the parsed values outlive this call. The next call parses
    // over it, so a row from an earlier call must not be read after that.
    ConfigRow row(const char* json) {
        doc_.Parse(json);
        EXPECT_FALSE(doc_.HasParseError()) << json;
        return ConfigRow(doc_, "config/Test.json");
    }
    rapidjson::Document doc_;
};

// A flag is set only by a positive integer: 2 gives true, 0 and -3 give false. A missing member
// reads as 0 in silence, while one of the wrong kind reads as 0 and logs a line at each read.
TEST_F(ConfigRowTest, IntegersAndFlags) {
    struct Case {
        const char* json;
        int value;
        bool flag;
        size_t errors;
    } cases[] = {
        {R"({"k": 5})", 5, true, 0},           {R"({"k": -3})", -3, false, 0}, {R"({"k": 0})", 0, false, 0},
        {R"({"k": 2})", 2, true, 0},           {R"({})", 0, false, 0},  // missing
        {R"({"K": 5})", 0, false, 0},                                   // keys match case
        {R"({"k": 7, "k": 9})", 7, true, 0},                            // first occurrence counts
        {R"({"k": "5"})", 0, false, 1},                                 // text
        {R"({"k": 1.5})", 0, false, 1},                                 // fraction
        {R"({"k": 3000000000})", 0, false, 1},                          // beyond 32 bits
        {R"({"k": true})", 0, false, 1},                                // JSON true is not an integer
        {R"({"k": null})", 0, false, 1},       {R"({"k": [1]})", 0, false, 1},
    };
    for (const Case& c : cases) {
        logLines().clear();
        ConfigRow r = row(c.json);
        EXPECT_EQ(r.getInt("k"), c.value) << c.json;
        EXPECT_EQ(r.getFlag("k"), c.flag) << c.json;
        // Two reads, two lines: each names the file and the member.
        EXPECT_EQ(linesWith({"config/Test.json", "\"k\""}), 2 * c.errors) << c.json << "\n" << allLines();
    }
}

// The order of the reads matters. Everything up to the check for two log lines may log only for
// "gap" and "bare"; the members of the wrong kind come after it, since they log as well.
TEST_F(ConfigRowTest, HundredthsTextsListsAndPoints) {
    ConfigRow r = row(R"({"scale": 150, "name": "Tomato", "none": "null", "num": 5,
                         "list": "{1,2,3}", "empty": "{}", "gap": "{1,,2}", "bare": "1,2", "array": [1, 2],
                         "pt": "{3.5,-2}", "size": "{160,300}", "badpt": 4})");
    // The file stores a whole number of hundredths, so 150 reads as 1.5.
    EXPECT_FLOAT_EQ(r.getHundredths("scale"), 1.5f);
    EXPECT_FLOAT_EQ(r.getHundredths("missing"), 0.0f);
    EXPECT_EQ(r.getText("name"), "Tomato");
    EXPECT_EQ(r.getText("none"), "null");
    // The second argument turns the word "null" into an empty text; without it the word is
    // returned as it stands.
    EXPECT_EQ(r.getText("none", true), "");
    EXPECT_EQ(r.getText("missing"), "");
    EXPECT_EQ(r.getList("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(r.getList("empty").empty());
    // An empty place between two commas counts as 0, so the numbers after it keep their positions.
    EXPECT_EQ(r.getList("gap"), (std::vector<int>{1, 0, 2}));
    // Without braces nothing is read, and that is logged; a missing member gives the same empty
    // list without a line.
    EXPECT_TRUE(r.getList("bare").empty());
    EXPECT_TRUE(r.getList("missing").empty());
    EXPECT_EQ(r.getPoint("pt"), stage::Vec2(3.5f, -2.0f));
    EXPECT_EQ(r.getSize("size"), stage::Size(160, 300));
    EXPECT_EQ(r.getPoint("missing"), stage::Vec2(0, 0));
    // The malformed lists read as they always did, and each says so once.
    ASSERT_EQ(logLines().size(), 2u) << allLines();
    EXPECT_NE(logLines()[0].find("config/Test.json: member \"gap\" \"{1,,2}\""), std::string::npos) << allLines();
    EXPECT_NE(logLines()[1].find("member \"bare\" \"1,2\""), std::string::npos) << allLines();

    EXPECT_EQ(r.getText("num"), "");
    EXPECT_TRUE(r.getList("array").empty());
    EXPECT_EQ(r.getPoint("badpt"), stage::Vec2(0, 0));
    EXPECT_EQ(r.getSize("num"), stage::Size(0, 0));
    // "num" was read twice, as text and as a size, and each read logs its own line.
    EXPECT_EQ(linesWith({"config/Test.json", "\"num\""}), 2u);
    EXPECT_EQ(linesWith({"config/Test.json", "\"array\""}), 1u);
    EXPECT_EQ(linesWith({"config/Test.json", "\"badpt\""}), 1u);
}

// RapidJSON does not allow a member lookup on an array, so these reads work only because ConfigRow
// answers for such a value without one.
TEST_F(ConfigRowTest, ARowThatIsNotAnObjectReadsAsEmpty) {
    ConfigRow r = row("[1, 2]");
    EXPECT_EQ(r.getInt("ID"), 0);
    EXPECT_EQ(r.getText("Name"), "");
    EXPECT_FALSE(r.has("ID"));
}

TEST_F(ConfigRowTest, TablesOfOtherRootsHaveNoRows) {
    const char* roots[] = {R"({"ID": 1})", "42", R"("text")", "[]"};
    for (const char* json : roots) {
        logLines().clear();
        rapidjson::Document doc;
        doc.Parse(json);
        int rows = 0;
        config::forEachRow(&doc, "config/Test.json", [&](const rapidjson::Value&) { ++rows; });
        EXPECT_EQ(rows, 0) << json;
        // An empty array is a valid, empty table; anything else is reported.
        EXPECT_EQ(linesWith({"config/Test.json", "not an array"}), std::string(json) == "[]" ? 0u : 1u) << json;
    }
    // Null is what a failed open returns, so its result can be passed on unchecked and simply
    // yields no rows.
    int rows = 0;
    config::forEachRow(nullptr, "config/Test.json", [&](const rapidjson::Value&) { ++rows; });
    EXPECT_EQ(rows, 0);
}

// Two of the five elements are objects. They are visited in file order, and each of the other
// three is skipped with a line of its own.
TEST_F(ConfigRowTest, ElementsThatAreNotObjectsAreSkipped) {
    rapidjson::Document doc;
    doc.Parse(R"([{"ID": 1}, 7, "x", {"ID": 2}, [3]])");
    std::vector<int> ids;
    config::forEachRow(&doc, "config/Test.json", [&](const rapidjson::Value& v) {
        ids.push_back(ConfigRow(v, "config/Test.json").getInt("ID"));
    });
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(linesWith({"config/Test.json", "not an object"}), 3u) << allLines();
}

}  // namespace
