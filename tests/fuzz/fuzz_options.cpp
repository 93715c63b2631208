// The desktop host's command line: the input, split at newlines, is the
// argument list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/desktop/HostOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    desktop::parseHostOptions(args);
    return 0;
}
