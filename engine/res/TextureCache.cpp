// The picture cache; see TextureCache.h.
#include "engine/res/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/res/FileUtils.h"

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
        tex = Texture::createEmpty();
    } else if (std::string path = FileUtils::shared().fullPathForFilename(name); path.empty()) {
        logOnce("texture-missing:" + name, "texture: missing file %s", name.c_str());
        tex = Texture::createEmpty();
    } else {
        std::string why;
        tex = Texture::createFromFile(path, &why);
        ++decodes_;
        if (tex->empty()) {
            logOnce("texture-broken:" + name, "texture: cannot decode %s: %s", name.c_str(),
                    why.c_str());
        }
    }
    textures_.emplace(name, tex);
    return tex;
}

Ref<Texture> TextureCache::addImageData(const std::string& key, const uint8_t* data, size_t size) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::string why;
    Image img = decodeImage(data, size, &why);
    ++decodes_;
    if (img.empty()) {
        logOnce("texture-data:" + key, "texture: cannot decode picture data %s: %s", key.c_str(),
                why.c_str());
    }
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
        if (it->second->refCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng
