#pragma once
// Which sound files the game names: the sound table's rows and ".ogg" paths
// written in the sources (the mini-games keep their table in code).
#include <string>
#include <vector>

namespace soundgen {

struct SoundWant {
    std::string path;  // relative to the resource folder
    std::string name;  // readable name from the table, may be empty
    bool music = false;
    bool loop = false;
};

// Reads "config/Sound.json" under resDir and scans every source file under each
// of sourceDirs. Problems (unreadable table, unsafe paths) go to `notes`.
std::vector<SoundWant> collect(const std::string& resDir, const std::vector<std::string>& sourceDirs,
                               std::vector<std::string>& notes);

// A path the generator may write: relative, inside the resource folder, ".ogg".
bool safePath(const std::string& path);

}  // namespace soundgen
