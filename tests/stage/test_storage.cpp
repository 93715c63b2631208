// FileUtils lookup/reading/writing and the KeyValueStore's persistence rules.
#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/storage/ParsedFileCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using stage::FileUtils;
using stage::KeyValueStore;
using stage::ParsedFileCache;

namespace {

// Warning and error lines logged during the current test.
std::vector<std::string>& loggedProblems() {
    // Built on first use and shared by the log sink and the tests. A forked child appends to its
    // own copy, so problems logged there don't reach the parent's count.
    static std::vector<std::string> lines;
    return lines;
}

// Keeps Warning and above as "tag: line" and drops the rest; a null tag becomes an empty string,
// since building a std::string from null is undefined. Tests compare the number of stored lines,
// so one call must stay one entry.
void captureProblems(stage::LogLevel level, const char* tag, const std::string& line) {
    if (level >= stage::LogLevel::Warning) loggedProblems().push_back(std::string(tag ? tag : "") + ": " + line);
}

void writeFile(const std::string& path, const std::string& bytes) {
    // ofstream doesn't create folders, so the parent chain is made first. That lets tests write to
    // nested paths such as dir_ + "/res/img/crust.png" without any setup.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::string& path) {
    // A file that can't be opened reads as an empty string here, so a comparison against non-empty
    // content still fails when the file is missing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // directory_iterator gives no particular order. Sorting makes it possible to compare the
    // result with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> movedAsideFiles(const std::string& dir, const std::string& storeName) {
    std::vector<std::string> out;
    for (const std::string& name : filesIn(dir)) {
        // rfind with position 0 matches only at the start, so this is a prefix test. Names holding
        // "-wal" are left out because a journal moved along with its database would otherwise
        // count as a second copy.
        if (name.rfind(storeName + ".corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) out.push_back(name);
    }
    return out;
}

void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // An ASSERT inside a helper leaves only the helper. The calling test carries on, with the
    // failure recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases its buffer, and the result is asserted
    // only after sqlite3_close, so a failing statement doesn't leave the database open.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Reads one int from the pipe; false at end of file.
bool readInt(int fd, int* value) {
    char* p = reinterpret_cast<char*>(value);
    size_t got = 0;
    // A pipe may hand over fewer bytes than asked for, so the loop collects until a whole int has
    // arrived. An interrupted read is retried; end of file or an error partway returns false, and
    // *value may then be half written, so callers use it only after true.
    while (got < sizeof *value) {
        ssize_t n = ::read(fd, p + got, sizeof *value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Every test gets its own temp folder as the writable path, and fresh
// singletons.
class StorageTest : public ::testing::Test {
protected:
    // The writable path is set before a test first asks for the KeyValueStore, which is expected
    // to keep its file under that path. The problem list is cleared before the sink goes in, so
    // each test starts counting at zero.
    void SetUp() override {
        char pattern[] = "/tmp/pizzeria-storage-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        KeyValueStore::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir_ + "/save");
        loggedProblems().clear();
        stage::setLogSink(captureProblems);
    }

    // The store goes first because closing it writes pending values, which needs both the writable
    // path and the folder still in place. The folder is deleted last, and the error_code overload
    // keeps a failed delete from throwing.
    void TearDown() override {
        KeyValueStore::destroyInstance();
        FileUtils::destroyInstance();
        stage::setLogSink(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string saveDir() const { return dir_ + "/save"; }
    std::string storePath() const { return saveDir() + "/store.sqlite"; }

    // Flushes, closes and reopens the game's store from disk.
    KeyValueStore* reopen() {
        // Destroying the instance ends the life of the old object, so callers must carry on with
        // the returned pointer, as in `store = reopen()`.
        KeyValueStore::getInstance()->flush();
        KeyValueStore::destroyInstance();
        return KeyValueStore::getInstance();
    }

    // Root of all the files a test makes, without a trailing slash; paths are built by appending
    // "/name".
    std::string dir_;
};

// The three suites add nothing to the fixture. They only give the groups separate names, which
// lets a test filter run one group alone.
class StorageFileUtils : public StorageTest {};
class StorageKeyValueStore : public StorageTest {};
class StorageDurability : public StorageTest {};

// ---------------------------------------------------------------------------
// FileUtils

TEST_F(StorageFileUtils, SearchPathsResolveInOrderAndPutFirstMoves) {
    auto* fu = FileUtils::getInstance();
    // Both folders hold same.txt with different text, so the content read back tells which search
    // path won.
    const std::string a = dir_ + "/a", b = dir_ + "/b";
    writeFile(a + "/same.txt", "from a");
    writeFile(b + "/same.txt", "from b");
    writeFile(b + "/only_b.txt", "b");

    fu->setSearchPaths({a, b});
    EXPECT_EQ(fu->fullPathForFilename("same.txt"), a + "/same.txt");
    EXPECT_EQ(fu->fullPathForFilename("only_b.txt"), b + "/only_b.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(""), "");

    // Putting b first moves it; the cached answer for same.txt must not stick.
    fu->addSearchPath(b, true);
    // The list still has two entries: adding a known path moves it and doesn't duplicate it.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(fu->getStringFromFile("same.txt"), "from b");

    // Another spelling of a known path is the same path.
    fu->addSearchPath(a + "/", false);
    // Adding without the front flag moves a known path to the end. From {b, a}, adding a changes
    // nothing, then adding b gives {a, b}. The trailing "/" and "/./" must be normalised away, or
    // the list would grow to four.
    fu->addSearchPath(b + "/./", false);
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(fu->getStringFromFile("same.txt"), "from a");

    // Duplicates within one call collapse too, and the first position counts: b, b/ and a become
    // {b, a}.
    fu->setSearchPaths({b, b + "/", a});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(fu->getStringFromFile("same.txt"), "from b");
}

TEST_F(StorageFileUtils, RelativeSearchPathsStartAtResourceRootOrCurrentDirectory) {
    auto* fu = FileUtils::getInstance();
    writeFile(dir_ + "/top.txt", "top");
    writeFile(dir_ + "/both.txt", "root");
    writeFile(dir_ + "/res/both.txt", "res");
    writeFile(dir_ + "/res/img/crust.png", "png");

    // By default the only search path is the resource root itself.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{""}));
    fu->setDefaultResourceRoot(dir_);
    EXPECT_EQ(fu->fullPathForFilename("top.txt"), dir_ + "/top.txt");
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "root");

    // What the game does at start.
    fu->addSearchPath("res", true);
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"res", ""}));
    // both.txt was already resolved to the root copy above, so this also checks that adding a path
    // drops earlier cached answers.
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "res");
    EXPECT_EQ(fu->fullPathForFilename("img/crust.png"), dir_ + "/res/img/crust.png");
    EXPECT_EQ(fu->fullPathForFilename("top.txt"), dir_ + "/top.txt");

    // Without a root, relative paths start at the current directory.
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process, so the results are stored in variables
    // and the old directory is restored before anything is checked. From dir_/res, the search path
    // "res" would mean dir_/res/res, which doesn't exist, so both files are found through the ""
    // entry.
    fs::current_path(dir_ + "/res");
    fu->setDefaultResourceRoot("");
    const std::string found = fu->fullPathForFilename("img/crust.png");
    const std::string foundBoth = fu->getStringFromFile("both.txt");
    fs::current_path(before);
    EXPECT_EQ(found, dir_ + "/res/img/crust.png");
    // The result is absolute even though neither the root nor the search paths are, so it stays
    // valid after the current directory changes back.
    EXPECT_TRUE(FileUtils::isAbsolutePath(found));
    EXPECT_EQ(foundBoth, "res");
}

TEST_F(StorageFileUtils, AbsolutePathsAreReturnedOnlyWhenTheyExist) {
    auto* fu = FileUtils::getInstance();
    writeFile(dir_ + "/there.txt", "x");
    // The only search path is a folder that doesn't exist, so the absolute name can't be found by
    // way of the search paths.
    fu->setSearchPaths({dir_ + "/elsewhere"});
    EXPECT_EQ(fu->fullPathForFilename(dir_ + "/there.txt"), dir_ + "/there.txt");
    EXPECT_EQ(fu->fullPathForFilename(dir_ + "/gone.txt"), "");
    EXPECT_TRUE(fu->isFileExist(dir_ + "/there.txt"));
    EXPECT_FALSE(fu->isFileExist(dir_));  // a folder is not a file

    struct Case {
        const char* path;
        bool absolute;
    };
    // "~/x" counts as relative because expanding the tilde is the shell's job, not the file
    // system's.
    for (const Case& c : {Case{"/", true}, Case{"/usr/x", true}, Case{"res/x", false}, Case{"./x", false},
                          Case{"", false}, Case{"~/x", false}}) {
        EXPECT_EQ(FileUtils::isAbsolutePath(c.path), c.absolute) << c.path;
    }
}

TEST_F(StorageFileUtils, CachedLookupNoticesDeletedFile) {
    auto* fu = FileUtils::getInstance();
    const std::string a = dir_ + "/a", b = dir_ + "/b";
    writeFile(a + "/dough.txt", "a");
    writeFile(b + "/dough.txt", "b");
    fu->setSearchPaths({a, b});
    // This first lookup fills the cache with a's copy. The later ones must check that the file is
    // still there and search again: first b answers, then nothing does.
    ASSERT_EQ(fu->fullPathForFilename("dough.txt"), a + "/dough.txt");

    fs::remove(a + "/dough.txt");
    EXPECT_EQ(fu->fullPathForFilename("dough.txt"), b + "/dough.txt");
    fs::remove(b + "/dough.txt");
    EXPECT_FALSE(fu->isFileExist("dough.txt"));
}

TEST_F(StorageFileUtils, ReadsWholeFilesAndMissingFilesReadEmpty) {
    auto* fu = FileUtils::getInstance();
    fu->setSearchPaths({dir_});
    std::string bytes;
    // 7 shares no factor with 256, so the pattern runs through every byte value before repeating
    // (0, 7, 14, ... and 37 * 7 = 259 gives 3). Any text conversion or stop at a NUL would show
    // up.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));  // NULs, > one chunk
    writeFile(dir_ + "/blob.bin", bytes);
    writeFile(dir_ + "/empty.txt", "");

    EXPECT_EQ(fu->getStringFromFile("blob.bin"), bytes);
    EXPECT_EQ(fu->getDataFromFile("blob.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
    // An empty file and a missing one both read as "". The log tells them apart: only the missing
    // one adds a line.
    EXPECT_TRUE(loggedProblems().empty());

    EXPECT_EQ(fu->getStringFromFile("nope.txt"), "");
    // ASSERT and not EXPECT, because the next line indexes element 0 and would read past an empty
    // vector.
    ASSERT_EQ(loggedProblems().size(), 1u);
    EXPECT_NE(loggedProblems()[0].find("nope.txt"), std::string::npos) << loggedProblems()[0];
    EXPECT_TRUE(fu->getDataFromFile("nope.txt").empty());
}

TEST_F(StorageFileUtils, WritablePathIsSettableAndCreated) {
    auto* fu = FileUtils::getInstance();
    // The path was set without a trailing slash and comes back with one, so callers can append a
    // file name directly. The path set below already ends in a slash and must not get a second.
    EXPECT_EQ(fu->getWritablePath(), saveDir() + "/");
    EXPECT_TRUE(fs::is_directory(saveDir()));

    fu->setWritablePath(dir_ + "/deep/er/");
    EXPECT_EQ(fu->getWritablePath(), dir_ + "/deep/er/");
    EXPECT_TRUE(fs::is_directory(dir_ + "/deep/er"));

    // Removed behind our back: created again when asked for.
    fs::remove_all(dir_ + "/deep");
    EXPECT_EQ(fu->getWritablePath(), dir_ + "/deep/er/");
    EXPECT_TRUE(fs::is_directory(dir_ + "/deep/er"));
}

TEST_F(StorageFileUtils, DefaultWritablePathFollowsXdgThenHome) {
    // The value is copied into a string because a later setenv can invalidate the pointer from
    // getenv. nullopt keeps "unset" apart from "set but empty", which matters when the variables
    // are put back.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto savedXdg = saved("XDG_DATA_HOME"), savedHome = saved("HOME");
    const std::string home = dir_ + "/home", xdg = dir_ + "/xdg";

    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const std::vector<Case> cases = {
        {"xdg set", xdg, xdg + "/pizzeria/"},
        {"xdg unset", std::nullopt, home + "/.local/share/pizzeria/"},
        {"xdg empty", std::string(), home + "/.local/share/pizzeria/"},
        {"xdg relative", std::string("relative/data"), home + "/.local/share/pizzeria/"},
    };
    for (const Case& c : cases) {
        ::setenv("HOME", home.c_str(), 1);
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // A new instance is needed for each case: the old one still holds the path given in SetUp
        // or worked out from the previous environment.
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.expected) << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
    // Empty goes back to the default.
    FileUtils::getInstance()->setWritablePath(dir_ + "/custom");
    // The environment is still that of the last case, with a relative XDG_DATA_HOME, so the
    // default expected here is the one under HOME.
    FileUtils::getInstance()->setWritablePath("");
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), home + "/.local/share/pizzeria/");

    // The checks above are EXPECTs, so this restore is reached even when one of them fails.
    // Otherwise later tests in the same process would run with a HOME inside a deleted folder.
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (savedHome)
        ::setenv("HOME", savedHome->c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(StorageFileUtils, WriteStringToFileReplacesAtomically) {
    auto* fu = FileUtils::getInstance();
    const std::string target = saveDir() + "/progress.json";
    ASSERT_TRUE(fu->writeStringToFile("first", target));
    EXPECT_EQ(readFile(target), "first");
    std::string big(100000, 'z');
    // The NUL checks that the length comes from the string's size and not from its first zero
    // byte. The empty write that follows checks that a shorter text leaves no tail of the longer
    // one.
    big[5] = '\0';
    ASSERT_TRUE(fu->writeStringToFile(big, target));
    EXPECT_EQ(readFile(target), big);
    ASSERT_TRUE(fu->writeStringToFile("", target));
    EXPECT_EQ(readFile(target), "");
    EXPECT_TRUE(loggedProblems().empty());

    // Failures leave no temp file and log once each.
    fs::create_directories(saveDir() + "/a_folder/inside");
    // The target is a folder with something in it, which must be refused and left as it was. The
    // next call names a missing parent folder, which isn't created on the caller's behalf.
    EXPECT_FALSE(fu->writeStringToFile("x", saveDir() + "/a_folder"));
    EXPECT_FALSE(fu->writeStringToFile("x", saveDir() + "/no_such_dir/file.txt"));
    EXPECT_EQ(loggedProblems().size(), 2u);
    // The exact listing proves two things at once: no temporary file was left by either failure,
    // and no_such_dir wasn't made.
    EXPECT_EQ(filesIn(saveDir()), (std::vector<std::string>{"a_folder", "progress.json"}));
    EXPECT_TRUE(fs::is_directory(saveDir() + "/a_folder/inside"));
}

TEST_F(StorageFileUtils, CreateDirectoryIsRecursive) {
    auto* fu = FileUtils::getInstance();
    EXPECT_TRUE(fu->createDirectory(dir_ + "/x/y/z"));
    EXPECT_TRUE(fu->isDirectoryExist(dir_ + "/x/y/z"));
    EXPECT_TRUE(fu->createDirectory(dir_ + "/x/y/z"));  // already there
    EXPECT_TRUE(loggedProblems().empty());

    writeFile(dir_ + "/plain", "file");
    EXPECT_FALSE(fu->createDirectory(dir_ + "/plain/sub"));
    // A path that exists but is a plain file counts as a failure, unlike a folder that is already
    // there. The three refused calls log one line each.
    EXPECT_FALSE(fu->createDirectory(dir_ + "/plain"));
    EXPECT_FALSE(fu->createDirectory(""));
    EXPECT_EQ(loggedProblems().size(), 3u);
}

// ---------------------------------------------------------------------------
// KeyValueStore

TEST_F(StorageKeyValueStore, MissingKeysReadDefaults) {
    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getPath(), storePath());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(store->getIntegerForKey("coins"), 0);
    EXPECT_EQ(store->getIntegerForKey("coins", 7), 7);
    EXPECT_EQ(store->getFloatForKey("volume"), 0.0f);
    // Comparing floats exactly is fine here, since the default has to come back unchanged.
    EXPECT_EQ(store->getFloatForKey("volume", 0.8f), 0.8f);
    EXPECT_FALSE(store->getBoolForKey("tutorial_done"));
    EXPECT_TRUE(store->getBoolForKey("tutorial_done", true));
    EXPECT_TRUE(loggedProblems().empty());
}

TEST_F(StorageKeyValueStore, EachTypeRoundTripsThroughDisk) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("coins", 1234);
    store->setIntegerForKey("int_max", INT_MAX);
    store->setIntegerForKey("int_min", INT_MIN);
    store->setFloatForKey("volume", 0.3f);
    // This is the smallest normal float, negated. Together with the infinity it checks that
    // storage keeps the extremes of the range bit for bit, with no rounding by way of text.
    store->setFloatForKey("tiny", -1.17549435e-38f);
    store->setFloatForKey("inf", -inf);
    store->setBoolForKey("music", true);
    store->setBoolForKey("sound", false);
    store->setIntegerForKey("ünïcode key 🍕", 5);

    // The first pass reads values still held by the object that set them. The reopen at the end of
    // the loop body makes the second pass read them from disk.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "reopened");
        EXPECT_EQ(store->getIntegerForKey("coins"), 1234);
        EXPECT_EQ(store->getIntegerForKey("int_max"), INT_MAX);
        EXPECT_EQ(store->getIntegerForKey("int_min"), INT_MIN);
        EXPECT_EQ(store->getFloatForKey("volume"), 0.3f);
        EXPECT_EQ(store->getFloatForKey("tiny"), -1.17549435e-38f);
        EXPECT_EQ(store->getFloatForKey("inf"), -inf);
        // The defaults here are the opposite of the stored values, so a lost key can't pass by
        // falling back to its default.
        EXPECT_TRUE(store->getBoolForKey("music", false));
        EXPECT_FALSE(store->getBoolForKey("sound", true));
        EXPECT_TRUE(store->hasKey("sound"));
        EXPECT_EQ(store->getIntegerForKey("ünïcode key 🍕"), 5);
        EXPECT_EQ(store->size(), 9u);
        store = reopen();
    }
    EXPECT_TRUE(loggedProblems().empty());
}

TEST_F(StorageKeyValueStore, ReadingAsAnotherTypeConverts) {
    struct Case {
        const char* key;
        // Each case carries its own setter because the value types differ. The key inside the
        // setter must match the key field, which is what the checks read.
        std::function<void(KeyValueStore*)> set;
        int asInt;
        float asFloat;
        bool asBool;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    // To int, a float is cut toward zero (2.75 gives 2, -2.75 gives -2) and clamped when out of
    // range (1e20 gives INT_MAX, -inf gives INT_MIN). To bool, anything but zero is true, so 0.25
    // reads as true even though it reads as 0 for an int.
    const std::vector<Case> cases = {
        {"bool true", [](KeyValueStore* s) { s->setBoolForKey("bool true", true); }, 1, 1.0f, true},
        {"bool false", [](KeyValueStore* s) { s->setBoolForKey("bool false", false); }, 0, 0.0f, false},
        {"int 42", [](KeyValueStore* s) { s->setIntegerForKey("int 42", 42); }, 42, 42.0f, true},
        {"int 0", [](KeyValueStore* s) { s->setIntegerForKey("int 0", 0); }, 0, 0.0f, false},
        {"int -3", [](KeyValueStore* s) { s->setIntegerForKey("int -3", -3); }, -3, -3.0f, true},
        {"float 2.75", [](KeyValueStore* s) { s->setFloatForKey("float 2.75", 2.75f); }, 2, 2.75f, true},
        {"float -2.75", [](KeyValueStore* s) { s->setFloatForKey("float -2.75", -2.75f); }, -2, -2.75f, true},
        {"float 0.25", [](KeyValueStore* s) { s->setFloatForKey("float 0.25", 0.25f); }, 0, 0.25f, true},
        {"float 0", [](KeyValueStore* s) { s->setFloatForKey("float 0", 0.0f); }, 0, 0.0f, false},
        {"float 1e20", [](KeyValueStore* s) { s->setFloatForKey("float 1e20", 1e20f); }, INT_MAX, 1e20f, true},
        {"float -inf", [](KeyValueStore* s) { s->setFloatForKey("float -inf", -inf); }, INT_MIN, -inf, true},
    };
    auto* store = KeyValueStore::getInstance();
    for (const Case& c : cases) c.set(store);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass == 0 ? " in memory" : " reopened"));
            // No case expects 99, and the bool default is the opposite of the expected value, so a
            // type mismatch answered with the default would fail.
            EXPECT_EQ(store->getIntegerForKey(c.key, 99), c.asInt);
            EXPECT_EQ(store->getFloatForKey(c.key, 99.0f), c.asFloat);
            EXPECT_EQ(store->getBoolForKey(c.key, !c.asBool), c.asBool);
        }
        store = reopen();
    }
}

