// soundgen: writes the sound files the game names and lacks (docs/sound.md).
#include <fnmatch.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "soundgen/Catalog.h"
#include "soundgen/Ogg.h"
#include "soundgen/Synth.h"

namespace fs = std::filesystem;

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: soundgen --res DIR [--src DIR]... [--no-src] [--dry-run] [--force PATTERN]... [--quiet]\n"
                 "  --res DIR        the resource folder (sounds are written under it)\n"
                 "  --src DIR        also look for \".ogg\" paths in the sources under DIR\n"
                 "                   (default: the Classes folder next to the resource folder)\n"
                 "  --no-src         read the sound table only\n"
                 "  --dry-run        list what would be written, write nothing\n"
                 "  --force PATTERN  rewrite named files matching the glob (\"*\" crosses folders)\n"
                 "  --quiet          print the summary and problems only\n");
}

// Writes through a temporary file so a stopped run leaves no half file.
bool writeFile(const fs::path& target, const std::string& bytes) {
    // The error code is not checked here because a folder that could not be made shows up just
    // below, when the temporary file fails to open and the write returns false.
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Sits beside the target, so the rename stays within one folder and replaces an existing file
    // in a single step.
    const fs::path tmp = target.string() + ".tmp";
    {
        // The inner scope closes the stream, flushing its buffered bytes, before the rename gives
        // the file its final name.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    fs::rename(tmp, target, ec);
    return !ec;
}

}  // namespace

// Returns 0 on success or help, 1 if some sound failed, and 2 for bad arguments or a missing
// resource folder.
int main(int argc, char** argv) {
    std::string res;
    std::vector<std::string> src, force;
    bool noSrc = false, dryRun = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A value option given last on the line has nothing to consume, so it falls through to the
        // error branch.
        const bool hasValue = i + 1 < argc;
        if (a == "--res" && hasValue) {
            res = argv[++i];
        } else if (a == "--src" && hasValue) {
            src.push_back(argv[++i]);
        } else if (a == "--force" && hasValue) {
            force.push_back(argv[++i]);
        } else if (a == "--no-src") {
            noSrc = true;
        } else if (a == "--dry-run") {
            dryRun = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "soundgen: unknown or incomplete argument '%s'\n", a.c_str());
            usage();
            return 2;
        }
    }
    std::error_code ec;
    if (res.empty() || !fs::is_directory(res, ec)) {
        usage();
        return 2;
    }
    // Applied after parsing, so --no-src overrides every --src wherever it stood on the command
    // line.
    if (noSrc) {
        src.clear();
    } else if (src.empty()) {
        // Made absolute first because a bare relative name has no parent: "Resources" run from
        // /game gives /game/Classes.
        const fs::path classes = fs::absolute(res, ec).lexically_normal().parent_path() / "Classes";
        if (fs::is_directory(classes, ec)) src.push_back(classes.string());
    }

    std::vector<std::string> notes;
    const std::vector<soundgen::SoundWant> wants = soundgen::collect(res, src, notes);
    int written = 0, present = 0, failed = 0;
    size_t bytesTotal = 0;
    // Notes are printed even with --quiet.
    for (const std::string& n : notes) std::printf("%s\n", n.c_str());
    for (const soundgen::SoundWant& w : wants) {
        const fs::path target = fs::path(res) / w.path;
        bool forced = false;
        for (const std::string& p : force) forced = forced || fnmatch(p.c_str(), w.path.c_str(), 0) == 0;
        if (fs::exists(target, ec) && !forced) {
            ++present;
            continue;
        }
        const soundgen::Plan plan = soundgen::choose(w.path, w.name, w.music, w.loop);
        std::string bytes;
        // A dry run still renders and encodes, so its sizes are real and encoding failures count;
        // only the disk write is skipped. One failure does not stop the remaining sounds.
        if (!soundgen::encodeOgg(soundgen::render(plan), soundgen::hash(w.path), bytes) ||
            (!dryRun && !writeFile(target, bytes))) {
            std::printf("problem: cannot write %s\n", w.path.c_str());
            ++failed;
            continue;
        }
        ++written;
        bytesTotal += bytes.size();
        if (!quiet) std::printf("wrote %s (%zu bytes)%s\n", w.path.c_str(), bytes.size(), dryRun ? " [dry run]" : "");
    }
    std::printf("soundgen: %d %s, %d present, %d failed, %.1f kB\n", written, dryRun ? "to write" : "written", present,
                failed, static_cast<double>(bytesTotal) / 1024.0);
    return failed == 0 ? 0 : 1;
}
