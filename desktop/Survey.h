// Survey: what the running screen offers a finger, read off its scene tree for the monkey, and
// the tally of the screens a run reached.
//
// surveyRunningScreen walks the running scene's visible nodes:
//   - buttons: menu items that take a press (enabled, visible up the tree, their centre inside
//     the frame and seen through any clipping scroll view);
//   - things: sprites and colour layers (also invisible touch boxes such as a mouth target)
//     smaller than half the frame, centre inside it; backgrounds, full-window films and the
//     parts of buttons are left out;
//   - draggables: every enabled eng::Drag: where its claim region (the node it carries, or its
//     box) shows on the frame, the centres of the carried node and of its visible parts, and
//     the aims its screen gives (eng::DragAim); a drag that claims touches anywhere marks the
//     screen as one where any drag steers, and counts as a draggable only by its aims;
//   - the pointing arrow of a game screen (dokkly::BaseScene::pointingArrow), when it shows.
// Points are the frame's (window points moved by the game area's corner), as the monkey's touches
// are; "inside" means inside the game area.
//
// ScreenTally counts, frame by frame, which screen is running (transitions apart) and prints
// the monkey's closing summary against the routing table's screens:
//   monkey: 40000 events, 1234567 frames, 12 restarts
//   monkey: screen MainMenuScene 81234 frames, first at event 0
//   monkey: screen OperationScene not reached
//   monkey: reached 15 of 15 screens
// A screen the routing table has no builder for yet shows as "not built" and is not counted.
//
// Depends on: the engine's Director, Node, Menu, Drag; the game's BaseScene and routing table.
// Engine thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "desktop/Monkey.h"

namespace eng {
class Scene;
}

namespace desktop {

ScreenView surveyRunningScreen();

class ScreenTally {
public:
    // One frame has been drawn (or stepped) with `scene` running, `events` monkey events into
    // the run.
    void frame(eng::Scene* scene, int events);
    void restarted() { ++restarts_; }

    // Frames counted on each screen, by name.
    const std::map<std::string, uint64_t>& frames() const { return frames_; }

    void print(std::FILE* out, int events) const;

private:
    std::map<std::string, uint64_t> frames_;
    std::map<std::string, int> firstEvent_;  // the event at which each screen first ran
    uint64_t total_ = 0, restarts_ = 0;
};

}  // namespace desktop
