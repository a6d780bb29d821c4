/*
 * Diverts the shared engine log into a vector and restores stderr output exactly once, by stop()
 * or the destructor.
 */
#include "support/LogCapture.h"

#include "engine/base/Log.h"

namespace testsupport {

LogCapture::LogCapture() {
    eng::setLogToStderr(false);
    eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    stop();
}

void LogCapture::stop() {
    // A second call must not remove a sink set since the first.
    if (!active_) return;
    active_ = false;
    eng::setLogSink({});
    eng::setLogToStderr(true);
}

bool LogCapture::has(std::string_view part) const {
    return count(part) > 0;
}

size_t LogCapture::count(std::string_view part) const {
    size_t n = 0;
    // A line holding the part twice still adds one.
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
}

}  // namespace testsupport
