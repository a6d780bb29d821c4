// The game area of a frame; see GameArea.h.
#include "engine/platform/GameArea.h"

#include <algorithm>
#include <cstdint>

namespace eng {

GameArea GameArea::of(int frameWidth, int frameHeight) {
    GameArea area;
    if (frameWidth <= 0 || frameHeight <= 0) return area;
    area.frameWidth = frameWidth;
    area.frameHeight = frameHeight;
    const int64_t w = frameWidth, h = frameHeight;
    int64_t areaW = w, areaH = h;
    if (w * kNarrowH < h * kNarrowW) {
        // Taller than 9:16: the whole width and the most height that keeps 9:16 (rounded down,
        // so the aspect stays in the range).
        areaH = w * kNarrowH / kNarrowW;
    } else if (w * kWideH > h * kWideW) {
        // Wider than 3:4: the whole height and the most width that keeps 3:4.
        areaW = h * kWideW / kWideH;
    }
    area.width = int(std::clamp<int64_t>(areaW, 1, w));
    area.height = int(std::clamp<int64_t>(areaH, 1, h));
    area.x = (frameWidth - area.width) / 2;
    area.y = (frameHeight - area.height) / 2;
    return area;
}

int GameArea::bands(Rect out[2]) const {
    if (isWholeFrame() || width <= 0 || height <= 0) return 0;
    const float fw = float(frameWidth), fh = float(frameHeight);
    if (height < frameHeight) {
        out[0] = {0, 0, fw, float(y)};
        out[1] = {0, float(y + height), fw, float(frameHeight - y - height)};
    } else {
        out[0] = {0, 0, float(x), fh};
        out[1] = {float(x + width), 0, float(frameWidth - x - width), fh};
    }
    return 2;
}

}  // namespace eng
