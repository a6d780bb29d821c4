// The content pack's picture sizes; see PictureIndex.h.
#include "engine/res/PictureIndex.h"

#include <charconv>

namespace eng {

namespace {

// Parses the index text into a map from name to size and answers lookups from it. parse cuts the
// text into lines, trims each field and stores a line only when both sides pass parseSide. Calling
// it again adds to the map and to the bad-line count; clear resets both.
std::string_view trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// One side of "WxH": digits only, 1..kMaxSide.
bool parseSide(std::string_view text, int& out) {
    // At most five characters, so the number cannot overflow an int; a sign or trailing text fails
    // the checks below.
    if (text.empty() || text.size() > 5) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 1 &&
           out <= PictureIndex::kMaxSide;
}

}  // namespace

void PictureIndex::parse(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        size_t bar = line.find('|');
        // Searched from the bar on, because names may hold an "x": in "box.png | 64x32" it finds
        // the one between 64 and 32.
        size_t x = bar == std::string_view::npos ? bar : line.find('x', bar);
        PixelSize size;
        std::string_view name = trim(line.substr(0, bar));
        if (x == std::string_view::npos || name.empty() || line.find('|', bar + 1) != line.npos ||
            !parseSide(trim(line.substr(bar + 1, x - bar - 1)), size.width) ||
            !parseSide(trim(line.substr(x + 1)), size.height)) {
            if (badLines_++ == 0) firstBadLine_ = number;
            continue;
        }
        // A name listed twice keeps its last size.
        sizes_[std::string(name)] = size;
    }
}

void PictureIndex::clear() {
    sizes_.clear();
    badLines_ = 0;
    firstBadLine_ = 0;
}

std::optional<PictureIndex::PixelSize> PictureIndex::sizeOf(
    const std::string& name, const std::string& resourceDirectory) const {
    if (!resourceDirectory.empty()) {
        if (auto it = sizes_.find(resourceDirectory + "/" + name); it != sizes_.end()) {
            return it->second;
        }
    }
    if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
    return std::nullopt;
}

}  // namespace eng
