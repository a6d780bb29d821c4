// EmbeddedImage: turns a particle definition's embedded picture (base64 text of a gzip- or
// zlib-compressed PNG, or of a plain PNG) back into the image file's bytes.
//
// Depends on: zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Larger decoded pictures are refused (a definition's texture is small; this keeps a hostile
// file from inflating without bound).
inline constexpr size_t kMaxEmbeddedImageBytes = 16u << 20;

// Decodes base64 (white space ignored, '=' padding optional). Nothing for any other character.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

// Base64-decodes `text` and, when the bytes start with a gzip or zlib header, inflates them.
// Nothing when the text or the compressed stream is broken, or the result is empty or larger
// than kMaxEmbeddedImageBytes.
std::optional<std::vector<uint8_t>> decodeEmbeddedImage(std::string_view text);

}  // namespace eng
