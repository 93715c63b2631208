#pragma once
// Command line of the desktop host.
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct HostOptions {
    bool headless = false;
    int frames = -1;      // -1: run until the game quits (window) or the script ends
    std::string dataDir;  // writable folder (saved values, pictures)
    std::string resDir;   // resource folder; default: the "res" folder next to the sources
    std::optional<unsigned> seed;
    std::optional<double> epoch;
    std::string script;  // driver script (headless)
    int width = 960, height = 640;
    bool sizeGiven = false;  // --size was on the command line (the window defaults to 1136x640)
    std::string screenshot;  // --screenshot FILE: the last frame as PNG
};

struct ParseResult {
    bool ok = false;
    bool help = false;
    std::string error;  // one line, for the usage error
    HostOptions options;
};

ParseResult parseHostOptions(const std::vector<std::string>& args);
// The --help text: every option with its default.
const char* helpText();

}  // namespace desktop
