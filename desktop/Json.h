// Small JSON writing helpers for the trace: strings that are always valid JSON (and UTF-8), and
// numbers in a short, stable form. Depends on nothing but the C++ library.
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

}  // namespace desktop
