#pragma once
// Diagnostics to standard error: "[level] tag: message".
#include <cstdarg>
#include <string>

namespace stage {

enum class LogLevel { Debug = 0, Info, Warning, Error, Silent };

void setLogLevel(LogLevel minimum);
LogLevel getLogLevel();
void logMessage(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void logMessageV(LogLevel level, const char* tag, const char* fmt, va_list args);

// Observer of every line written (tests count lines through it).
using LogSink = void (*)(LogLevel level, const char* tag, const std::string& line);
void setLogSink(LogSink sink);

// The game's failed internal check: "%s function:%s line:%d" at error level
// under the assertion tag; execution goes on.
inline constexpr const char* kAssertTag = "assert";
void logAssert(const char* file, const char* function, int line);

}  // namespace stage

#define STAGE_LOG_DEBUG(tag, ...) ::stage::logMessage(::stage::LogLevel::Debug, tag, __VA_ARGS__)
#define STAGE_LOG_INFO(tag, ...) ::stage::logMessage(::stage::LogLevel::Info, tag, __VA_ARGS__)
#define STAGE_LOG_WARN(tag, ...) ::stage::logMessage(::stage::LogLevel::Warning, tag, __VA_ARGS__)
#define STAGE_LOG_ERROR(tag, ...) ::stage::logMessage(::stage::LogLevel::Error, tag, __VA_ARGS__)
// Logs the assertion line when cond is false; never aborts.
#define STAGE_CHECK(cond)                                              \
    do {                                                               \
        if (!(cond)) ::stage::logAssert(__FILE__, __func__, __LINE__); \
    } while (0)
