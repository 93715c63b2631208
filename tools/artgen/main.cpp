// artgen: writes the pictures the game names and lacks (docs/art.md).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "artgen/ArtGen.h"
#include "stage/base/Log.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: artgen --res DIR [--src DIR]... [--no-src] [--dry-run] [--force PATTERN]... [--quiet] [--check]\n"
                 "  --res DIR        the resource folder (pictures are written under it)\n"
                 "  --src DIR        also look for picture paths in the sources under DIR\n"
                 "                   (default: the Classes folder next to the resource folder)\n"
                 "  --no-src         look at the resource folder only\n"
                 "  --dry-run        list what would be written, write nothing\n"
                 "  --force PATTERN  redraw named files matching the glob (\"*\" crosses folders)\n"
                 "  --quiet          print the summary and problems only\n"
                 "  --check          paint everything named, write nothing, and list the pictures\n"
                 "                   no painter knows (drawn as a box with their name); status 1 if any\n");
}

}  // namespace

int main(int argc, char** argv) {
    artgen::Options opt;
    bool noSrc = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps past the option name to its value, so it may run only after the name has matched;
        // the && in the tests below sees to that. With "--res" as the last argument it returns
        // false, the chain falls through to the final else, and the program ends with status 2.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--res" && value(v)) {
            opt.resDir = v;
        } else if (a == "--src" && value(v)) {
            // --src and --force add to a list and may be repeated, whereas a second --res replaces
            // the first.
            opt.sourceDirs.push_back(v);
        } else if (a == "--force" && value(v)) {
            opt.force.push_back(v);
        } else if (a == "--no-src") {
            noSrc = true;
        } else if (a == "--dry-run") {
            opt.dryRun = true;
        } else if (a == "--check") {
            opt.check = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "artgen: unknown or incomplete argument '%s'\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (opt.resDir.empty()) {
        usage();
        return 2;
    }
    // Decided after the loop so that option order does not matter: --no-src drops directories
    // given before or after it, and the default applies only if no --src was given.
    if (noSrc) {
        opt.sourceDirs.clear();
    } else if (opt.sourceDirs.empty()) {
        std::error_code ec;
        // A relative folder must be made absolute first, since a bare "Resources" has no parent.
        // For example "/game/Resources" leads to "/game/Classes".
        const std::filesystem::path classes =
            std::filesystem::absolute(opt.resDir, ec).lexically_normal().parent_path() / "Classes";
        // A missing default folder is not an error; the list then stays empty.
        if (std::filesystem::is_directory(classes, ec)) opt.sourceDirs.push_back(classes.string());
    }
    // The engine's own log lines (fonts) are not needed here.
    stage::setLogLevel(stage::LogLevel::Warning);

    artgen::Result result;
    const bool ok = artgen::run(opt, result);
    if (opt.check) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        for (const std::string& line : result.lines)
            if (line.rfind("problem:", 0) == 0) std::printf("%s\n", line.c_str());
        for (const std::string& path : result.labelledBoxes) std::printf("labelled box: %s\n", path.c_str());
        // In this mode result.written supplies the total of named pictures for the summary.
        std::printf("artgen: %zu of %d named pictures are labelled boxes\n", result.labelledBoxes.size(),
                    result.written);
        // The && binds before the ?:, so status 0 needs both a successful run and an empty box
        // list.
        return ok && result.labelledBoxes.empty() ? 0 : 1;
    }
    for (const std::string& line : result.lines) {
        const bool important = line.rfind("problem:", 0) == 0;
        // Problem lines get through --quiet; the summary below is printed either way.
        if (!quiet || important) std::printf("%s\n", line.c_str());
    }
    std::printf("artgen: %d %s, %d present, %d skipped, %d failed, %.1f kB\n", result.written,
                opt.dryRun ? "to write" : "written", result.present, result.skipped, result.failed,
                static_cast<double>(result.bytes) / 1024.0);
    // Status 1 means the run or a picture failed, while 2 is kept for bad arguments.
    return ok && result.failed == 0 ? 0 : 1;
}