TEST_F(StorageKeyValueStore, AKeyHoldsOneValueAndRemovalPersists) {
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("level", 3);
    store->setFloatForKey("level", 3.5f);  // replaces the int
    store->setIntegerForKey("stars", 2);
    store->setBoolForKey("gone", true);
    store = reopen();
    EXPECT_EQ(store->getFloatForKey("level"), 3.5f);
    // 3.5 is cut to 3, which is also the int set first, so this line alone doesn't prove the
    // replacement. The float read and the size of three (level, stars, gone) do.
    EXPECT_EQ(store->getIntegerForKey("level"), 3);
    EXPECT_EQ(store->size(), 3u);

    store->removeKey("gone");
    // Removing a key that was never set must do nothing, neither disturbing the other keys nor
    // making an entry.
    store->removeKey("never_there");
    store->setIntegerForKey("stars", 3);
    store = reopen();
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getIntegerForKey("stars"), 3);
    EXPECT_EQ(store->size(), 2u);

    // Removed then set again before the flush: the set wins.
    store->removeKey("stars");
    store->setIntegerForKey("stars", 4);
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("stars"), 4);
}

TEST_F(StorageKeyValueStore, ClosingFlushesPendingWrites) {
    // There is no flush call here on purpose of the check: destroying the instance has to write
    // the value itself.
    KeyValueStore::getInstance()->setIntegerForKey("coins", 50);
    KeyValueStore::destroyInstance();
    EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("coins"), 50);

    {
        // open gives a store owned by the caller, separate from the singleton. The block ends its
        // life, which flushes and closes it before the file is opened again.
        auto tool = KeyValueStore::open(dir_ + "/tool.sqlite");
        tool->setBoolForKey("x", true);
    }
    EXPECT_TRUE(KeyValueStore::open(dir_ + "/tool.sqlite")->getBoolForKey("x"));
}

