#pragma once
// The picture generator: finds every picture the resource folder (and the
// game's sources) name that does not exist, and draws one.
//
//   artgen --res res [--src Classes] [--dry-run] [--force PATTERN]...
//
// Existing files are never overwritten unless a --force pattern (a shell
// glob on the path relative to the resource folder, "*" crossing folders)
// matches them. The same input always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Options {
    std::string resDir;
    std::vector<std::string> sourceDirs;  // scanned for picture paths in string literals
    bool dryRun = false;
    std::vector<std::string> force;
    // Paint every named picture, present ones too, write nothing, and list
    // the ones that fall to the labelled box (Result::labelledBoxes).
    bool check = false;
};

struct Result {
    int written = 0;  // pictures, sheet pictures and descriptions (would be) written
    int present = 0;  // named files that exist and were left alone
    int skipped = 0;  // named things that could not be made (with a line each)
    int failed = 0;   // writes that failed
    uintmax_t bytes = 0;
    std::vector<std::string> lines;  // one per file written, skip, note and problem
    // Pictures (or a sheet's frame, an atlas page's region) drawn as a box with
    // their name on it because no painter knows them: "PATH" or "PATH (frame NAME)".
    std::vector<std::string> labelledBoxes;
};

// False when the resource folder is not a folder (nothing is done).
bool run(const Options& options, Result& result);

// True when a --force pattern matches the resource-relative path.
bool forced(const Options& options, const std::string& path);

}  // namespace artgen
