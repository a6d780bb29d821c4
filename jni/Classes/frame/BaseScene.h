// BaseScene: the common frame of every screen. A layer placed alone in an engine scene that
// gives the screen its background picture, the window size, the background music start, the
// back and menu keys, the collapsible column of common buttons (home, replay, sound) and a
// bouncing arrow that points the child at the next thing to touch.
//
// A screen derives from it, calls BaseScene::init() first in its own init, then setBackground,
// then builds its content. The frame keeps plain pointers to nodes of its own tree; the scene
// graph owns them and they go with the screen.
//
// A screen leaves only through goTo(route): the visit's routing table (visit/Routes.h) knows
// which screen each route leads to and how it comes in, so no screen includes another.
//
// Depends on: engine scene/ui/action, GameManager, SoundManager, ActionsManager, the routing
// table (visit/Routes.h).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "visit/Routes.h"

namespace dokkly {

class BaseScene : public eng::Layer {
public:
    // Initialises the layer, restarts "Sounds/bg.wav" (paused while the music is muted), reads
    // the window size and enables the back and menu keys. False only when the layer cannot be
    // initialised.
    bool init();

    // Makes the sprite of `file` the screen's background: centred in the window, depth 0. A
    // missing file gives an empty background (logged by the texture cache).
    void setBackground(const std::string& file);
    // Adds the common button column (closed) near the top-left corner of the background; its
    // sound button shows whether the music is muted. Call after setBackground.
    void addBaseButtons();
    // Adds a bouncing arrow at `point` (background space, depth 1) and keeps it as
    // pointingArrow; an earlier arrow stays where it is.
    void showPointingArrow(eng::Vec2 point);

    // Stops the last pointing arrow's bobbing and hides it; nothing when there is none.
    void hidePointingArrow();
    // Adds the next arrow, an image button "4_Treatment/BoneScene/Arrow.png" at (W - 0.6 x its
    // width, y) in screen space, alone in a menu on the screen at depth 15 that fades in over
    // 0.3 s; the arrow squashes and stretches forever. `pressed` runs on every press. Returns the
    // arrow (owned by the tree), or null (logged) when it cannot be made.
    eng::ImageButton* addNextArrow(float y, std::function<void()> pressed);
    // The same arrow at `point` of `parent` (the background, for the treatments), its menu at
    // `parent`'s origin and depth 15. Where a tall window cuts the background's sides, the arrow
    // moves in as far as keeps it whole inside the window.
    eng::ImageButton* addNextArrowAt(eng::Node* parent, eng::Vec2 point,
                                     std::function<void()> pressed);
    // Moves `node` (placed in its parent's space) just far enough that its box, grown about its
    // centre by `growth` (the largest scale its actions give it), lies inside the window, where
    // a window narrower than 3:4 crops the background's sides. A node that fits stays where it
    // is; one larger than the window keeps its left and bottom edges inside.
    void keepInsideWindow(eng::Node* node, float growth = 1);

    // The column's buttons.
    virtual void onMenuButtonClicked();
    virtual void onHomeButtonClicked();
    virtual void onRefreshButtonClicked();
    virtual void onSoundButtonClicked();

    // The menu key pauses the music and ends the director (the application closes).
    void keyMenuClicked() override;

    // Leaves for the route's screen through the route's transition, playing the click where the
    // route has one (see visit/Routes.h). Does nothing at all on a screen that is already
    // leaving, so a timed step or a second press cannot move on twice. A screen that is not
    // built yet: logs "<name> is not available yet" and stays (the click still sounds).
    void goTo(Route route);

    // True once this screen is being replaced: a replacement waits for the next frame, or a
    // transition is taking this screen's scene out. A leaving screen still runs its actions
    // while the transition lasts; goTo checks this itself, other timed steps that must not
    // outlive the screen (a sound, an ad request) check it.
    bool isLeaving() const;

    // The window size read at init.
    eng::Size windowSize;
    // The screen's background picture (most content is its child) and the last pointing arrow;
    // both owned by the tree, null until set.
    eng::Sprite* background = nullptr;
    eng::Sprite* pointingArrow = nullptr;

    // For tests and screens: the column's parts (null before addBaseButtons).
    eng::Menu* getBaseMenu() const { return baseMenu_; }
    eng::ImageButton* getMenuButton() const { return menuButton_; }
    eng::ImageButton* getHomeButton() const { return homeButton_; }
    eng::ImageButton* getRefreshButton() const { return refreshButton_; }
    eng::ImageButton* getSoundButton() const { return soundButton_; }
    eng::Sprite* getSoundSprite() const { return soundSprite_; }
    bool isMenuOpen() const { return menuOpen_; }

protected:
    // An engine scene holding a new `Screen` as its only child; an empty scene (logged) when the
    // screen cannot be created.
    template <class Screen>
    static eng::Ref<eng::Scene> sceneWith() {
        eng::Ref<eng::Scene> scene = eng::Scene::create();
        eng::Ref<Screen> screen = Screen::create();
        if (!screen) {
            eng::log("a screen could not be created; its scene stays empty");
            return scene;
        }
        if (scene) scene->addChild(screen.get());
        return scene;
    }

private:
    eng::Menu* baseMenu_ = nullptr;
    eng::ImageButton* menuButton_ = nullptr;
    eng::ImageButton* homeButton_ = nullptr;
    eng::ImageButton* refreshButton_ = nullptr;
    eng::ImageButton* soundButton_ = nullptr;
    eng::Sprite* soundSprite_ = nullptr;
    bool menuOpen_ = false;
};

}  // namespace dokkly