TEST_F(StorageKeyValueStore, BadKeysAndNaNAreRefusedWithOneLine) {
    auto* store = KeyValueStore::getInstance();
    store->setFloatForKey("volume", 0.5f);
    // A refused value leaves the previous one alone: 0.5 is still there after the reopen. The
    // final size of one shows that neither NaN nor the empty key created an entry.
    store->setFloatForKey("volume", std::nanf(""));
    EXPECT_EQ(loggedProblems().size(), 1u);
    store->setIntegerForKey("", 3);
    EXPECT_EQ(loggedProblems().size(), 2u);
    EXPECT_EQ(store->getIntegerForKey("", 8), 8);
    store = reopen();
    EXPECT_EQ(store->getFloatForKey("volume"), 0.5f);
    EXPECT_EQ(store->size(), 1u);
}

TEST_F(StorageKeyValueStore, ValuesWrittenByAnotherProcessAreRead) {
    // SetUp destroyed the singleton and nothing has opened it since, so no SQLite connection is
    // carried across the fork; SQLite doesn't allow using one in the child. Parent and child each
    // open their own.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must end inside this block. If it returned, it would go on to run the rest of the
    // tests as a second test process.
    if (pid == 0) {
        auto* store = KeyValueStore::getInstance();
        store->setIntegerForKey("coins", 777);
        store->setFloatForKey("volume", 0.25f);
        store->setBoolForKey("music", true);
        store->flush();
        ::_exit(0);  // no close, no destructors: only the flush counts
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("coins"), 777);
    EXPECT_EQ(store->getFloatForKey("volume"), 0.25f);
    EXPECT_TRUE(store->getBoolForKey("music"));
    EXPECT_TRUE(loggedProblems().empty());
}

