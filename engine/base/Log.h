// The engine log: one line per call, printf-style. Lines go to stderr and to an optional sink
// (the desktop trace, tests). Everything that goes wrong with content or input is reported here
// and nowhere else; the game carries on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

#if defined(__GNUC__)
#define ENG_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENG_PRINTF_FORMAT(fmt, args)
#endif

// Writes one log line.
void log(const char* format, ...) ENG_PRINTF_FORMAT(1, 2);
// Writes one log line the first time `key` is seen in this process (a missing file is reported
// once however often it is asked for).
void logOnce(std::string_view key, const char* format, ...) ENG_PRINTF_FORMAT(2, 3);

// Receives every line (without a trailing newline). Pass an empty function to remove it.
void setLogSink(std::function<void(const std::string&)> sink);
// Turns the copy to stderr off (tests that expect noisy input) or back on.
void setLogToStderr(bool enabled);

}  // namespace eng
