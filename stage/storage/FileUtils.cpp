/*
 * Resolves resource names to absolute paths, reads whole files within a size limit and replaces
 * files atomically. A read goes from the public getters to readWhole, which asks
 * fullPathForFilename for relative names; that function joins each search path to the resource
 * root and remembers hits in fullPathCache_. Changing the search paths or the root clears that
 * cache, since a remembered hit may no longer be the first match. Writes go through
 * writeAtomically, and the writable folder is created when it is set or asked for.
 */
#include "stage/storage/FileUtils.h"

#include "stage/base/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace stage {
namespace {

constexpr const char* kTag = "FileUtils";

std::unique_ptr<FileUtils> gInstance;

// Follows symlinks and rejects only folders, so a FIFO or device passes here; readWhole turns
// those away once it has the file open.
bool isRegularish(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // The fallback keeps the result absolute even when the current directory has been deleted or
    // cannot be read.
    return ec ? std::string("/") : cwd.string();
}

// "dir" + "name" without doubling the slash.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// The size test keeps "/" itself from being stripped to an empty string.
std::string stripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// One spelling per search path, so moving an existing one finds it: "res/",
// "./res" and "res" are the same; "." and "" both mean the resource root.
std::string normalizeSearchPath(const std::string& path) {
    // Works on the text alone, without touching the disk: "./res/" becomes "res/" here and "res"
    // below, and "a/../res" also ends as "res".
    std::string n = fs::path(path).lexically_normal().string();
    if (n == ".") return {};
    return stripTrailingSlashes(std::move(n));
}

std::string makeAbsolute(const std::string& path) {
    return FileUtils::isAbsolutePath(path) ? path : joinPath(currentDirectory(), path);
}

bool makeDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder's presence decides the result, not the error code, so a folder that already
    // existed or was made by another process meanwhile counts as success. The code only supplies
    // the message.
    if (isDir(path)) return true;
    if (error) *error = ec ? ec.message() : std::string("not a directory");
    return false;
}

std::string defaultDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;  // a relative value is to be ignored
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return joinPath(home, ".local/share");
    // The user database is the last source before /tmp. The strings in pw live in buffer, so the
    // path is copied out by joinPath before this function returns.
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return joinPath(found->pw_dir, ".local/share");
    }
    std::string fallback = "/tmp/pizzeria-" + std::to_string(::getuid());
    STAGE_LOG_WARN(kTag, "no HOME or XDG_DATA_HOME; saving under %s", fallback.c_str());
    return fallback;
}

// write may accept fewer bytes than asked, so the loop advances past what was taken and goes on. A
// call interrupted by a signal is repeated. On false, errno still belongs to the failed write, and
// writeAtomically reports it.
bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!gInstance) gInstance.reset(new FileUtils());
    return gInstance.get();
}

void FileUtils::destroyInstance() { gInstance.reset(); }

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (const std::string& p : paths) {
        std::string n = normalizeSearchPath(p);
        bool seen = false;
        // The first spelling of a duplicate keeps its place: {"res/", "./res", "dlc"} becomes
        // {"res", "dlc"}.
        for (const std::string& q : searchPaths_) seen = seen || q == n;
        if (!seen) searchPaths_.push_back(std::move(n));
    }
    fullPathCache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string n = normalizeSearchPath(path);
    // The list holds normalized paths, so the new one must be normalized before this erase can
    // find an earlier entry.
    std::erase(searchPaths_, n);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(n));
    } else {
        searchPaths_.push_back(std::move(n));
    }
    fullPathCache_.clear();
}

void FileUtils::setDefaultResourceRoot(const std::string& dir) {
    resourceRoot_ = dir.empty() ? std::string() : stripTrailingSlashes(dir);
    // A missing folder is only warned about; the root is kept, so lookups work if the folder is
    // created later.
    if (!resourceRoot_.empty() && !isDir(makeAbsolute(resourceRoot_))) {
        STAGE_LOG_WARN(kTag, "resource root %s is not a folder", resourceRoot_.c_str());
    }
    fullPathCache_.clear();
}

