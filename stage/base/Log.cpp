/*
 * Formats printf-style messages, hands each to an optional sink and prints those at or above the
 * minimum level to standard error.
 */
#include "stage/base/Log.h"

#include <cstdio>
#include <vector>

namespace stage {
namespace {
LogLevel gMinimum = LogLevel::Info;
LogSink gSink = nullptr;
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "";
    }
}
}  // namespace

void setLogLevel(LogLevel minimum) { gMinimum = minimum; }
LogLevel getLogLevel() { return gMinimum; }
void setLogSink(LogSink sink) { gSink = sink; }

void logMessageV(LogLevel level, const char* tag, const char* fmt, va_list args) {
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // real formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A formatting error (negative n) leaves the text empty.
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    // The sink comes before the level test, so it also receives lines too low to be printed.
    if (gSink) gSink(level, tag, text);
    if (level < gMinimum) return;
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag ? tag : "", text.c_str());
}

void logMessage(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logMessageV(level, tag, fmt, args);
    va_end(args);
}

void logAssert(const char* file, const char* function, int line) {
    logMessage(LogLevel::Error, kAssertTag, "%s function:%s line:%d", file, function, line);
}

}  // namespace stage
