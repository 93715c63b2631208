/*
 * Keeps typed values in memory and saves them to a SQLite file. Opening validates the file and
 * loads its rows into values_; from then on getters read memory alone, while setters and removeKey
 * change memory and note the key in dirty_. flush writes the noted keys in one transaction and
 * clears them after a successful commit. A damaged or foreign file is moved aside and replaced by
 * a new one; if no database can be used, db_ stays null and the store works from memory only.
 */
#include "stage/storage/KeyValueStore.h"

#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace stage {
namespace {

constexpr const char* kTag = "KeyValueStore";
constexpr const char* kFileName = "store.sqlite";
constexpr int kApplicationId = 0x505A5A31;  // "PZZ1": marks our store files
constexpr int kFormatVersion = 1;

std::unique_ptr<KeyValueStore> gStore;

// lstat also counts a dangling symlink as existing, so moveAside will not pick a name that is
// taken by one.
bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Damage in the file itself, as opposed to not being able to get at it.
bool isUnreadableCode(int rc) {
    // Extended SQLite codes carry the primary code in their low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Converting an out-of-range float to int is undefined, so the ends are clamped first. INT_MAX has
// no exact float, hence the comparison with 2147483648. Fractions are cut toward zero: 2.9 gives 2
// and -2.9 gives -2.
int floatToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// Runs a statement returning at most one row; `text`/`number` get its first
// column. Returns the SQLite code of the failure, or SQLITE_OK.
int queryOne(sqlite3* db, const char* sql, std::string* text, sqlite3_int64* number) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    // No row at all is also success and leaves the outputs as they were, so callers set them
    // beforehand. The text is copied before finalize, which frees SQLite's own buffer.
    if (rc == SQLITE_ROW) {
        if (text) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    // The path is fixed at the first call; a writable folder set afterwards takes effect once
    // destroyInstance has run.
    if (!gStore) gStore = open(FileUtils::getInstance()->getWritablePath() + kFileName);
    return gStore.get();
}

void KeyValueStore::destroyInstance() { gStore.reset(); }

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    // Must come before closeDatabase, which discards the list of unsaved keys.
    flush();
    closeDatabase();
}

// Never returns null: on failure the caller gets an empty store that still works in memory.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    std::string why;
    OpenResult result = store->openDatabase(&why);
    if (result == OpenResult::Unreadable) {
        // The connection is closed before the file is renamed, and values are dropped because a
        // failed load may have filled in some of them.
        store->closeDatabase();
        store->values_.clear();
        if (store->moveAside(why)) {
            // Tried just once more; if the new file fails as well, the code below falls back to
            // memory.
            result = store->openDatabase(&why);
        } else {
            return store;  // logged; memory only
        }
    }
    if (result != OpenResult::Ok) {
        // With db_ null, setters stop noting keys and flush returns at once.
        store->closeDatabase();
        store->values_.clear();
        STAGE_LOG_WARN(kTag, "cannot open store %s (%s); saved values will not persist", path.c_str(), why.c_str());
    }
    return store;
}