// The root is worked out on each call, so without a resource root a relative search path follows
// the current directory of that moment. With the root "/game", "res" gives "/game/res" and ""
// gives "/game".
std::string FileUtils::resolveSearchPath(const std::string& searchPath) const {
    if (isAbsolutePath(searchPath)) return searchPath;
    std::string root = resourceRoot_.empty() ? currentDirectory() : makeAbsolute(resourceRoot_);
    return searchPath.empty() ? root : joinPath(root, searchPath);
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) return {};
    // Absolute names skip both the search paths and the cache.
    if (isAbsolutePath(file)) return isRegularish(file) ? file : std::string();

    // A hit costs one stat call instead of up to one for each search path.
    if (auto it = fullPathCache_.find(file); it != fullPathCache_.end()) {
        if (isRegularish(it->second)) return it->second;
        // The stale entry has to go, because emplace below would not overwrite an existing key.
        fullPathCache_.erase(it);  // gone since; look again
    }
    for (const std::string& sp : searchPaths_) {
        std::string candidate = joinPath(resolveSearchPath(sp), file);
        if (isRegularish(candidate)) {
            fullPathCache_.emplace(file, candidate);
            return candidate;
        }
    }
    // Misses are not cached, so a file created later is found by the next lookup.
    return {};
}

bool FileUtils::isFileExist(const std::string& file) const { return !fullPathForFilename(file).empty(); }

void FileUtils::purgeCachedEntries() { fullPathCache_.clear(); }

// Callers pass one of text and data and leave the other null. Nothing is stored in either unless
// the whole read succeeds.
bool FileUtils::readWhole(const std::string& file, std::string* text, std::vector<uint8_t>* data) const {
    auto notFound = [&file] {
        STAGE_LOG_WARN(kTag, "file not found: %s", file.c_str());
        return false;
    };
    // A full path is opened at once, without a lookup first (one system call
    // fewer per read); what is missing or a folder is "not found" all the same.
    const bool direct = isAbsolutePath(file);
    std::string path = direct ? file : fullPathForFilename(file);
    if (path.empty()) return notFound();
    // Non-blocking open so a FIFO at the path cannot stall us; only regular
    // files are read, and none larger than the limit.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the stat inside isRegularish can change errno before the message is
        // built.
        const int error = errno;
        if (direct && !isRegularish(path)) return notFound();
        STAGE_LOG_WARN(kTag, "cannot read %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    // Checks the open descriptor rather than the path, so the file examined is the very one that
    // gets read even if the path is replaced in between.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Opening a folder for reading succeeds, so an absolute path to a folder is recognised
        // here and not at the failed open above.
        if (direct && S_ISDIR(st.st_mode)) return notFound();
        STAGE_LOG_WARN(kTag, "cannot read %s: not a regular file", path.c_str());
        return false;
    }
    if (st.st_size > static_cast<off_t>(kMaxReadBytes)) {
        ::close(fd);
        STAGE_LOG_WARN(kTag, "cannot read %s: %lld bytes is over the %zu byte limit", path.c_str(),
                       static_cast<long long>(st.st_size), kMaxReadBytes);
        return false;
    }
    // Straight into the string. The first read asks for one byte more than
    // the file's size: when it brings exactly the size, that is the whole
    // file and no read is spent on finding the end. Otherwise (the file grew,
    // or reports no size) read on to the end.
    std::string bytes;
    const size_t size = static_cast<size_t>(st.st_size);
    // A 100-byte file asks for 101 bytes; getting exactly 100 ends the loop after one read. A file
    // that reports size 0 asks for 1 byte and then continues in 64 KiB steps.
    size_t ask = size + 1;
    bool failed = false;
    for (;;) {
        const size_t have = bytes.size();
        bytes.resize(have + ask);
        const ssize_t n = ::read(fd, bytes.data() + have, ask);
        // Cuts the string back to what really arrived. A failed read returns -1 and adds nothing,
        // so an interrupted read is retried from the same position with the same request.
        bytes.resize(have + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        // The shortcut holds for the first read alone; after that, the end of the file is known by
        // a read that returns 0.
        if (have == 0 && size > 0 && static_cast<size_t>(n) == size) break;
        // Stops a file that keeps growing from filling memory; the size test after the loop then
        // rejects it.
        if (bytes.size() > kMaxReadBytes) break;  // grew while we read
        ask = 64 * 1024;
    }
    ::close(fd);
    if (failed) {
        STAGE_LOG_WARN(kTag, "cannot read %s: read error", path.c_str());
        return false;
    }
    if (bytes.size() > kMaxReadBytes) {
        STAGE_LOG_WARN(kTag, "cannot read %s: over the %zu byte limit", path.c_str(), kMaxReadBytes);
        return false;
    }
    if (text) *text = std::move(bytes);
    if (data) data->assign(bytes.begin(), bytes.end());
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& file) const {
    std::string text;
    if (!readWhole(file, &text, nullptr)) return {};
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& file) const {
    std::vector<uint8_t> data;
    if (!readWhole(file, nullptr, &data)) return {};
    return data;
}

// The default is worked out anew on each call, so a changed environment variable takes effect at
// once. With XDG_DATA_HOME set to "/d" the result is "/d/pizzeria/". If the folder cannot be
// created, the error is logged and the path is still returned, so a later write there reports its
// own failure.
std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? joinPath(defaultDataHome(), "pizzeria/") : writablePath_;
    std::string error;
    if (!makeDirectories(path, &error)) {
        STAGE_LOG_ERROR(kTag, "cannot create writable folder %s: %s", path.c_str(), error.c_str());
    }
    return path;
}

