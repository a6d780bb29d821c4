/*
 * Formats printf-style messages into lines for stderr and an optional sink, with both logging
 * calls ending in vlog and one mutex guarding the sink, the stderr switch and the set of keys
 * already reported.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace eng {
namespace {

// The log may be written from the engine-thread queue's posting threads too, so it has a lock.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sinkRef() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
bool toStderr = true;

// Cuts a message at 1023 characters plus the terminator. The sink runs with the lock held, so it
// must not log or change the log settings itself: the mutex is not recursive.
void vlog(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string line(buffer);
    std::lock_guard lock(logMutex());
    if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (sinkRef()) sinkRef()(line);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(format, args);
    va_end(args);
}

void logOnce(std::string_view key, const char* format, ...) {
    static std::set<std::string, std::less<>> seen;
    {
        // The lock ends with this block because vlog takes the same mutex.
        std::lock_guard lock(logMutex());
        if (!seen.emplace(key).second) return;
    }
    va_list args;
    va_start(args, format);
    vlog(format, args);
    va_end(args);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(logMutex());
    sinkRef() = std::move(sink);
}

void setLogToStderr(bool enabled) {
    std::lock_guard lock(logMutex());
    toStderr = enabled;
}

}  // namespace eng
