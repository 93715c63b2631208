// Every sound the game can play has a file in res/ that decodes: the sound
// table's rows and the ".ogg" paths written in the sources.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Entity/SoundList.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource(PIZZERIA_SOURCE_DIR);

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Decodes the whole file; returns the number of samples, or -1 when it is not Ogg Vorbis.
long long decodedSamples(const fs::path& p) {
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return -1;
    long long total = 0;
    char buffer[4096];
    int section = 0;
    for (;;) {
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n < 0) {
            total = -1;
            break;
        }
        if (n == 0) break;
        total += n / 2;
    }
    ov_clear(&vf);
    return total;
}

std::set<std::string> namedSounds() {
    std::set<std::string> paths;
    rapidjson::Document doc;
    const std::string json = readAll(kSource / "res/config/Sound.json");
    doc.Parse(json.c_str());
    SoundList table(&doc);
    for (Sound* s : table.getAllSounds()) {
        const std::string f = s->soundFile();
        if (!f.empty()) paths.insert(f);
    }
    static const std::regex literal("\"([A-Za-z0-9_./-]+\\.ogg)\"");
    for (const auto& e : fs::recursive_directory_iterator(kSource / "Classes")) {
        if (!e.is_regular_file()) continue;
        const std::string src = readAll(e.path());
        for (auto m = std::sregex_iterator(src.begin(), src.end(), literal); m != std::sregex_iterator(); ++m)
            paths.insert((*m)[1].str());
    }
    return paths;
}

}  // namespace

TEST(SoundFiles, EveryNamedSoundHasAFileThatDecodes) {
    const std::set<std::string> paths = namedSounds();
    ASSERT_GT(paths.size(), 50u);  // the table was read
    for (const std::string& p : paths) {
        const fs::path file = kSource / "res" / p;
        ASSERT_TRUE(fs::is_regular_file(file)) << p << " is missing (run tools' soundgen --res res)";
        EXPECT_GT(decodedSamples(file), 1000) << p << " does not decode as Ogg Vorbis";
    }
}
