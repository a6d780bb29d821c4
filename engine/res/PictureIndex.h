// PictureIndex: the size every picture of a content pack should have, by name.
//
// The pack's build writes the index beside its files, at the content root, as the text file
// kFileName: one line a picture, "name | WxH" (the name as it lies under the root, so a picture
// in the resource directory starts with it; the size in pixels), "#" starting a comment. The
// texture cache reads it when a picture is missing or cannot be decoded, so that a stand-in of
// the right size keeps buttons pressable and layouts in shape.
//
// Depends on the C++ standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class PictureIndex {
public:
    static constexpr const char* kFileName = "picture_sizes.txt";
    // Sides beyond this are refused (no picture of a phone game comes near).
    static constexpr int kMaxSide = 8192;

    struct PixelSize {
        int width = 0;
        int height = 0;
    };

    // Reads the index text. Lines that are not "name | WxH" with both sides in 1..kMaxSide are
    // skipped; their count and the first one's number go to badLines()/firstBadLine().
    void parse(std::string_view text);
    // Forgets every entry.
    void clear();

    // The size of the picture the game names `name`, looked up as the content lookup does: in
    // `resourceDirectory` under the root first, then at the root. Empty when the index does not
    // list it.
    std::optional<PixelSize> sizeOf(const std::string& name,
                                    const std::string& resourceDirectory) const;

    size_t size() const { return sizes_.size(); }
    size_t badLines() const { return badLines_; }
    int firstBadLine() const { return firstBadLine_; }

private:
    std::unordered_map<std::string, PixelSize> sizes_;
    size_t badLines_ = 0;
    int firstBadLine_ = 0;
};

}  // namespace eng
