// Collects the engine log for a test: while a LogCapture lives, every line goes into `lines` and
// nothing goes to stderr. Depends on engine/base/Log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    // Starts collecting (replacing any sink set before) and turns the copy to stderr off.
    LogCapture();
    // Stops collecting, unless stop() did already.
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Removes the sink and turns stderr back on; the lines collected so far stay.
    void stop();
    // Whether some line contains `part`.
    bool has(std::string_view part) const;
    // How many lines contain `part`.
    size_t count(std::string_view part) const;

    // Every line since the start (or the test's last clear()), oldest first.
    std::vector<std::string> lines;

private:
    bool active_ = true;
};

}  // namespace testsupport