TEST_F(StorageKeyValueStore, KilledBeforeFlushKeepsTheLastFlush) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* store = KeyValueStore::getInstance();
        store->setIntegerForKey("coins", 1);
        store->setIntegerForKey("level", 1);
        store->flush();
        // These three changes come after the flush and stay pending. SIGKILL can't be caught, so
        // no destructor gets the chance to write them.
        store->setIntegerForKey("coins", 2);
        store->setIntegerForKey("bonus", 3);
        store->removeKey("level");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Checks that the signal ended the child. A normal exit would mean it got past raise, and the
    // test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    // Pending writes live in memory until flushed, so the store is exactly
    // what the flush wrote.
    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("coins"), 1);
    EXPECT_EQ(store->getIntegerForKey("level"), 1);
    EXPECT_FALSE(store->hasKey("bonus"));
    EXPECT_TRUE(loggedProblems().empty());
    EXPECT_TRUE(movedAsideFiles(saveDir(), "store.sqlite").empty());
}

TEST_F(StorageKeyValueStore, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    // Each case leaves a bad file at `path`.
    auto makeStore = [](const std::string& path, int keys) {
        // The store closes when the lambda returns, which writes the keys, so the cases below can
        // then damage a complete file.
        auto store = KeyValueStore::open(path);
        for (int i = 0; i < keys; ++i) store->setIntegerForKey("key-" + std::to_string(i), i);
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const std::string& p) {
             // The fixed seed produces the same bytes on each run, so a failure of this case can
             // be repeated.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             writeFile(p, bytes);
         }},
        {"text", [](const std::string& p) { writeFile(p, std::string(300, 'x') + "\nnot a save file\n"); }},
        {"tiny", [](const std::string& p) { writeFile(p, "P"); }},
        {"sqlite header then garbage",
         [](const std::string& p) { writeFile(p, std::string("SQLite format 3\0", 16) + std::string(5000, '\xff')); }},
        {"another program's database", [](const std::string& p) { execSql(p, "CREATE TABLE scores(name, points);"); }},
        {"kv table missing",
         [&](const std::string& p) {
             makeStore(p, 3);
             execSql(p, "DROP TABLE kv;");
         }},
        {"kv columns wrong",
         [&](const std::string& p) {
             makeStore(p, 3);
             execSql(p, "DROP TABLE kv; CREATE TABLE kv(a, b);");
         }},
        {"unknown format version",
         [&](const std::string& p) {
             makeStore(p, 3);
             // The tables are intact here. The version number alone must be enough for the file to
             // be set aside and not read.
             execSql(p, "PRAGMA user_version=99;");
         }},
        {"truncated",
         [&](const std::string& p) {
             makeStore(p, 3000);
             // The front half keeps a valid SQLite header while the pages behind it are gone, so
             // looking at the opening bytes isn't enough to notice the damage.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the index of the case, which gives each its own folder "0",
        // "1" and so on. It works only because c is a reference into the vector; with a copy the
        // subtraction would be meaningless.
        const std::string folder = dir_ + "/" + std::to_string(&c - cases.data());
        const std::string path = folder + "/store.sqlite";
        fs::create_directories(folder);
        c.make(path);
        // The bad bytes are read before the store touches the file, for the comparison below. The
        // log is cleared because making the case may itself have logged something.
        const std::string original = readFile(path);
        loggedProblems().clear();

        auto store = KeyValueStore::open(path);
        EXPECT_EQ(store->size(), 0u);
        // Several cases did store key-1 with the value 1, so getting -1 shows that nothing was
        // salvaged from the bad file.
        EXPECT_EQ(store->getIntegerForKey("key-1", -1), -1);
        EXPECT_TRUE(store->isPersistent());
        ASSERT_EQ(loggedProblems().size(), 1u);
        EXPECT_NE(loggedProblems()[0].find(path), std::string::npos) << loggedProblems()[0];

        const auto moved = movedAsideFiles(folder, "store.sqlite");
        ASSERT_EQ(moved.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure to one short message, where EXPECT_EQ would
        // print kilobytes of binary.
        EXPECT_TRUE(readFile(folder + "/" + moved[0]) == original) << "moved file differs from the bad one";
        // The single log line has to name both the original path and the moved file, so that a
        // reader of the log can find the old data.
        EXPECT_NE(loggedProblems()[0].find(moved[0]), std::string::npos) << loggedProblems()[0];

        // The fresh store works and reopens cleanly.
        store->setIntegerForKey("coins", 9);
        store.reset();
        store = KeyValueStore::open(path);
        EXPECT_EQ(store->getIntegerForKey("coins"), 9);
        // Still one line and one moved file: the store that replaced the bad one isn't itself
        // taken for a bad one.
        EXPECT_EQ(loggedProblems().size(), 1u);
        EXPECT_EQ(movedAsideFiles(folder, "store.sqlite").size(), 1u);
    }
}

TEST_F(StorageKeyValueStore, SecondCorruptionInTheSameSecondKeepsBothCopies) {
    writeFile(storePath(), "first bad file, long enough to not be a database at all.............");
    KeyValueStore::getInstance();
    KeyValueStore::destroyInstance();
    // The second file goes bad right after the first was moved, so a name built from the time
    // alone could repeat. The second move must pick another name and not overwrite the first copy.
    writeFile(storePath(), "second bad file, also long enough to not be a database at all........");
    KeyValueStore::getInstance();

    const auto moved = movedAsideFiles(saveDir(), "store.sqlite");
    ASSERT_EQ(moved.size(), 2u);
    // The order of the file names needn't be the order in which they were moved, so the contents
    // are sorted instead; "first" sorts before "second".
    std::vector<std::string> contents = {readFile(saveDir() + "/" + moved[0]), readFile(saveDir() + "/" + moved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0].rfind("first", 0), 0u);
    EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

TEST_F(StorageKeyValueStore, JournalOfAnUnreadableFileGoesAsideWithIt) {
    // A writer that died after a flush leaves its WAL next to the file.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // _exit skips closing the store. SQLite normally folds the WAL into the database and
        // deletes it when the last connection closes, so a clean exit would leave nothing to test.
        auto* store = KeyValueStore::getInstance();
        for (int i = 0; i < 50; ++i) store->setIntegerForKey("old-" + std::to_string(i), i);
        store->flush();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(fs::exists(storePath() + "-wal"));
    // Read before the store is opened, since opening may change or remove the journal. Only the
    // main file is then overwritten, leaving a sound WAL beside a bad database.
    const std::string wal = readFile(storePath() + "-wal");
    writeFile(storePath(), std::string(4096, '#'));

    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->size(), 0u);
    const auto moved = movedAsideFiles(saveDir(), "store.sqlite");
    ASSERT_EQ(moved.size(), 1u);
    // SQLite looks for a journal under the database's name plus "-wal", so the moved pair must
    // keep matching names to stay usable together.
    EXPECT_TRUE(readFile(saveDir() + "/" + moved[0] + "-wal") == wal);

    store->setIntegerForKey("new", 1);
    store = reopen();
    // Only "new" exists. Had the old WAL stayed behind, its fifty "old-" keys could have found
    // their way into the new database.
    EXPECT_EQ(store->size(), 1u);
    EXPECT_EQ(store->getIntegerForKey("new"), 1);
    EXPECT_EQ(loggedProblems().size(), 1u);
}

TEST_F(StorageKeyValueStore, EmptyFileIsANewStore) {
    // SQLite treats a zero-length file as an empty database, so this is an ordinary first start:
    // nothing is moved and nothing logged, unlike the one-byte file in the test above.
    writeFile(storePath(), "");
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("coins", 1);
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("coins"), 1);
    EXPECT_TRUE(loggedProblems().empty());
    EXPECT_TRUE(movedAsideFiles(saveDir(), "store.sqlite").empty());
}

