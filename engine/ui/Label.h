// Label: a line (or lines) of text in a TrueType font, drawn as a texture.
//
// The font is a file found through FileUtils (e.g. "Fonts/GROBOLD.ttf"); an empty name is the
// engine's default font (DejaVu Sans: "Fonts/DejaVuSans.ttf" in the content, else the system's
// copy). The size is in points, which are window pixels, so the text is rendered at exactly the
// size it is shown. The content size is the rendered text's size in points — or the given
// dimensions, inside which the lines are aligned horizontally (left, centre, right) from the
// top. Lines are split at '\n'. setString renders again; colour and opacity are the node's and
// tint the (white) rendered text when it is drawn, so they cost no rendering.
//
// A missing or broken font, or a size that is not positive, is logged once: the label has size
// zero and draws nothing. The anchor is the centre.
//
// Depends on: Node, engine/res (FileUtils, Texture), engine/platform/Renderer, SDL2_ttf (inside
// the .cpp only). Engine thread only.
#pragma once

#include <string>

#include "engine/platform/Renderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

class Label : public Node {
public:
    // `fontSize` in points.
    static Ref<Label> create(const std::string& text, const std::string& fontFile, float fontSize);
    // With fixed dimensions (a zero width or height takes the text's own) and an alignment.
    static Ref<Label> create(const std::string& text, const std::string& fontFile, float fontSize,
                             Size dimensions, TextAlignment alignment);

    bool init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
              TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return alignment_; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    const std::string& getFontName() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    // The rendered text (null when there is none).
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void render();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
    Ref<Texture> texture_;
};

}  // namespace eng
