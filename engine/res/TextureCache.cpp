// The picture cache; see TextureCache.h.
#include "engine/res/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/res/FileUtils.h"
#include "engine/res/StandIn.h"

namespace eng {

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

Ref<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    Ref<Texture> tex;
    if (!FileUtils::isSafeName(name)) {
        // FileUtils logs the refusal.
        FileUtils::shared().fullPathForFilename(name);
        // A refused name is cached as empty and not entered in standIns_, so isStandIn stays false
        // for it.
        tex = Texture::createEmpty();
    } else if (std::string path = FileUtils::shared().fullPathForFilename(name); path.empty()) {
        tex = standInFor(name, "missing file " + name);
    } else {
        std::string why;
        tex = Texture::createFromFile(path, &why);
        // Failed decodes count as well.
        ++decodes_;
        if (tex->empty()) tex = standInFor(name, "cannot decode " + name + ": " + why);
    }
    textures_.emplace(name, tex);
    return tex;
}

Ref<Texture> TextureCache::standInFor(const std::string& name, const std::string& what) {
    auto size = pictureIndex().sizeOf(name, FileUtils::shared().getResourceDirectory());
    if (!size) {
        logOnce("texture-bad:" + name, "texture: %s", what.c_str());
        return Texture::createEmpty();
    }
    logOnce("texture-bad:" + name, "texture: %s; a %dx%d stand-in takes its place", what.c_str(),
            size->width, size->height);
    standIns_.insert(name);
    return Texture::createFromImage(standInPicture(size->width, size->height),
                                    Texture::Units::Design);
}

const PictureIndex& TextureCache::pictureIndex() {
    const std::string& root = FileUtils::shared().getContentRoot();
    if (indexRoot_ == root) return index_;
    // Set before the file is read, so a missing index is not tried again on every lookup under the
    // same root. A changed root leads to a fresh read.
    indexRoot_ = root;
    index_.clear();
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared().getFileData(PictureIndex::kFileName, bytes)) {
        logOnce("texture-index:" + root,
                "texture: no picture index %s in the content root '%s': a missing picture "
                "draws nothing",
                PictureIndex::kFileName, root.c_str());
        return index_;
    }
    index_.parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (index_.badLines() > 0) {
        logOnce("texture-index-lines:" + root,
                "texture: picture index %s: %zu line(s) are not 'name | WxH' and are skipped "
                "(the first is line %d)",
                PictureIndex::kFileName, index_.badLines(), index_.firstBadLine());
    }
    return index_;
}

Ref<Texture> TextureCache::addImageData(const std::string& key, const uint8_t* data, size_t size) {
    // Keys share one map with the names given to addImage, so a key equal to a cached name returns
    // that picture and ignores `data`.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::string why;
    Image img = decodeImage(data, size, &why);
    ++decodes_;
    if (img.empty()) {
        logOnce("texture-data:" + key, "texture: cannot decode picture data %s: %s", key.c_str(),
                why.c_str());
    }
    // An empty image gives an empty texture, cached like the rest, so bad bytes are decoded once
    // per key.
    Ref<Texture> tex = Texture::createFromImage(img, Texture::Units::Design);
    textures_.emplace(key, tex);
    return tex;
}

Ref<Texture> TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? Ref<Texture>() : it->second;
}

void TextureCache::reloadAllTextures() {
    // Nothing made on the lost context is valid any more.
    Texture::releaseAllGpu();
    for (auto& [name, tex] : textures_) {
        if (!tex->path().empty()) tex->reload();
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->refCount() == 1) {
            // Must come before the map erase, which destroys the key that it->first refers to.
            standIns_.erase(it->first);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    standIns_.clear();
    index_.clear();
    // Unset, so the next pictureIndex() call reads the file even if the root is unchanged.
    indexRoot_.reset();
}

}  // namespace eng
