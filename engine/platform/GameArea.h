// GameArea: the part of the frame the game plays in, and the bands beside it.
//
// The game area is the largest rectangle centred in the frame whose aspect (width / height) lies
// between 9:16 and 3:4, in whole pixels. A frame within that range is the game area, whole; a
// taller frame (a 20:9 phone) gets bands above and below, a wider one (a square foldable, a
// landscape window) bands at the sides. Pictures are made for a 3:4 design space and positions
// are fractions of the window, so outside that range backgrounds would be cut off and pictures
// would drift away from what they belong to.
//
// Everything the game sees is the game area: the window size (its size in points is its size in
// pixels), the content scale factor, touch locations (a touch that goes down in a band reaches
// nothing) and the pictures it saves. Only the host's own view is the whole frame: the renderer
// paints the bands in kBandColour at the start of every frame, the frame read back for
// screenshots shows them.
//
// Plain arithmetic shared by the director and every backend. Pixels are counted from the frame's
// top-left corner, y down, as surfaces count them; window points from the game area's lower-left
// corner, y up.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

struct GameArea {
    // The narrowest and the widest aspect (width / height) played whole: 9:16 and 3:4.
    static constexpr int kNarrowW = 9, kNarrowH = 16;
    static constexpr int kWideW = 3, kWideH = 4;
    // A muted plum a shade lighter than the pictures' outline ink: it frames every screen's
    // pastels like the edge of a picture and, unlike black, is never taken for a screen gone
    // dark.
    static constexpr Color4B kBandColour{76, 64, 100, 255};

    // The game area's place in the frame, pixels from its top-left corner.
    int x = 0, y = 0, width = 0, height = 0;
    int frameWidth = 0, frameHeight = 0;

    // The game area of a frame of `frameWidth` x `frameHeight` pixels; all zero for a frame that
    // is not positive. At least one pixel each way.
    static GameArea of(int frameWidth, int frameHeight);

    constexpr bool operator==(const GameArea&) const = default;
    // True when there are no bands.
    bool isWholeFrame() const { return width == frameWidth && height == frameHeight; }
    Size size() const { return {float(width), float(height)}; }

    // The bands in pixels from the frame's top-left corner (x, y, w, h; y down): none, or two
    // (above and below, or left and right; one of them may be empty when the frame's spare
    // pixel is odd). Returns how many were written to `out`.
    int bands(Rect out[2]) const;

    // A location in pixels from the frame's top-left corner as window points.
    Vec2 windowPointFromFramePixels(Vec2 pixels) const {
        return {pixels.x - float(x), float(y + height) - pixels.y};
    }
    // Whether a location in pixels from the frame's top-left corner lies in the game area
    // (edges included).
    bool containsFramePixels(Vec2 pixels) const {
        return pixels.x >= float(x) && pixels.x <= float(x + width) && pixels.y >= float(y) &&
               pixels.y <= float(y + height);
    }
    // The game area in frame points (origin at the frame's lower-left corner, y up), the space
    // the desktop program's scripts use.
    Rect inFramePoints() const {
        return {float(x), float(frameHeight - y - height), float(width), float(height)};
    }
};

}  // namespace eng
