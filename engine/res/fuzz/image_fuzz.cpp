// libFuzzer target: arbitrary bytes through the texture cache's picture decoding (the PNG header
// check, SDL_image's decoder, the conversion to RGBA and the texture made from it). Nothing may
// crash, leak or read out of bounds, and a picture that decodes stays within the size limit.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/res/Image.h"
#include "engine/res/TextureCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::TextureCache& cache = eng::TextureCache::shared();
    eng::Ref<eng::Texture> texture = cache.addImageData("fuzz", data, size);
    if (!texture) __builtin_trap();  // never null: an empty texture at worst
    if (texture->pixelWidth() > eng::kMaxPictureSide ||
        texture->pixelHeight() > eng::kMaxPictureSide) {
        __builtin_trap();
    }
    cache.removeAllTextures();
    return 0;
}
