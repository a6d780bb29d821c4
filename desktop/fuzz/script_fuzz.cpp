// libFuzzer target: arbitrary bytes through the `dokkly` script parser. Nothing may crash, hang
// or read out of bounds; a script is either wholly accepted or rejected with one short message
// naming its line, and every accepted command lies within the parser's limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    desktop::ScriptResult result = desktop::parseScript(text, "fuzz.dks");
    if (!result.error.empty()) {
        // Errors quote excerpts, never the text itself; no byte of it reaches a terminal raw.
        if (!result.commands.empty() || result.error.size() > 1000) __builtin_trap();
        for (char c : result.error) {
            if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
        }
        return 0;
    }
    for (const desktop::Command& c : result.commands) {
        for (const desktop::Coord* k : {&c.x1, &c.y1, &c.x2, &c.y2}) {
            if (!std::isfinite(k->resolve(8192)) || std::abs(k->resolve(8192)) > 1e9) {
                __builtin_trap();
            }
        }
        if (!(c.seconds >= 0 && c.seconds <= 86400) || c.steps < 1 || c.steps > 10000 ||
            c.line < 1) {
            __builtin_trap();
        }
    }
    return 0;
}
