/*
 * Builds a menu item from up to three picture nodes and shows the one that fits its state. The
 * creators all lead to init, which checks the nodes, makes them children and keeps plain pointers
 * to them, relying on the child list to hold them. Changes of state go to MenuItem first;
 * showState then reads the state back and switches visibility.
 */
#include "engine/ui/ImageButton.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {
Ref<Node> spriteFromFile(const std::string& file) {
    // Null rather than an empty sprite, so that getShownImage falls back to the normal picture for
    // that state.
    if (file.empty()) return {};
    return Ref<Node>(Sprite::create(file));
}
}  // namespace

Ref<ImageButton> ImageButton::create(const std::string& normalFile, const std::string& pressedFile,
                                     Callback callback) {
    return create(normalFile, pressedFile, "", std::move(callback));
}

Ref<ImageButton> ImageButton::create(const std::string& normalFile, const std::string& pressedFile,
                                     const std::string& disabledFile, Callback callback) {
    return makeObject<ImageButton>(spriteFromFile(normalFile), spriteFromFile(pressedFile),
                                   spriteFromFile(disabledFile), std::move(callback));
}

Ref<ImageButton> ImageButton::createWithNodes(Ref<Node> normal, Ref<Node> pressed,
                                              Ref<Node> disabled, Callback callback) {
    return makeObject<ImageButton>(std::move(normal), std::move(pressed), std::move(disabled),
                                   std::move(callback));
}

bool ImageButton::init(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled, Callback callback) {
    if (!MenuItem::init()) return false;
    if (!normal) {
        log("ImageButton: a button needs a normal picture");
        return false;
    }
    // All three are checked before any is added, so a refusal leaves every node as it was.
    for (const Ref<Node>& image : {normal, pressed, disabled}) {
        if (image && image->getParent()) {
            log("ImageButton: a picture that is already in the tree cannot be used");
            return false;
        }
    }
    normal_ = normal.get();
    pressed_ = pressed.get();
    disabled_ = disabled.get();
    for (Node* image : {normal_, pressed_, disabled_}) {
        // One node may stand for several states; it is added once.
        if (!image || image->getParent() == this) continue;
        // Sprites are anchored at their centre; without this, a picture would be centred on the
        // button's lower-left corner.
        image->setAnchorPoint({0, 0});
        image->setPosition({0, 0});
        addChild(image);
    }
    setContentSize(normal_->getContentSize());
    callback_ = std::move(callback);
    // Needed once here, because until now every added picture has kept its own visibility and
    // several could show at once.
    showState();
    return true;
}

Node* ImageButton::getShownImage() const {
    // Disabled is tested first and wins over pressed. A disabled button that has no disabled
    // picture shows the normal one, even while selected.
    if (!isEnabled() && disabled_) return disabled_;
    if (isEnabled() && isSelected() && pressed_) return pressed_;
    return normal_;
}

void ImageButton::showState() {
    Node* shown = getShownImage();
    for (Node* image : {normal_, pressed_, disabled_}) {
        // Compares nodes, not states, so a node used for both normal and pressed gets the same
        // answer each time and isn't hidden by its second turn.
        if (image) image->setVisible(image == shown);
    }
}

void ImageButton::activate() {
    // A disabled button ignores the call even when it is made directly from code.
    if (!isEnabled() || !callback_) return;
    // Keep the button and the callback alive through the call: the callback may remove the
    // button or replace itself.
    Ref<ImageButton> keep(this);
    Callback callback = callback_;
    callback(this);
}

void ImageButton::selected() {
    MenuItem::selected();
    showState();
}

void ImageButton::unselected() {
    MenuItem::unselected();
    showState();
}

void ImageButton::setEnabled(bool enabled) {
    // The base class must store the new state first, as showState picks the picture from
    // isEnabled().
    MenuItem::setEnabled(enabled);
    showState();
}

void ImageButton::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden pictures are set as well, so one that appears later in a fade already matches.
    for (Node* image : {normal_, pressed_, disabled_}) {
        if (image) image->setOpacity(opacity);
    }
}

void ImageButton::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, pressed_, disabled_}) {
        if (image) image->setColor(color);
    }
}

}  // namespace eng
