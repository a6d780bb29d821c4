/*
 * Turns base64 text into picture bytes in up to two stages: decoding, then inflating when the
 * first two bytes look like a gzip or zlib header. Bytes without such a header are returned as
 * decoded, whatever their picture format. Each stage reports failure as an empty optional, and the
 * size limit applies on both paths.
 */
#include "engine/fx/EmbeddedImage.h"

#include <zlib.h>

namespace eng {

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        // Data after padding is not base64.
        if (padding) return std::nullopt;
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else
            return std::nullopt;
        // Collects four 6-bit values into 24 bits, then emits three bytes from the top: TWFu
        // becomes Man.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character holds 6 bits, too few for a byte. Two hold 12 bits, of which the top
    // 8 count: TQ gives 19 * 64 + 16 = 1232, and 1232 >> 4 = 77, the letter M. Three hold 18 bits
    // and give two bytes.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

namespace {

// A plain PNG starts with 0x89, whose low four bits are 9, so it does not pass for zlib. The
// common zlib header 0x78 0x9C does: 30876 = 31 * 996.
bool looksCompressed(const std::vector<uint8_t>& b) {
    if (b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b) return true;  // gzip
    // zlib: deflate method, header checksum divisible by 31.
    return b.size() >= 2 && (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;
}

std::optional<std::vector<uint8_t>> inflateAll(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // 15 + 32: a zlib or a gzip stream, detected from its header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = sizeof chunk - zs.avail_out;
        // Checked before appending, so the output never passes the limit. The error code makes the
        // test after the loop refuse the partial result.
        if (out.size() + produced > kMaxEmbeddedImageBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress possible: the stream is cut short.
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    // Every way out of the loop comes through here, so zlib's state is freed after a failed stream
    // too.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeEmbeddedImage(std::string_view text) {
    auto raw = decodeBase64(text);
    if (!raw || raw->empty()) return std::nullopt;
    if (!looksCompressed(*raw)) {
        if (raw->size() > kMaxEmbeddedImageBytes) return std::nullopt;
        return raw;
    }
    auto inflated = inflateAll(*raw);
    if (!inflated || inflated->empty()) return std::nullopt;
    return inflated;
}

}  // namespace eng
