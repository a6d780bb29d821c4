// TextureCache: one texture per picture name, decoded once.
//
// addImage looks the name up through FileUtils and decodes the file the first time it is asked
// for; later calls return the same texture. A missing or broken file is logged once and gives an
// empty texture (it draws nothing) that is cached like any other, so it is not looked for again.
// reloadAllTextures is what a lost rendering context asks for: every texture's GPU object goes
// and every file texture is read again from its file; the Texture objects stay the same, so
// sprites keep theirs (pixel textures upload their pixels again, render targets come back
// cleared and are redrawn by their RenderTexture).
//
// Depends on: FileUtils, Texture. Engine thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/res/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of the picture file `name` (a name under the content root). Never null: an
    // empty texture when the file is missing, refused or broken (logged once per name).
    Ref<Texture> addImage(const std::string& name);
    // A texture decoded from encoded picture bytes (PNG ...), cached under `key`: the bytes are
    // decoded only the first time the key is seen. Never null; empty (logged once) when the
    // bytes do not decode.
    Ref<Texture> addImageData(const std::string& key, const uint8_t* data, size_t size);
    // The cached texture for `key`, or null when it was never added.
    Ref<Texture> textureForKey(const std::string& key) const;

    // The rendering context was lost: drops the GPU object of every live texture (cached or
    // not) and re-creates every cached file texture from its file.
    void reloadAllTextures();
    // Drops textures that only the cache still holds.
    void removeUnusedTextures();
    // Drops every texture from the cache (holders keep theirs).
    void removeAllTextures();

    size_t size() const { return textures_.size(); }
    // How many pictures were decoded from files or data since start (tests: "decodes once").
    uint64_t decodeCount() const { return decodes_; }

private:
    TextureCache() = default;

    std::unordered_map<std::string, Ref<Texture>> textures_;
    uint64_t decodes_ = 0;
};

}  // namespace eng
