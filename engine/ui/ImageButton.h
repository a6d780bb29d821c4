// ImageButton: a menu item that shows one picture normally, another while pressed and
// optionally a third while disabled, and calls its callback when tapped.
//
// The pictures are child nodes of the button, placed with their lower-left corner at the
// button's origin: sprites made from files, or any nodes given by the caller (the sound button
// shows a sprite it changes itself). One node may serve for several states. The button's content
// size is that of the normal picture when the button is made. It passes its opacity and colour
// on to its pictures (a menu fading its buttons fades their pictures).
//
// Depends on: MenuItem, Sprite (pictures from files).
#pragma once

#include <functional>
#include <string>

#include "engine/ui/MenuItem.h"

namespace eng {

class ImageButton : public MenuItem {
public:
    using Callback = std::function<void(ImageButton* button)>;

    // Pictures from files; a missing file gives an empty picture (logged by the texture cache)
    // and so a button that cannot be hit. An empty `disabledFile` means none.
    static Ref<ImageButton> create(const std::string& normalFile, const std::string& pressedFile,
                                   Callback callback = {});
    static Ref<ImageButton> create(const std::string& normalFile, const std::string& pressedFile,
                                   const std::string& disabledFile, Callback callback);
    // Pictures given as nodes (retained as children). `normal` is required; `pressed` and
    // `disabled` may be null (the normal picture stands in). Fails (empty Ref, log line) when
    // `normal` is null or one of them already has a parent.
    static Ref<ImageButton> createWithNodes(Ref<Node> normal, Ref<Node> pressed,
                                            Ref<Node> disabled = {}, Callback callback = {});
    bool init(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled, Callback callback);

    // Replaces the callback (may be empty).
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    Node* getNormalImage() const { return normal_; }
    Node* getPressedImage() const { return pressed_; }
    Node* getDisabledImage() const { return disabled_; }
    // The picture that is shown now.
    Node* getShownImage() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

private:
    void showState();

    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
    Callback callback_;
};

}  // namespace eng
