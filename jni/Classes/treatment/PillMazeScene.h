// PillMazeScene: the pill maze, opened from the status board's pill-maze cross-hair. A pill
// starts at the top left and the child steers it with a finger through one of the two built-in
// mazes (chosen by the strong random source) down into the clean stomach under the maze's exit.
// The finger does not carry the pill: every move of a drag, anywhere on the screen, sets the
// pill's velocity towards the finger (as it stood to the pill when the drag began), and the
// maze's walls stop it. When the pill touches the stomach's goal area the treatment is done and
// the next arrow leads back to the board.
//
// Spaces: the maze picture, the pill and the physics world live in the screen's space (the
// window's points), the world in metres (kPointsPerMetre points a metre) with the wall body at
// the window centre, so a wall point is (maze width x fx, maze height x fy) from the centre. The
// stomach, its goal area and the arrows live in the background's space; the goal test compares
// window boxes.
//
// The world is the screen's: it dies with it, and it is stepped only from the screen's update
// (once a frame, 10 velocity and 10 position iterations, the frame's dt), which stops when the
// screen leaves the tree.
//
// Depends on: BaseScene, GameManager (mazesList, treatmentFlags), Maze, SoundManager, the
// engine's physics and drag helper, the analytics bridge, the routing table (back to the board).
#pragma once

#include <cstdint>

#include "content/Maze.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Drag.h"
#include "frame/BaseScene.h"

namespace dokkly {

class PillMazeScene : public BaseScene {
public:
    static eng::Ref<PillMazeScene> create();
    static eng::Ref<eng::Scene> scene();
    bool init();

    // The maze a draw of the strong random source picks: index 1 (maze 2) when r mod 100 is
    // above 50, else index 0 (maze 1).
    static int mazeIndexFor(uint32_t r);

    // Builds the maze picture, the world with its walls and the pill, and the clean stomach with
    // its goal area.
    void setMaze();
    // The back arrow, in a menu on the background.
    void addNavButtons();
    // The next arrow, once the pill is in: on the background at (0.8, 0.17) of it, fading in and
    // wobbling (BaseScene::addNextArrowAt).
    void showNextArrow();
    // Both arrows: back to the status board (Route::TreatmentDone).
    void nextButtonCallback();
    // Back to the board (Route::TreatmentBack); treatmentFlags stay as they are.
    void keyBackClicked() override;

    // Steps the world, lets the pill sprite follow its body and runs the goal test.
    void update(float dt) override;

    // A drag begins at `point` (screen space): the pill keeps its place relative to the finger.
    void grabAt(eng::Vec2 point);
    // A drag moves to `point`: the pill's velocity is set towards point + the grab offset, 2 x the
    // horizontal and 3 x the vertical distance in metres per second. Nothing once completed.
    void steerTowards(eng::Vec2 point);

    // Whether the pill's box touches the goal area's (window boxes; touching edges count).
    bool pillInGoal() const;
    bool isCompleted() const { return completed_; }
    // The pill's radius in metres: 0.4 metres on a 1024 point high window.
    float pillRadius() const;

    // The maze (an entry of GameManager::mazesList) and the pictures' sizes.
    Maze* maze = nullptr;
    eng::Size backgroundSize;
    eng::Size mazeSize;
    // Pill position minus the touch point, taken when a drag begins.
    eng::Vec2 touchOffset;

    // The world (the screen's own) and its two bodies.
    eng::Ref<eng::PhysicsWorld> world;
    eng::PhysicsBody* wallBody = nullptr;
    eng::PhysicsBody* pillBody = nullptr;

    // Nodes of the station, owned by the tree.
    eng::Sprite* mazePicture = nullptr;
    eng::Sprite* pill = nullptr;
    eng::Sprite* cleanStomach = nullptr;
    eng::ColorLayer* goalArea = nullptr;
    eng::ImageButton* nextButton = nullptr;  // null until the pill is in
    eng::ImageButton* backButton = nullptr;
    // Follows the one finger of a drag anywhere on the screen.
    eng::Drag* steering = nullptr;

    // Touches on or off: the steering drag follows.
    void setTouchEnabled(bool enabled) override;

private:
    void complete();

    bool completed_ = false;
};

}  // namespace dokkly