KeyValueStore::OpenResult KeyValueStore::openDatabase(std::string* why) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // SQLite takes a file too short for a header as a new database and would
    // write over it; anything non-empty must start like a database.
    if (std::FILE* f = std::fopen(path_.c_str(), "rb")) {
        char header[16] = {};
        size_t n = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        // The literal's 15 characters and its terminating zero make up the 16 bytes compared. An
        // empty file passes and is treated as new.
        if (n > 0 && (n < sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0)) {
            *why = "not a database";
            return OpenResult::Unreadable;
        }
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Sorts failures by what may happen to the file: damage leads to it being moved aside, while a
    // lock or a permission problem leaves it where it is.
    auto fail = [&](int code, const char* what) {
        *why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return isUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::CannotOpen;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    // Waits up to two seconds for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 2000);

    // Only read until the file is known to be ours: one moved aside must be
    // left exactly as it was found.
    std::string check;
    // Yields the single row "ok" for a sound file, otherwise a description of the problem.
    if ((rc = queryOne(db_, "PRAGMA quick_check", &check, nullptr)) != SQLITE_OK) return fail(rc, "check");
    if (check != "ok") {
        *why = "damaged: " + check;
        return OpenResult::Unreadable;
    }

    sqlite3_int64 appId = 0, version = 0, tables = 0;
    if ((rc = queryOne(db_, "PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
        (rc = queryOne(db_, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
        (rc = queryOne(db_, "SELECT count(*) FROM sqlite_master", nullptr, &tables)) != SQLITE_OK) {
        return fail(rc, "schema");
    }
    // Both conditions are needed: a database with tables but no application id belongs to
    // something else and must not be given our schema.
    const bool fresh = appId == 0 && tables == 0;
    if (!fresh && appId != kApplicationId) {
        *why = "not a store file";
        return OpenResult::Unreadable;
    }
    // SQLite may open a write-protected file read-only without an error. Noticing it here avoids
    // failing at the first flush, and the file is left in place.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *why = "file is read-only";
        return OpenResult::CannotOpen;
    }
    std::string mode;
    // The first step that may write to the file, so it follows the checks above. The journal mode
    // cannot be switched to WAL inside a transaction, so it also precedes BEGIN.
    if ((rc = queryOne(db_, "PRAGMA journal_mode=WAL", &mode, nullptr)) != SQLITE_OK) return fail(rc, "journal");
    // In WAL mode, FULL syncs the log at every commit, so a completed flush is meant to survive a
    // power cut.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc, "synchronous");
    }

    if (fresh) {
        // New file: lay out the schema in one commit.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";"
            "PRAGMA user_version=" +
            std::to_string(kFormatVersion) +
            ";"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
            " value NOT NULL) WITHOUT ROWID;"
            "COMMIT;";
        // Both ids are stored in the database header and take part in the transaction. An
        // interrupted creation therefore leaves neither ids nor tables, and the next open sees a
        // fresh file again.
        if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            // The message is fetched before ROLLBACK runs, as that call would replace it.
            OpenResult r = fail(rc, "create");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    } else if (version != kFormatVersion) {
        *why = "unknown store format " + std::to_string(version);
        // Reported as unreadable so that the file is kept under another name instead of being
        // changed in a format this code does not know.
        return OpenResult::Unreadable;
    } else {
        sqlite3_int64 columns = 0;
        // A missing table gives no rows and so a count of 0. Additional columns do not matter.
        rc = queryOne(db_, "SELECT count(*) FROM pragma_table_info('kv') WHERE name IN ('key','type','value')", nullptr,
                      &columns);
        if (rc != SQLITE_OK) return fail(rc, "schema");
        if (columns != 3) {
            *why = "missing table kv(key, type, value)";
            return OpenResult::Unreadable;
        }
    }

    // Prepared once and reused by every flush; closeDatabase finalizes them.
    if ((rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                                 nullptr)) != SQLITE_OK) {
        return fail(rc, "prepare");
    }
    return loadValues(why);
}

// Fills values_ from the table. A row of an unexpected shape is counted and skipped rather than
// failing the load, and it stays in the file because loading writes nothing.
KeyValueStore::OpenResult KeyValueStore::loadValues(std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Set back to OK so that the continue statements below pass the loop's test; SQLITE_DONE
        // or an error ends the loop.
        rc = SQLITE_OK;
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
            ++skipped;
            continue;
        }
        // Taking the length from SQLite keeps keys that contain zero bytes whole.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
        // Read before the value is fetched, because the reported type is undefined once SQLite has
        // converted a column.
        int valueType = sqlite3_column_type(stmt, 2);
        Value v;
        if (type == static_cast<int>(Type::Integer) || type == static_cast<int>(Type::Bool)) {
            sqlite3_int64 n = sqlite3_column_int64(stmt, 2);
            // A number outside int, such as 3000000000, is skipped rather than cut down to a
            // different value.
            if (valueType != SQLITE_INTEGER || n < INT_MIN || n > INT_MAX || key.empty()) {
                ++skipped;
                continue;
            }
            v.type = static_cast<Type>(type);
            v.i = v.type == Type::Bool ? (n != 0) : static_cast<int>(n);
        } else if (type == static_cast<int>(Type::Float) &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) && !key.empty()) {
            v.type = Type::Float;
            // A stored integer is accepted too, so 2 loads as 2.0.
            v.f = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else {
            ++skipped;
            continue;
        }
        values_.insert_or_assign(std::move(key), v);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    // Fetched before finalize, while the error of the failed step is still the latest one.
    if (rc != SQLITE_OK) *why = std::string("read: ") + sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return isUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::CannotOpen;
    if (skipped > 0) {
        STAGE_LOG_WARN(kTag, "store %s: skipped %d unreadable entries", path_.c_str(), skipped);
    }
    return OpenResult::Ok;
}

// Statements go first, since sqlite3_close refuses to close a connection that still has any.
// Finalizing a null statement does nothing, so this also suits a store that was only partly
// opened. Unsaved keys are forgotten here.
void KeyValueStore::closeDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    dirty_.clear();
}

