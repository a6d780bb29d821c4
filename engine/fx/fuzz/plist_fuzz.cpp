// libFuzzer target: arbitrary bytes through the plist reader, the particle definition and the
// embedded-picture decoder. Nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fx/EmbeddedImage.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto doc = eng::plist::parse(text, &error);
    if (!doc) return 0;
    auto config = eng::ParticleConfig::fromPlist(*doc, &error);
    if (config && !config->textureImageData.empty()) {
        (void)eng::decodeEmbeddedImage(config->textureImageData);
    }
    return 0;
}
