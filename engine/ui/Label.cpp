// Label on SDL_ttf; see Label.h.
#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/res/FileUtils.h"

namespace eng {

namespace {

// An empty font name tries this file through FileUtils first. Only when that gives no path does
// openFont turn to the system path below, which goes to SDL_ttf directly.
constexpr const char* kDefaultFontInContent = "Fonts/DejaVuSans.ttf";
constexpr const char* kDefaultFontOnSystem = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Larger text sizes are refused; nothing in the game comes near.
constexpr int kMaxFontSize = 1000;

// Opened fonts by (path, size); they stay open until the process ends.
struct FontCache {
    // A null value is a font that failed to open, so finding a key does not mean there is a font.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Fonts must be closed before TTF_Quit, because closing one needs the library that quitting
    // shuts down.
    ~FontCache() {
        for (auto& [key, font] : fonts) {
            if (font) TTF_CloseFont(font);
        }
        if (TTF_WasInit()) TTF_Quit();
    }
};

// Returns a font owned by the cache, so callers must not close it, or null on failure.
TTF_Font* openFont(const std::string& fontFile, int size) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    // A failed start is not remembered: the next call tries again, while logOnce keeps the log
    // short.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logOnce("ttf-init", "label: cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    std::string path;
    if (fontFile.empty()) {
        path = FileUtils::shared().fullPathForFilename(kDefaultFontInContent);
        if (path.empty()) path = kDefaultFontOnSystem;
    } else {
        path = FileUtils::shared().fullPathForFilename(fontFile);
        if (path.empty()) {
            // Refused names are logged by FileUtils.
            if (FileUtils::isSafeName(fontFile)) {
                logOnce("font-missing:" + fontFile, "label: missing font %s", fontFile.c_str());
            }
            return nullptr;
        }
    }
    // The key holds the resolved path, so two names that lead to the same file share one opened
    // font. Each size has its own entry.
    auto key = std::make_pair(path, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        logOnce("font-broken:" + path, "label: cannot open font %s: %s", path.c_str(),
                TTF_GetError());
    }
    // A broken font is remembered too, so that it is not opened again.
    fonts.emplace(key, font);
    return font;
}

// Gives one more line than there are newlines, so the result is never empty. "a\n\nb" becomes "a",
// "", "b"; an empty text becomes a single empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        // After a trailing newline this equals the text's length. Both find and substr accept that
        // position, and the last line comes out empty.
        start = nl + 1;
    }
    return lines;
}

}  // namespace

Ref<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return create(text, fontFile, fontSize, Size{}, TextAlignment::Center);
}

Ref<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                         Size dimensions, TextAlignment alignment) {
    Ref<Label> l(new Label());
    if (!l->init(text, fontFile, fontSize, dimensions, alignment)) return {};
    return l;
}

// The settings are stored before render(), which reads them from the members. The result is true
// even if rendering fails; the label then simply has no texture.
bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 Size dimensions, TextAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text does no work, so it does not retry a render that failed either. setDimensions
    // has no such check and renders on each call.
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    render();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    render();
}

void Label::render() {
    // Cleared first, so that the early returns below leave an empty label and not the previous
    // text.
    texture_ = nullptr;
    setContentSize({});
    // The negated comparison also refuses NaN, which a plain "<= 0" test would let through.
    if (!(fontSize_ > 0) || fontSize_ > kMaxFontSize) {
        logOnce("label-size:" + std::to_string(fontSize_), "label: refused font size %g",
                double(fontSize_));
        return;
    }
    // Fonts open at whole sizes: 12.5 becomes 13, and 0.3 rounds to 0 and is raised to 1.
    TTF_Font* font = openFont(fontFile_, std::max(1, int(std::lround(fontSize_))));
    if (!font) return;

    std::vector<std::string> lines = splitLines(text_);
    std::vector<Image> rendered;
    int textW = 0;
    // With a line skip of 14 and a font height of 16, lines are set 16 apart, so neighbours do not
    // overlap and the last one is not cut at the bottom.
    const int lineSkip = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    for (const std::string& line : lines) {
        Image img;
        if (!line.empty()) {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            // RGBA32 has its bytes in R, G, B, A order on any machine, so whole rows can be copied
            // into the image below.
            SDL_Surface* rgba =
                s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (s) SDL_FreeSurface(s);
            if (rgba && rgba->w > 0 && rgba->h > 0) {
                img = Image(rgba->w, rgba->h);
                SDL_LockSurface(rgba);
                for (int y = 0; y < rgba->h; ++y) {
                    // Copied row by row because a surface's pitch may be larger than its width
                    // times 4.
                    std::memcpy(
                        &img.rgba[size_t(y) * size_t(rgba->w) * 4],
                        static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                        size_t(rgba->w) * 4);
                }
                SDL_UnlockSurface(rgba);
            } else if (!rgba) {
                logOnce("label-render:" + line, "label: cannot render \"%s\": %s", line.c_str(),
                        TTF_GetError());
            }
            if (rgba) SDL_FreeSurface(rgba);
        }
        textW = std::max(textW, img.width);
        // Empty and failed lines are stored too, so the index still tells the line's place from
        // the top.
        rendered.push_back(std::move(img));
    }
    int textH = lineSkip * int(lines.size());
    // Fixed dimensions are rounded up to whole pixels, and the content size follows: a width of
    // 100.2 gives 101.
    int W = dimensions_.width > 0 ? int(std::ceil(dimensions_.width)) : textW;
    int H = dimensions_.height > 0 ? int(std::ceil(dimensions_.height)) : textH;
    if (textW <= 0) {
        // Nothing to see (empty or blank text): no texture; the size still follows the
        // dimensions, or the height of the lines, so that layouts do not jump.
        setContentSize({float(W), dimensions_.height > 0 || !text_.empty() ? float(H) : 0.0f});
        return;
    }
    Image canvas(W, H);
    for (size_t i = 0; i < rendered.size(); ++i) {
        const Image& img = rendered[i];
        if (img.empty()) continue;
        int x = 0;
        // A line wider than the canvas gets a negative x. With W 100 and a line of 120, centring
        // gives -10 and cuts 10 columns from both sides; right alignment gives -20 and cuts only
        // the left.
        if (alignment_ == TextAlignment::Center) x = (W - img.width) / 2;
        if (alignment_ == TextAlignment::Right) x = W - img.width;
        int y = int(i) * lineSkip;
        // Rows below the canvas are dropped, so a fixed height smaller than the text cuts off its
        // last lines.
        for (int row = 0; row < img.height && y + row < H; ++row) {
            if (y + row < 0) continue;
            for (int col = 0; col < img.width; ++col) {
                int cx = x + col;
                if (cx < 0 || cx >= W) continue;
                canvas.set(cx, y + row, img.at(col, row));
            }
        }
    }
    texture_ = Texture::createFromImage(canvas, Texture::Units::Pixels);
    setContentSize({float(W), float(H)});
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || texture_->empty()) return;
    Rect whole{0, 0, float(texture_->pixelWidth()), float(texture_->pixelHeight())};
    renderer.drawTexture(texture_, whole, getContentSize(), nodeToWorld,
                         Color4B(getColor(), getOpacity()), BlendFunc::normal());
}

}  // namespace eng
