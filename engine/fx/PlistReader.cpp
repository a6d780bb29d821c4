/*
 * Turns property-list XML into a tree of Value nodes and answers lookups on that tree. parse has
 * tinyxml2 build the document, unwraps the plist element and hands the single value inside to
 * Converter, which recurses through dicts and arrays. The first failure ends the recursion, and
 * its message travels back through the error argument. Lookups are lenient where parsing is
 * strict: a missing key or an unsuitable type gives the fallback or empty text, not an error.
 */
#include "engine/fx/PlistReader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng::plist {

namespace {

// asText returns a reference, so its empty answer needs an object that outlives the call.
const std::string kEmpty;

// Parses a whole-string number (leading and trailing blanks allowed). False for anything else.
bool parseNumber(const char* text, double& out) {
    // An element without text hands in null here and so counts as no number.
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    // strtod reports overflow through errno but never clears it; a stale ERANGE would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // end == text means no number was found. strtod also accepts "inf" and "nan", which the finite
    // test refuses, while "1e999" is caught by ERANGE.
    if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // "12 " passes, but "12px" stops at the p and fails. out is written only on success.
    if (*end) return false;
    out = v;
    return true;
}

class Converter {
public:
    std::string error;

    // Fills out from one element and recurses for containers. The top value has depth 1, so 64
    // levels pass and the 65th fails. After a false return out may be half filled and must be
    // dropped, as parse does.
    bool convert(const tinyxml2::XMLElement* e, int depth, Value& out) {
        if (depth > kMaxDepth) return fail("nesting deeper than 64 levels");
        const char* name = e->Name();
        const char* text = e->GetText();
        if (std::strcmp(name, "dict") == 0) {
            out.type = Value::Type::Dict;
            // Children are taken in pairs: c stands on a key, then moves to its value below, so
            // that the loop's own step lands on the next key.
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                if (std::strcmp(c->Name(), "key") != 0) {
                    return fail(std::string("dict holds <") + c->Name() +
                                "> where a <key> belongs");
                }
                const char* key = c->GetText();
                const tinyxml2::XMLElement* valueElement = c->NextSiblingElement();
                if (!valueElement)
                    return fail(std::string("key '") + (key ? key : "") + "' has no value");
                Value v;
                if (!convert(valueElement, depth + 1, v)) return false;
                // Key and value are appended together, after the value has converted, which keeps
                // keys[i] matched with items[i]. An empty key element is stored as "".
                out.keys.emplace_back(key ? key : "");
                out.items.push_back(std::move(v));
                c = valueElement;
            }
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            out.type = Value::Type::Array;
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                Value v;
                if (!convert(c, depth + 1, v)) return false;
                out.items.push_back(std::move(v));
            }
            return true;
        }
        if (std::strcmp(name, "string") == 0) {
            out.type = Value::Type::String;
            out.text = text ? text : "";
            return true;
        }
        if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
            // Only two names reach this point, so the first letter tells them apart.
            out.type = name[0] == 'r' ? Value::Type::Real : Value::Type::Integer;
            if (!parseNumber(text, out.number)) {
                return fail(std::string("<") + name + "> holds '" + (text ? text : "") +
                            "', not a number");
            }
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out.type = Value::Type::Boolean;
            out.number = name[0] == 't' ? 1 : 0;
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            out.type = Value::Type::Data;
            out.text = text ? text : "";
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            out.type = Value::Type::Date;
            out.text = text ? text : "";
            return true;
        }
        return fail(std::string("unknown element <") + name + ">");
    }

private:
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
};

}  // namespace

const Value* Value::find(std::string_view key) const {
    if (type != Type::Dict) return nullptr;
    const Value* found = nullptr;
    for (size_t i = 0; i < keys.size() && i < items.size(); ++i) {
        // No early exit: a later duplicate overwrites the earlier match. The pointer leads into
        // items, so it is good only while this dict lives unchanged.
        if (keys[i] == key) found = &items[i];
    }
    return found;
}

double Value::asNumber(double fallback) const {
    switch (type) {
        case Type::Real:
        case Type::Integer:
        case Type::Boolean:
            return number;
        case Type::String: {
            double v = 0;
            // The string "0.5" gives 0.5; "0.5s" gives the fallback.
            return parseNumber(text.c_str(), v) ? v : fallback;
        }
        default:
            return fallback;
    }
}

const std::string& Value::asText() const {
    if (type == Type::String || type == Type::Data || type == Type::Date) return text;
    return kEmpty;
}

std::optional<Value> parse(std::string_view xml, std::string* error) {
    auto failWith = [error](std::string message) -> std::optional<Value> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        const char* reason = doc.ErrorStr();
        return failWith(std::string("not well-formed XML: ") + (reason ? reason : "unknown"));
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return failWith("no root element");
    const tinyxml2::XMLElement* top = root;
    if (std::strcmp(root->Name(), "plist") == 0) {
        top = root->FirstChildElement();
        if (!top) return failWith("empty <plist>");
        // Counts elements only, so a comment beside the value does no harm.
        if (top->NextSiblingElement()) return failWith("<plist> holds more than one value");
    }
    Converter converter;
    Value value;
    // Each false from convert starts in fail, so the error text is already set.
    if (!converter.convert(top, 1, value)) return failWith(converter.error);
    return value;
}

double numberFor(const Value& dict, std::string_view key, double fallback) {
    const Value* v = dict.find(key);
    // The fallback serves twice: for a missing key and for a value with no number in it.
    return v ? v->asNumber(fallback) : fallback;
}

std::string textFor(const Value& dict, std::string_view key) {
    const Value* v = dict.find(key);
    return v ? v->asText() : std::string();
}

}  // namespace eng::plist
