// The desktop host: runs the game in a window or headless on the virtual clock.
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "HostOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseHostOptions(args);
    if (parsed.help) {
        std::printf("%s", desktop::helpText());
        return 0;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "pizzeria: %s (see pizzeria --help)\n", parsed.error.c_str());
        return 2;
    }
    return desktop::runHost(parsed.options);
}
