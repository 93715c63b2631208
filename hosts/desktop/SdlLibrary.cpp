#include "SdlLibrary.h"

#include <dlfcn.h>

namespace desktop {
namespace {

// Opens the library (kept for the life of the process: SDL must not be
// unloaded under its own threads) and reads each named function into its slot.
template <class Table, class Fill>
bool loadTable(const char* soname, Table& out, std::string& error, Fill fill) {
    void* lib = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + soname + " (" + (why ? why : "unknown reason") + ")";
        return false;
    }
    Table table;
    const char* missing = nullptr;
    fill(table, [&](const char* name) {
        void* f = ::dlsym(lib, name);
        if (!f && !missing) missing = name;
        return f;
    });
    if (missing) {
        error = std::string(soname) + " has no " + missing + " (too old a version?)";
        ::dlclose(lib);
        return false;
    }
    out = table;
    error.clear();
    return true;
}

#define DESKTOP_READ_FUNCTION(name) t.name = reinterpret_cast<decltype(t.name)>(read(#name));

// Loads once per process; the outcome is kept (the caller logs a failure).
template <class Table>
struct Loaded {
    Table table;
    std::string error;
    bool ok = false;
    explicit Loaded(const char* soname) { ok = loadFunctions(soname, table, error); }
};

const Loaded<SdlFunctions>& sdl() {
    static const Loaded<SdlFunctions> loaded(kSdlSoname);
    return loaded;
}

const Loaded<MixerFunctions>& mixer() {
    static const Loaded<MixerFunctions> loaded(kMixerSoname);
    return loaded;
}

}  // namespace

bool loadFunctions(const char* soname, SdlFunctions& out, std::string& error) {
    return loadTable(soname, out, error,
                     [](SdlFunctions& t, auto read) { DESKTOP_SDL_FUNCTIONS(DESKTOP_READ_FUNCTION) });
}

bool loadFunctions(const char* soname, MixerFunctions& out, std::string& error) {
    return loadTable(soname, out, error,
                     [](MixerFunctions& t, auto read) { DESKTOP_MIXER_FUNCTIONS(DESKTOP_READ_FUNCTION) });
}

#undef DESKTOP_READ_FUNCTION

const SdlFunctions* sdlFunctions() { return sdl().ok ? &sdl().table : nullptr; }
const std::string& sdlLoadError() { return sdl().error; }
const MixerFunctions* mixerFunctions() { return mixer().ok ? &mixer().table : nullptr; }
const std::string& mixerLoadError() { return mixer().error; }

}  // namespace desktop
