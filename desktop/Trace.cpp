/*
 * Builds each trace record as one JSON line and appends it to the open file. The record methods
 * take the current game time through head, add their own fields and hand the finished text to
 * write, the one place where the lock is taken, secrets are masked and the line is counted.
 * Secrets have to be registered before a line that contains them is written.
 */
#include "desktop/Trace.h"

#include "desktop/Json.h"

namespace desktop {

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Closed here directly because close() would lock the same non-recursive mutex again and
    // deadlock.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    lines_ = 0;
    return file_ != nullptr;
}

bool Trace::isOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void Trace::close() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::addSecret(std::string value) {
    // An empty secret would match at every position, so the replacement loop in write would never
    // end.
    if (value.empty()) return;
    std::lock_guard lock(mutex_);
    secrets_.push_back(std::move(value));
}

size_t Trace::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void Trace::write(std::string line) {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    for (const std::string& secret : secrets_) {
        // The search resumes 8 characters on, the length of "<secret>", so a secret such as
        // "secret" is not found again inside its own replacement.
        for (size_t at = line.find(secret); at != std::string::npos;
             at = line.find(secret, at + 8)) {
            line.replace(at, secret.size(), "<secret>");
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed line by line so a run that is killed (a sanitizer report, a timeout) still leaves
    // everything up to that point.
    std::fflush(file_);
    ++lines_;
}

namespace {
// Leaves the object open: the caller appends its fields and the closing brace.
std::string head(double t, const char* kind) {
    return "{\"t\":" + jsonNumber(t, 4) + ",\"kind\":\"" + kind + "\"";
}
}  // namespace

void Trace::call(std::string_view classPath, std::string_view method, std::string_view signature,
                 std::string_view argsJson) {
    std::string line = head(time(), "call");
    line += ",\"class\":" + jsonString(classPath);
    line += ",\"method\":" + jsonString(method);
    line += ",\"sig\":" + jsonString(signature);
    line += ",\"args\":";
    // Inserted unquoted, as it is already JSON; no arguments become an empty array.
    line += argsJson.empty() ? std::string_view("[]") : argsJson;
    line += '}';
    write(std::move(line));
}

void Trace::log(std::string_view text) {
    write(head(time(), "log") + ",\"text\":" + jsonString(text) + "}");
}

void Trace::sound(std::string_view op, std::string_view file, bool loop) {
    std::string line = head(time(), "sound") + ",\"op\":" + jsonString(op);
    if (!file.empty()) line += ",\"file\":" + jsonString(file);
    if (op == "music" || op == "effect") line += loop ? ",\"loop\":true" : ",\"loop\":false";
    line += '}';
    write(std::move(line));
}

void Trace::scene(std::string_view name) {
    write(head(time(), "scene") + ",\"name\":" + jsonString(name) + "}");
}

}  // namespace desktop
