// Small text helpers: for the trace, strings that are always valid JSON (and UTF-8) and numbers in
// a short, stable form; for messages, a short printable excerpt of any text. Depends on nothing
// but the C++ library.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

// `text` as a quoted JSON string. Quotes, backslashes and control characters are escaped; each
// malformed UTF-8 sequence becomes U+FFFD, so the result is valid whatever the input bytes.
std::string jsonString(std::string_view text);

// A finite number with at most `decimals` decimals and no trailing zeros ("1.25", "2", "-0.5");
// NaN and infinities (which JSON cannot hold) give "null".
std::string jsonNumber(double value, int decimals = 6);

// At most `maxChars` characters of `text`, fit for a terminal: printable ASCII and well-formed
// UTF-8 stay as they are (but C1 controls), a backslash is doubled, and every other byte (controls,
// NUL, malformed UTF-8) becomes \xNN, one character each. A longer text is cut and ends in "...".
std::string excerpt(std::string_view text, size_t maxChars = 40);

// excerpt() in single quotes: how a message quotes the text it names.
std::string quotedExcerpt(std::string_view text, size_t maxChars = 40);

}  // namespace desktop
