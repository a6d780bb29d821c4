/*
 * Turns arbitrary bytes and numbers into text fit for JSON or a terminal. jsonString() and
 * excerpt() walk the input from left to right and share validSequenceLength(), which decides
 * whether bytes from 0x80 up are kept or replaced. jsonNumber() stands apart and trims a
 * fixed-point number.
 */
#include "desktop/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace desktop {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is malformed (overlong
// forms, surrogates and code points above U+10FFFF count as malformed).
size_t validSequenceLength(std::string_view text, size_t i) {
    // Through uint8_t, because a plain char may be signed and would spoil the masks and shifts.
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b0 = byte(i);
    size_t length;
    uint32_t cp;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        // A continuation byte or 0xF8 and above cannot begin a sequence.
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length. C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused as
    // overlong.
    static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t n = validSequenceLength(text, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Moves on by one byte only, so valid text right after a bad byte is kept. A
                // cut-off E2 82 gives two replacement characters.
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string excerpt(std::string_view text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++chars) {
        // Tested only while input remains, so a text of exactly maxChars characters gets no dots:
        // with a limit of 3, "abc" stays and "abcd" becomes "abc...".
        if (chars == maxChars) {
            out += "...";
            break;
        }
        auto c = static_cast<unsigned char>(text[i]);
        size_t n = c >= 0x80 ? validSequenceLength(text, i) : 1;
        // U+0080 to U+009F (C1 controls) are encoded as 0xC2 0x80 to 0xC2 0x9F.
        bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c == '\\') {
            out += "\\\\";
        } else if ((c >= 0x20 && c < 0x7F) || (n > 1 && !c1)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            // One byte is escaped per round. A C1 control such as U+0085 therefore comes out as
            // \xC2\x85 and counts as two characters, its second byte being malformed on its own.
            out += buffer;
        }
        ++i;
    }
    return out;
}

std::string quotedExcerpt(std::string_view text, size_t maxChars) {
    return "'" + excerpt(text, maxChars) + "'";
}

std::string jsonNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string s(buffer);
    // Zeros are trimmed only after a decimal point: 1.250000 becomes 1.25 and 2.000000 becomes 2,
    // while 100 printed with no decimals keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as -0.0000001 rounds to -0.000000 and is trimmed to -0; the sign
    // is dropped so zero has one form.
    if (s == "-0") s = "0";
    return s;
}

}  // namespace desktop
