#pragma once
// Finding and reading the game's files, and the folder it may write to.
//
// Resource names are looked up through an ordered list of search paths
// (directories). A relative search path is relative to the resource root,
// which is the process's current directory unless the host sets one
// (`setDefaultResourceRoot`, the desktop host's --res DIR). The empty search
// path "" stands for the resource root itself; the list starts as {""}, so
// when the game puts "res" first it gets {"res", ""}.
//
// Found paths are cached; the cache is dropped whenever the search paths or
// the resource root change, and a cached path that has since disappeared is
// looked up again. Files that appear later in an earlier search path than a
// cached one are not noticed until `purgeCachedEntries()`.
//
// The writable folder holds saved data. It always ends with '/', and exists
// once returned (created on demand). Default: "$XDG_DATA_HOME/pizzeria/", or
// "$HOME/.local/share/pizzeria/" when XDG_DATA_HOME is unset or relative.
//
// Game thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance and all its settings (tests).
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Far above the largest resource the game ships (well under 1 MiB).
    static constexpr size_t kMaxReadBytes = size_t{64} << 20;

    // --- search paths -------------------------------------------------------
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(std::vector<std::string> paths);
    // Adds at the end, or first when `front`. A path already in the list is
    // moved there rather than added twice.
    void addSearchPath(const std::string& path, bool front = false);

    // Directory relative search paths start from; empty means the current
    // directory.
    void setDefaultResourceRoot(const std::string& dir);
    const std::string& getDefaultResourceRoot() const { return resourceRoot_; }

    // --- lookup and reading -------------------------------------------------
    // An absolute name is returned as is when it exists. A relative one is
    // tried under each search path in order; the first existing file wins and
    // is returned as an absolute path. Empty when not found.
    std::string fullPathForFilename(const std::string& file) const;
    bool isFileExist(const std::string& file) const;
    static bool isAbsolutePath(const std::string& path);
    void purgeCachedEntries();

    // Whole file contents, through the search paths. Empty (and one warning
    // line) when the file is missing, unreadable, not a regular file (a FIFO,
    // a device) or larger than kMaxReadBytes.
    std::string getStringFromFile(const std::string& file) const;
    std::vector<uint8_t> getDataFromFile(const std::string& file) const;

    // --- writing ------------------------------------------------------------
    std::string getWritablePath() const;
    // Host setting; creates the folder. Empty goes back to the default.
    void setWritablePath(std::string path);

    // Creates `path` and its missing parents. True when it exists as a folder
    // afterwards.
    bool createDirectory(const std::string& path);
    bool isDirectoryExist(const std::string& path) const;
    // Replaces the file at `fullPath` atomically: readers (and a crash at any
    // instant) see either the old contents or the new, never a mix. The folder
    // must exist. Only a missing path or a regular file is written; anything
    // else at the path (a symlink, FIFO, device, folder) is refused. False and
    // one error line on failure, the old file untouched.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    // True when `fullPath` names nothing yet or a regular file (not followed
    // through a symlink); otherwise false with the reason in `why`.
    static bool isWritableTarget(const std::string& fullPath, std::string* why = nullptr);

private:
    FileUtils() = default;
    std::string resolveSearchPath(const std::string& searchPath) const;
    bool readWhole(const std::string& file, std::string* text, std::vector<uint8_t>* data) const;
    bool writeAtomically(const void* bytes, size_t size, const std::string& fullPath);

    std::vector<std::string> searchPaths_{""};
    std::string resourceRoot_;
    std::string writablePath_;  // empty: use the default
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace stage