// Keeps the damaged file (and its journal) for whoever wants to look at it,
// under a name nothing will open by itself.
bool KeyValueStore::moveAside(const std::string& why) {
    const std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // Two moves within the same second get ".1", ".2" and so on. The "-wal" name is tested as
    // well, so an earlier journal is not overwritten.
    for (int n = 1; pathExists(target) || pathExists(target + "-wal"); ++n) target = base + "." + std::to_string(n);

    // The main file goes first: if it cannot be moved, its journals stay beside it untouched.
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        STAGE_LOG_WARN(kTag,
                       "store %s is unreadable (%s) and cannot be moved aside (%s); saved values will not persist",
                       path_.c_str(), why.c_str(), std::strerror(errno));
        return false;
    }
    // A journal left next to the new file would be replayed into it.
    for (const char* suffix : {"-wal", "-journal"}) {
        // Adding the suffix to the new name keeps the journal where SQLite looks for it when the
        // moved file is opened.
        std::string from = path_ + suffix;
        if (pathExists(from) && ::rename(from.c_str(), (target + suffix).c_str()) != 0) ::unlink(from.c_str());
    }
    ::unlink((path_ + "-shm").c_str());  // only an index into the WAL
    STAGE_LOG_WARN(kTag, "store %s is unreadable (%s); moved it to %s and starting empty", path_.c_str(), why.c_str(),
                   target.c_str());
    return true;
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueStore::set(const std::string& key, const Value& value) {
    if (key.empty()) {
        STAGE_LOG_WARN(kTag, "ignoring a value set under an empty key");
        return;
    }
    auto it = values_.find(key);
    // Setting an equal value leaves the key unmarked and costs no disk write.
    if (it != values_.end() && it->second == value) return;
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    // Without a database nothing would ever empty this list.
    if (db_) dirty_.insert(key);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    // Integers and booleans share the field i, so a stored true reads as 1, while a stored 2.9
    // reads as 2.
    return v->type == Type::Float ? floatToInt(v->f) : v->i;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    return v->type == Type::Float ? v->f : static_cast<float>(v->i);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    return v->type == Type::Float ? v->f != 0.0f : v->i != 0;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Value v;
    v.type = Type::Integer;
    v.i = value;
    set(key, v);
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    // SQLite binds NaN as NULL, which the table's NOT NULL rule rejects; one such value would make
    // the whole flush fail each time.
    if (std::isnan(value)) {
        STAGE_LOG_WARN(kTag, "ignoring NaN set for key '%s'", key.c_str());
        return;
    }
    Value v;
    v.type = Type::Float;
    v.f = value;
    set(key, v);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    Value v;
    v.type = Type::Bool;
    v.i = value ? 1 : 0;
    set(key, v);
}

bool KeyValueStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

void KeyValueStore::removeKey(const std::string& key) {
    // Marking the key is enough: flush finds no value for it and deletes its row.
    if (values_.erase(key) > 0 && db_) dirty_.insert(key);
}

void KeyValueStore::flush() {
    if (!db_ || dirty_.empty()) return;

    // Takes the write lock up front, so a busy database fails here, before any row is changed.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        sqlite3_stmt* stmt;
        // The list holds keys without values, so the state at flush time decides: three sets of
        // one key cost one write, and a set followed by a removal costs one delete.
        if (const Value* v = find(key)) {
            stmt = upsert_;
            // SQLITE_STATIC means SQLite does not copy the bytes. The key stays in dirty_ through
            // the step, and the binding is cleared before the loop moves on.
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(stmt, 2, static_cast<int>(v->type));
            if (v->type == Type::Float) {
                sqlite3_bind_double(stmt, 3, static_cast<double>(v->f));
            } else {
                sqlite3_bind_int(stmt, 3, v->i);
            }
        } else {
            stmt = erase_;
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // A statement must be reset before it can be bound and run for the next key.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Logs once for a run of failures; a successful flush arms the message again.
        if (!flushFailing_) {
            STAGE_LOG_ERROR(kTag, "cannot save store %s: %s; will retry", path_.c_str(), sqlite3_errmsg(db_));
        }
        flushFailing_ = true;
        // A failed BEGIN opens no transaction and some errors roll back by themselves, so ROLLBACK
        // runs only if one is still open. dirty_ is kept, so the next flush tries all the keys
        // again.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    flushFailing_ = false;
    dirty_.clear();
}

}  // namespace stage
