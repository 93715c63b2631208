#pragma once
// Running the pizzeria program (or any command) from a desktop test.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace desktop_test {

struct RunResult {
    int status = -1;  // the exit status; -1 when it did not run or did not exit
    std::string output;
};

// Runs a shell command; what it writes on stdout (and stderr, if the command
// redirects it) is collected.
inline RunResult runCommand(const std::string& cmd) {
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace desktop_test
