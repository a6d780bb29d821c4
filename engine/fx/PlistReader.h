// PlistReader: reads XML property lists (the format particle definitions are written in) into a
// tree of plain values.
//
// Understood elements: dict (with key), array, string, real, integer, true, false, data (kept as
// its base64 text) and date (kept as text). Anything else, a malformed document, nesting deeper
// than kMaxDepth or a dict key without a value makes the whole read fail with a message; the
// reader never throws and never reads outside its input.
//
// Depends on: tinyxml2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::plist {

// Containers nested deeper than this are refused (keeps hostile input from exhausting the stack).
inline constexpr int kMaxDepth = 64;

struct Value {
    enum class Type { String, Real, Integer, Boolean, Data, Date, Array, Dict };

    Type type = Type::String;
    std::string text;   // String, Data (base64 text as written), Date
    double number = 0;  // Real, Integer, Boolean (1 or 0)
    // Array: the elements. Dict: the values, in document order, keys[i] naming items[i].
    std::vector<Value> items;
    std::vector<std::string> keys;  // Dict

    // The value of `key` in a dict (the last one when a key repeats), or null.
    const Value* find(std::string_view key) const;
    // A number from a real, integer or boolean, or from a string that holds a whole number
    // (designer tools write some numbers as strings); `fallback` otherwise.
    double asNumber(double fallback = 0) const;
    // The text of a string, data or date value; empty for other types.
    const std::string& asText() const;
};

// Parses a whole plist document. The top element must be <plist> holding one value (a bare
// value at the top is accepted too). On failure returns nothing and, when `error` is given,
// a one-line reason.
std::optional<Value> parse(std::string_view xml, std::string* error = nullptr);

// Number and text of `key` in `dict`, or the fallback when the key is missing or of a kind that
// has none.
double numberFor(const Value& dict, std::string_view key, double fallback = 0);
std::string textFor(const Value& dict, std::string_view key);

}  // namespace eng::plist