TEST_F(StorageKeyValueStore, UnreadableEntriesAreSkippedWithOneLine) {
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("good", 5);
    store->setBoolForKey("also_good", true);
    // Closing writes both good entries and releases the file before execSql opens it with its own
    // connection.
    KeyValueStore::destroyInstance();
    // Each row breaks a different rule: a type number the store doesn't know, text where a number
    // belongs, an integer beyond INT_MAX (9999999999 against 2147483647), and a key stored as a
    // blob.
    execSql(storePath(),
            "INSERT INTO kv VALUES('bad type', 9, 1);"
            "INSERT INTO kv VALUES('text value', 0, 'abc');"
            "INSERT INTO kv VALUES('too big', 0, 9999999999);"
            "INSERT INTO kv VALUES(x'6b6579', 0, 1);");

    store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("good"), 5);
    EXPECT_TRUE(store->getBoolForKey("also_good"));
    EXPECT_EQ(store->size(), 2u);
    EXPECT_EQ(store->getIntegerForKey("too big", -1), -1);
    // The four bad rows share one log line. They also don't condemn the file: the good entries
    // load and nothing is moved aside.
    ASSERT_EQ(loggedProblems().size(), 1u);
    EXPECT_NE(loggedProblems()[0].find(storePath()), std::string::npos) << loggedProblems()[0];
    EXPECT_TRUE(movedAsideFiles(saveDir(), "store.sqlite").empty());
}

