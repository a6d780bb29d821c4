// TextureCache: one texture per picture name, decoded once.
//
// addImage looks the name up through FileUtils and decodes the file the first time it is asked
// for; later calls return the same texture. A missing or broken file is logged once (one line
// per name) and gives a stand-in (StandIn.h) of the size the content pack's picture index
// (PictureIndex.h, read from the content root when first needed) gives for it, so its button can
// still be pressed and its layout keeps its shape; a picture the index does not list gives an
// empty texture (size zero, draws nothing). Either is cached like any other, so the file is not
// looked for again.
// reloadAllTextures is what a lost rendering context asks for: every texture's GPU object goes
// and every file texture is read again from its file; the Texture objects stay the same, so
// sprites keep theirs (pixel textures upload their pixels again, render targets come back
// cleared and are redrawn by their RenderTexture).
//
// Depends on: FileUtils, PictureIndex, StandIn, Texture. Engine thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/res/PictureIndex.h"
#include "engine/res/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of the picture file `name` (a name under the content root). Never null: when
    // the file is missing or broken (logged once per name), a stand-in of the size the picture
    // index gives, or an empty texture for a name the index does not list; an empty texture for
    // a refused name.
    Ref<Texture> addImage(const std::string& name);
    // True when addImage gave a stand-in for `name` (its file was missing or broken): callers
    // with a picture of their own to fall back on (a particle definition's embedded one) use it.
    bool isStandIn(const std::string& name) const { return standIns_.count(name) != 0; }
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
    // Drops every texture from the cache (holders keep theirs) and the picture index, which is
    // read again when next needed.
    void removeAllTextures();

    size_t size() const { return textures_.size(); }
    // How many pictures were decoded from files or data since start (tests: "decodes once").
    uint64_t decodeCount() const { return decodes_; }

private:
    TextureCache() = default;
    // The texture for a picture whose file is missing or broken, and its log line (`what` says
    // which, e.g. "missing file NAME").
    Ref<Texture> standInFor(const std::string& name, const std::string& what);
    // The picture index of the current content root, read on first use (a missing or broken
    // index is logged once per root).
    const PictureIndex& pictureIndex();

    std::unordered_map<std::string, Ref<Texture>> textures_;
    std::unordered_set<std::string> standIns_;
    PictureIndex index_;
    // The content root index_ was read from; unset until it is read.
    std::optional<std::string> indexRoot_;
    uint64_t decodes_ = 0;
};

}  // namespace eng
