// Trace: the `dokkly --trace FILE` record, one JSON object a line, `t` the game time in seconds.
//
//   {"t":1.25,"kind":"call","class":"...","method":"GASendEvent","sig":"(...)V","args":[...]}
//   {"t":0,"kind":"log","text":"..."}
//   {"t":3.5,"kind":"sound","op":"effect","file":"Sounds/click.wav","loop":false}
//   {"t":2,"kind":"scene","name":"StatusScene"}
//
// Lines may come from any thread (the engine log is written from the posting threads too); each
// line is written whole, under the trace's own lock. The game time is set by the program's loop
// on the engine thread and read atomically by every writer. Secrets registered with addSecret
// never reach the file: every occurrence is replaced by "<secret>". Depends on desktop/Json.h.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Opens (truncates) `path`. False when it cannot be created; the trace then stays closed and
    // every write is dropped.
    bool open(const std::string& path);
    bool isOpen() const;
    void close();

    // The game time stamped on every following line.
    void setTime(double seconds) { time_.store(seconds, std::memory_order_relaxed); }
    double time() const { return time_.load(std::memory_order_relaxed); }

    // A value that must never be written (a service signature); empty values are ignored.
    void addSecret(std::string value);

    // A platform call; `argsJson` is the JSON array of its arguments, already formatted.
    void call(std::string_view classPath, std::string_view method, std::string_view signature,
              std::string_view argsJson);
    void log(std::string_view text);
    // A sound operation; `file` is written when it is not empty, `loop` for music and effects.
    void sound(std::string_view op, std::string_view file, bool loop);
    void scene(std::string_view name);

    // Lines written so far.
    size_t lines() const;

private:
    void write(std::string line);

    mutable std::mutex mutex_;
    FILE* file_ = nullptr;
    size_t lines_ = 0;
    std::vector<std::string> secrets_;
    std::atomic<double> time_{0.0};
};

}  // namespace desktop