void FileUtils::setWritablePath(std::string path) {
    if (path.empty()) {
        writablePath_.clear();
        return;
    }
    // Made absolute now, so a later change of current directory does not move the save folder.
    path = makeAbsolute(path);
    if (path.back() != '/') path += '/';
    writablePath_ = path;
    std::string error;
    if (!makeDirectories(path, &error)) {
        STAGE_LOG_ERROR(kTag, "cannot create writable folder %s: %s", path.c_str(), error.c_str());
    }
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        STAGE_LOG_WARN(kTag, "createDirectory: empty path");
        return false;
    }
    std::string error;
    if (makeDirectories(path, &error)) return true;
    STAGE_LOG_WARN(kTag, "cannot create folder %s: %s", path.c_str(), error.c_str());
    return false;
}

bool FileUtils::isDirectoryExist(const std::string& path) const { return !path.empty() && isDir(path); }

bool FileUtils::isWritableTarget(const std::string& fullPath, std::string* why) {
    struct stat st {};
    // lstat examines a symlink itself instead of its target, which is what lets links be refused,
    // dangling ones included.
    if (::lstat(fullPath.c_str(), &st) != 0) {
        // Nothing at the path is fine. Other errors, such as a parent that may not be searched,
        // mean the target cannot be judged and count as a refusal.
        if (errno == ENOENT) return true;
        if (why) *why = std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    if (why) {
        *why = S_ISLNK(st.st_mode)    ? "it is a symbolic link"
               : S_ISDIR(st.st_mode)  ? "it is a folder"
               : S_ISFIFO(st.st_mode) ? "it is a FIFO"
                                      : "it is not a regular file";
    }
    return false;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeAtomically(data.data(), data.size(), fullPath);
}

// Write a sibling temp file, flush it to disk, then rename it over the target:
// rename is atomic, so the target is always either complete old or new data.
bool FileUtils::writeAtomically(const void* bytes, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        STAGE_LOG_ERROR(kTag, "cannot write '%s': not a file name", fullPath.c_str());
        return false;
    }
    // Only a missing path or a regular file is written: the rename would
    // otherwise replace a symlink, FIFO or device node with a plain file.
    std::string why;
    if (!isWritableTarget(fullPath, &why)) {
        STAGE_LOG_ERROR(kTag, "cannot write %s: %s", fullPath.c_str(), why.c_str());
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The process id and counter keep temp names apart between processes and between calls, for
    // example "save.json.tmp-4120-0". Being in the target's own folder keeps the rename within one
    // file system, which rename requires.
    std::string temp = fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    // O_EXCL makes the open fail if the temp name already exists, so a leftover file or a link
    // there is never written through.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        STAGE_LOG_ERROR(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete contents.
    bool ok = writeAll(fd, static_cast<const char*>(bytes), size) && ::fsync(fd) == 0;
    // Kept because the close and unlink that follow may overwrite errno before it is logged.
    int savedErrno = ok ? 0 : errno;
    // close can report a delayed write error, so it counts as a failure too, unless an earlier
    // error is already recorded.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        STAGE_LOG_ERROR(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable.
    std::string dir = fs::path(fullPath).parent_path().string();
    // A bare file name has an empty parent, which means the current directory. Failing to open or
    // flush the folder does not change the result, since the new contents are already in place.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace stage