TEST_F(StorageKeyValueStore, StoreThatCannotBeOpenedWorksFromMemory) {
    fs::create_directories(storePath());  // a folder where the file should be
    auto* store = KeyValueStore::getInstance();
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(loggedProblems().size(), 1u);
    EXPECT_NE(loggedProblems()[0].find(storePath()), std::string::npos) << loggedProblems()[0];

    store->setIntegerForKey("coins", 3);
    // Without a file behind it, flush must neither lose the value nor log again; the count at the
    // end is still the one line from opening.
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("coins"), 3);
    EXPECT_TRUE(fs::is_directory(storePath()));  // left alone, not moved aside
    EXPECT_EQ(loggedProblems().size(), 1u);
}

// ---------------------------------------------------------------------------
// Durability: kill a writer at random moments; what it flushed must survive.

TEST_F(StorageDurability, KilledWriterNeverLosesOrCorruptsFlushedValues) {
    const std::string path = dir_ + "/durable.sqlite";
    // The seed is shown with any failure. It repeats the flush counts and delays, but the exact
    // moment of the kill still depends on how the processes are scheduled.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kRounds = 30;
    constexpr int kMirrors = 20;  // keys written together in each flush

    // Carried from round to round, since all rounds work on the same file and each child continues
    // counting from what it finds there.
    int lastFlushed = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Opened after the fork, so the connection belongs to the child alone.
            auto store = KeyValueStore::open(path);
            int i = store->getIntegerForKey("counter");
            for (int n = 0; n < 100000; ++n) {
                ++i;
                store->setIntegerForKey("counter", i);
                // float(i) is exact here: the counter can't pass 30 * 100000 = 3000000, well under
                // 2^24 = 16777216, where floats begin to skip integers.
                for (int k = 0; k < kMirrors; ++k) store->setFloatForKey("mirror-" + std::to_string(k), float(i));
                store->setBoolForKey("odd", i % 2 == 1);
                store->flush();
                // The number is reported only after its flush has returned, so whatever the parent
                // reads from the pipe must already be on disk.
                if (::write(fds[1], &i, sizeof i) != sizeof i) break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);

        // Let it get through a few flushes, then kill it somewhere inside one.
        const int flushes = 1 + static_cast<int>(rng() % 8);
        int reported = 0;
        for (int got = 0; got < flushes && readInt(fds[0], &reported); ++got) lastFlushed = reported;
        ::usleep(rng() % 1500);
        ::kill(pid, SIGKILL);
        // Once the child is gone, reports it had written are still in the pipe and are drained
        // below. That loop ends only because the parent closed its own write end earlier; with it
        // open, the read would wait forever.
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (readInt(fds[0], &reported)) lastFlushed = reported;  // reported just before dying
        ::close(fds[0]);

        SCOPED_TRACE("round " + std::to_string(round));
        loggedProblems().clear();
        // Opening is where recovery from the kill takes place, and it must be silent. The store is
        // local to the round, so it is closed before the next fork.
        auto store = KeyValueStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_TRUE(loggedProblems().empty()) << loggedProblems().front();
        const int value = store->getIntegerForKey("counter", -1);
        // At most the one attempted after the last report can have landed.
        ASSERT_GE(value, lastFlushed);
        // If 57 was the last report, the file may hold 57, or 58 when the kill fell between that
        // flush and its report. 59 is impossible, as 58 would have been reported first.
        ASSERT_LE(value, lastFlushed + 1);
        // A flush lands whole or not at all.
        for (int k = 0; k < kMirrors; ++k)
            ASSERT_EQ(store->getFloatForKey("mirror-" + std::to_string(k)), float(value));
        ASSERT_EQ(store->getBoolForKey("odd"), value % 2 == 1);
        // The next child continues from the value on disk, which may be one past the last report,
        // so that value becomes the new lower bound.
        lastFlushed = value;
    }
    // Each round waits for at least one report, so the counter grows by one or more per round. A
    // lower total would mean that children died without flushing anything.
    EXPECT_GE(lastFlushed, kRounds);
    EXPECT_TRUE(movedAsideFiles(dir_, "durable.sqlite").empty());
}

}  // namespace

