// A small strict JSON reader for the trace tests: parses one value and says where it failed.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace e2e {

// Parses JSON text by recursive descent into a tree of values that callers read through typed
// accessors. One character of lookahead decides which method reads the next value, and arrays and
// objects call back into value() for their members. These methods share one cursor, which each
// leaves just past what it consumed, and one error text that keeps the first failure. A false
// return goes straight up through the nested calls to parse().
struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
    // Shared pointers let the type refer to itself while it is still incomplete. Copies of a value
    // therefore share the same array or object. A new value is null.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        v = nullptr;

    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<JsonArray>>(v); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<JsonObject>>(v); }
    // The accessors convert nothing: asking for a kind the value does not hold throws
    // std::bad_variant_access, so test the kind first.
    double number() const { return std::get<double>(v); }
    const std::string& string() const { return std::get<std::string>(v); }
    const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(v); }
    const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(v); }
};

class JsonReader {
public:
    // Parses `text` as exactly one JSON value (surrounding spaces allowed). False with `error`.
    bool parse(const std::string& text, JsonValue& out, std::string& error) {
        s_ = &text;
        i_ = 0;
        error_.clear();
        space();
        bool ok = value(out);
        space();
        // value() stops after one value, so leftover text has to be caught here: "1 2" fails with
        // "trailing characters at 2", although out already holds 1.
        if (ok && i_ != text.size()) ok = fail("trailing characters");
        error = error_;
        return ok;
    }

private:
    bool fail(const char* what) {
        // The position is a byte offset counted from 0. Returning false lets a caller report and
        // leave in one statement.
        if (error_.empty()) error_ = std::string(what) + " at " + std::to_string(i_);
        return false;
    }
    // The '\0' given past the end matches no token, so callers can test the next character without
    // a bounds check of their own.
    char peek() const { return i_ < s_->size() ? (*s_)[i_] : '\0'; }
    void space() {
        while (i_ < s_->size() &&
               (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++i_;
    }
    bool literal(const char* word) {
        for (size_t k = 0; word[k]; ++k, ++i_) {
            // The cursor stays on the first wrong character, so "trux" reports offset 3; text that
            // ends early fails the same way.
            if (peek() != word[k]) return fail("bad literal");
        }
        return true;
    }
    bool value(JsonValue& out) {
        char c = peek();
        if (c == '{') return object(out);
        if (c == '[') return array(out);
        if (c == '"') {
            std::string s;
            if (!string(s)) return false;
            out.v = std::move(s);
            return true;
        }
        // The comma expression turns the stored result into true, since the assignment itself
        // yields the variant and not a bool.
        if (c == 't') return literal("true") && (out.v = true, true);
        if (c == 'f') return literal("false") && (out.v = false, true);
        if (c == 'n') return literal("null") && (out.v = nullptr, true);
        // Whatever starts no other kind lands here, the end of the text included, and number()
        // reports it as "expected a value".
        return number(out);
    }
    bool number(JsonValue& out) {
        size_t start = i_;
        if (peek() == '-') ++i_;
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller then
        // rejects the 1.
        if (peek() == '0') {
            ++i_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') ++i_;
        } else {
            return fail("expected a value");
        }
        if (peek() == '.') {
            ++i_;
            if (!(peek() >= '0' && peek() <= '9')) return fail("bad fraction");
            while (peek() >= '0' && peek() <= '9') ++i_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            if (!(peek() >= '0' && peek() <= '9')) return fail("bad exponent");
            while (peek() >= '0' && peek() <= '9') ++i_;
        }
        // Only the span checked above reaches strtod, so forms it would accept by itself, such as
        // "inf" or hexadecimal, do not get through.
        out.v = std::strtod(s_->substr(start, i_ - start).c_str(), nullptr);
        return true;
    }
    bool string(std::string& out) {
        ++i_;  // opening quote
        while (i_ < s_->size()) {
            // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
            // characters below; they are copied unchanged.
            unsigned char c = static_cast<unsigned char>((*s_)[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            char e = peek();
            ++i_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (i_ + 4 > s_->size()) return fail("short \\u escape");
                    unsigned cp =
                        static_cast<unsigned>(std::strtoul(s_->substr(i_, 4).c_str(), nullptr, 16));
                    i_ += 4;
                    // Enough for the tests: code points below U+0800 (the trace escapes only
                    // controls).
                    if (cp < 0x80) {
                        out += static_cast<char>(cp);
                    } else if (cp < 0x800) {
                        out += static_cast<char>(0xC0 | (cp >> 6));
                        out += static_cast<char>(0x80 | (cp & 0x3F));
                    } else {
                        return fail("unexpected \\u escape");
                    }
                    break;
                }
                default:
                    return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }
    bool array(JsonValue& out) {
        auto a = std::make_shared<JsonArray>();
        ++i_;
        space();
        // The empty array needs its own case, because the loop expects a value on every pass; that
        // is also why "[1,]" fails.
        if (peek() == ']') {
            ++i_;
            out.v = a;
            return true;
        }
        for (;;) {
            JsonValue item;
            space();
            if (!value(item)) return false;
            a->push_back(std::move(item));
            space();
            if (peek() == ',') {
                ++i_;
                continue;
            }
            if (peek() == ']') {
                ++i_;
                out.v = a;
                return true;
            }
            return fail("expected , or ]");
        }
    }
    bool object(JsonValue& out) {
        auto o = std::make_shared<JsonObject>();
        ++i_;
        space();
        if (peek() == '}') {
            ++i_;
            out.v = o;
            return true;
        }
        for (;;) {
            space();
            // This runs after a comma too, so a trailing comma before the closing brace is an
            // error.
            if (peek() != '"') return fail("expected a key");
            std::string key;
            if (!string(key)) return false;
            space();
            if (peek() != ':') return fail("expected :");
            ++i_;
            space();
            JsonValue item;
            if (!value(item)) return false;
            // A repeated key fails instead of replacing the first value; the reported offset lies
            // just after the second value.
            if (o->count(key)) return fail("duplicate key");
            (*o)[key] = std::move(item);
            space();
            if (peek() == ',') {
                ++i_;
                continue;
            }
            if (peek() == '}') {
                ++i_;
                out.v = o;
                return true;
            }
            return fail("expected , or }");
        }
    }

    // The caller's text, not owned: parse() sets it, and it is read only while parse() runs.
    const std::string* s_ = nullptr;
    size_t i_ = 0;
    std::string error_;
};

}  // namespace e2e
