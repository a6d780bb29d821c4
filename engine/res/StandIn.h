// The picture drawn in place of a missing or broken one: a soft grey rounded box with a darker
// rim, translucent, so that a child sees a plain shape where the picture should be and whatever
// lies beneath still shows. Being the size the picture should have, it keeps its button pressable
// and its layout in shape (see TextureCache).
//
// Depends on engine/res/Image.h.
#pragma once

#include "engine/res/Image.h"

namespace eng {

// A width x height stand-in (anti-aliased corners; an empty Image for sizes that are not
// positive).
Image standInPicture(int width, int height);

}  // namespace eng