// Parsed files are served while their text is the same, replaced when it
// changes, and the one kept longest goes first when the cache is full.
TEST(ParsedFileCache, ServesTheSameTextDropsChangedTextAndTheOldest) {
    // Room for two entries, so the third path put in below forces one out.
    ParsedFileCache<int> cache(2);
    auto value = [](int v) { return std::make_shared<const int>(v); };
    EXPECT_EQ(cache.find("/a", "1"), nullptr);
    cache.put("/a", "1", value(1));
    cache.put("/b", "2", value(2));
    ASSERT_NE(cache.find("/a", "1"), nullptr);
    EXPECT_EQ(*cache.find("/a", "1"), 1);
    // The path matches but the text doesn't. The lookup also drops the stale entry, which is why
    // only "/b" is left in the size check.
    EXPECT_EQ(cache.find("/a", "one"), nullptr);  // written again: parsed again
    EXPECT_EQ(cache.size(), 1u);
    cache.put("/a", "one", value(11));
    cache.put("/a", "uno", value(111));  // one entry per path
    EXPECT_EQ(cache.size(), 2u);
    // "/a" was put in first originally, but it was dropped and added again after "/b", which makes
    // "/b" the oldest now. Looking up "/a" has no part in that order being tested.
    cache.put("/c", "3", value(3));  // full: "/b", kept longest, goes
    EXPECT_EQ(cache.find("/b", "2"), nullptr);
    ASSERT_NE(cache.find("/a", "uno"), nullptr);
    EXPECT_EQ(*cache.find("/a", "uno"), 111);
    EXPECT_EQ(*cache.find("/c", "3"), 3);
    // With no room at all, put must keep nothing and also cope with there being no entry to push
    // out.
    ParsedFileCache<int> none(0);
    none.put("/a", "1", value(1));
    EXPECT_EQ(none.find("/a", "1"), nullptr);
}
