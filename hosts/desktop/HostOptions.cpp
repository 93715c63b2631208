/*
 * Turns the command line into a ParseResult in one pass from left to right. Each option takes its
 * value from the following argument, checks it and stores it in the options. The first bad
 * argument ends the pass with ok false and a one-line error, so options before it are already
 * filled in and later ones are not looked at. Folders and the script file are checked on disk
 * during the pass.
 */
#include "HostOptions.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

namespace desktop {
namespace {

// The whole string must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves p short of end and fails. Leading spaces and a plus sign fail, as do values too
// large for T and a minus sign when T is unsigned.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

constexpr double kMaxEpoch = INT_MAX;

// The error_code overload makes a missing or unreadable path come back as false, where the other
// overload would throw.
bool isDir(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

const char* helpText() {
    return "Pizzeria: run a small pizza restaurant.\n"
           "\n"
           "usage: pizzeria [options]\n"
           "\n"
           "  --headless         run without a window, on the virtual clock (default: a window)\n"
           "  --frames N         stop after N frames of 1/60 s (default: until the game quits;\n"
           "                     600 when headless without a script)\n"
           "  --script FILE      play the game from a driver script, headless (docs/script.md)\n"
           "  --data DIR         folder for saved progress and photos, created if missing\n"
           "                     (default: $XDG_DATA_HOME/pizzeria, else ~/.local/share/pizzeria)\n"
           "  --res DIR          resource folder (default: the res folder next to the sources)\n"
           "  --seed N           seed of the game's random numbers (default: the current time)\n"
           "  --epoch T          pin the wall clock to T seconds since 1970 (default: the real\n"
           "                     clock; headless runs pin it at start)\n"
           "  --size WxH         window or frame size in pixels, 16 to 8192 (default: 1136x640\n"
           "                     for the window, 960x640 headless)\n"
           "  --screenshot FILE  write the last frame as a PNG picture (default: none)\n"
           "  --help             print this text\n"
           "\n"
           "In the window the mouse is the finger; Escape or Backspace is the back key.\n";
}

ParseResult parseHostOptions(const std::vector<std::string>& args) {
    ParseResult r;
    HostOptions& o = r.options;
    auto fail = [&](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--data
        // --headless" names a folder "--headless". The reference a still points at the option
        // itself afterwards.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets the flag and goes on, so a bad option after --help still ends with ok
            // false.
            r.help = true;
        } else if (a == "--frames") {
            // 0 is a valid count, and a negative one is refused, which keeps -1 free to mean that
            // no count was given.
            if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a count >= 0");
        } else if (a == "--data") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data needs a folder");
            // A save folder is made when missing, as the default one is.
            std::error_code ec;
            // ec is not read because the isDir check below decides. The folder is made right here,
            // even if a later argument then fails.
            std::filesystem::create_directories(o.dataDir, ec);
            if (!isDir(o.dataDir)) return fail("--data: cannot make the folder " + o.dataDir);
        } else if (a == "--res") {
            if (!value(o.resDir) || o.resDir.empty()) return fail("--res needs a folder");
            if (!isDir(o.resDir)) return fail("--res: no such folder: " + o.resDir);
        } else if (a == "--seed") {
            unsigned s = 0;
            if (!value(v) || !parseNumber(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--epoch") {
            // The game keeps times as whole seconds in an int: nan, inf and
            // anything past 2038-01-19 would convert out of range.
            double t = 0;
            // from_chars reads "nan" and "inf" as numbers, and nan passes both range comparisons,
            // so isfinite has to be tested as well.
            if (!value(v) || !parseNumber(v, t) || !std::isfinite(t) || t < 0 || t > kMaxEpoch)
                return fail("--epoch needs seconds since 1970, 0 to 2147483647");
            o.epoch = t;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(o.script, ec)) return fail("--script: no such file: " + o.script);
        } else if (a == "--size") {
            auto x = v.npos;
            // Splits at the first x: "1136x640" gives x = 4, width 1136 and height 640.
            // "100x200x3" fails because "200x3" is not a whole number.
            if (!value(v) || (x = v.find('x')) == v.npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size needs WIDTHxHEIGHT, for example 1136x640");
            o.sizeGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
        } else {
            return fail("unknown option: " + a);
        }
    }
    r.ok = true;
    return r;
}

}  // namespace desktop
