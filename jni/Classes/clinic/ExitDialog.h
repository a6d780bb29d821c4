// ExitDialog: the small panel that asks "Do you want to quit ?" with a yes and a no button. Yes
// shrinks it away and ends the game (music paused first); no shrinks it away and runs the
// opener's callback. The opener adds it to its tree and animates it in.
//
// The dialog is a modal colour layer: from the moment it is added until it has closed (or while
// the game ends) only its two buttons take touches, so nothing of the screen beneath can be
// pressed meanwhile. It handles no touches itself. Closed, it stays in the tree at scale 0 and
// blocks nothing; the opener removes it when it opens a new one.
//
// Depends on: ModalLayer, Menu, ImageButton, Label, Director, SoundManager.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/ImageButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/ModalLayer.h"

namespace dokkly {

class ExitDialog : public eng::ModalLayer {
public:
    using Callback = std::function<void()>;

    // A window-sized, invisible dialog at (0, 0) with its panel built. `opener` (not retained)
    // and `callback` (may be empty; run after the no button) are kept; `text` is kept and not
    // shown. Empty Ref when the layer cannot be made.
    static eng::Ref<ExitDialog> create(eng::Node* opener, const std::string& text,
                                       Callback callback);
    bool init(eng::Node* opener, const std::string& text, Callback callback);

    // Builds the panel, its picture, the question and the two buttons.
    void setContent();
    // The no button: shrink away, then removeExitDialog.
    void closeDialog();
    // The yes button: shrink away, then quitGame.
    void destroySelf(eng::Node* sender);
    // Pauses the music and ends the director.
    void quitGame();
    // Takes the closed dialog out of play: it stops blocking the screen beneath, then the
    // opener's callback runs (when there is an opener and a callback). The dialog node itself
    // stays where it is, at scale 0.
    void removeExitDialog();

    const std::string& getText() const { return text_; }
    // For tests: the panel and its parts (null before setContent).
    eng::ColorLayer* getPanel() const { return panel_; }
    eng::Label* getQuestion() const { return question_; }
    eng::ImageButton* getYesButton() const { return yes_; }
    eng::ImageButton* getNoButton() const { return no_; }

private:
    // Scales the dialog to 0 in 0.25 s with a bounce, then runs `then`.
    void shrinkThen(std::function<void()> then);

    eng::Size windowSize_;
    eng::Node* opener_ = nullptr;
    Callback callback_;
    std::string text_;
    eng::ColorLayer* panel_ = nullptr;
    eng::Label* question_ = nullptr;
    eng::ImageButton* yes_ = nullptr;
    eng::ImageButton* no_ = nullptr;
};

}  // namespace dokkly
