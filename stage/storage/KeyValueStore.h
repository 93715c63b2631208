#pragma once
// The game's saved values: a persistent store of int, float and bool values
// under string keys.
//
// Rules:
// - One flat namespace. A key holds one value; setting it again with another
//   type replaces it. Reading a value as another type converts it:
//   bool -> 0/1, int <-> float (float to int truncates toward zero and clamps
//   to the int range), int/float -> bool is "not zero". A missing key, or an
//   empty key, reads the given default.
// - Reads come from memory, loaded when the store opens.
// - Writes go to memory and reach the disk on `flush()` (and when the store is
//   closed). Each flush is one atomic, durable commit: after a crash, power
//   loss or kill at any instant, the store holds exactly what some flush wrote,
//   never part of one. Writes since the last flush may be lost.
// - The file is SQLite (WAL journal, synchronous=FULL) holding one table
//   kv(key, type, value).
// - A file that cannot be read as a store (not a database, damaged, another
//   schema) is moved aside to "<file>.corrupt-<epoch seconds>", one warning
//   names it, and the store starts empty. A file that cannot be opened at all
//   (no permission, a folder) leaves the store working from memory only, with
//   one warning.
// - NaN floats are refused (one warning); the key keeps its old value.
// - One store object per file at a time.
// - Game thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace stage {

class KeyValueStore {
public:
    // The game's store, "<writable path>store.sqlite", opened on first use.
    static KeyValueStore* getInstance();
    // Flushes and closes the game's store; the next getInstance() reopens it
    // from disk.
    static void destroyInstance();
    // A store on any file (tests, tools). Never null.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);

    ~KeyValueStore();  // flushes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;

    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setBoolForKey(const std::string& key, bool value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Commits every write since the last flush. On failure (disk full...) the
    // writes stay pending for the next flush and one error line is logged.
    void flush();

    const std::string& getPath() const { return path_; }
    // False when the file could not be opened and values live in memory only.
    bool isPersistent() const { return db_ != nullptr; }
    size_t size() const { return values_.size(); }

private:
    enum class Type : int { Integer = 0, Float = 1, Bool = 2 };
    struct Value {
        Type type = Type::Integer;
        int i = 0;  // Integer, Bool
        float f = 0.0f;
        bool operator==(const Value&) const = default;
    };
    enum class OpenResult { Ok, Unreadable, CannotOpen };

    explicit KeyValueStore(std::string path);
    OpenResult openDatabase(std::string* why);
    OpenResult loadValues(std::string* why);
    void closeDatabase();
    bool moveAside(const std::string& why);
    void set(const std::string& key, const Value& value);
    const Value* find(const std::string& key) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // keys whose value (or absence) is not on disk yet
    bool flushFailing_ = false;              // logged once until a flush succeeds again
};

}  // namespace stage
