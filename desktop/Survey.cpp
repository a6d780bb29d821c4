/*
 * Looks at the running scene and lists what a player could press, drag or touch, and keeps count
 * of the screens a run has shown. surveyRunningScreen finds the pointing arrow first, then a
 * Surveyor walks the node tree and sorts visible nodes into buttons, draggables and plain things,
 * writing them to the view as points of the frame. Nodes are measured in window points and moved
 * by the game area's corner only when stored. ScreenTally is separate: it is fed once per frame
 * and prints its totals against the table of screens.
 */
#include "desktop/Survey.h"

#include <algorithm>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Drag.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "frame/BaseScene.h"
#include "visit/Routes.h"

namespace desktop {
namespace {

// Things as large as this share of the frame are backgrounds, films and dark layers.
constexpr double kLargestThing = 0.5;

// The window box of `node`'s content.
eng::Rect windowBox(const eng::Node& node) {
    return node.boundingBoxIn(nullptr);
}

class Surveyor {
public:
    // Two spaces meet here: `area_` starts at 0,0 and serves the on-screen tests, while `corner_`
    // is where the game area begins in the frame and is added by point(). Test positions before
    // calling point(), not after.
    explicit Surveyor(ScreenView& view) : view_(view) {
        eng::Size win = eng::Director::shared().getWinSize();
        area_ = {0, 0, win.width, win.height};
        corner_ = eng::Director::shared().getGameArea().inFramePoints().origin;
    }

    // A window point (the game area's) as a point of the frame.
    Point point(eng::Vec2 p) const { return {corner_.x + p.x, corner_.y + p.y}; }

    // An invisible node or the arrow is skipped with its whole subtree. `inButton` is passed by
    // value, so it holds for a button's descendants but not for its siblings.
    void walk(eng::Node* node, bool inButton) {
        if (!node->isVisible() || node == arrow_) return;
        if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
            addButton(*item);
            // Set even if addButton turned the item down, so the sprites of a disabled button are
            // not listed as things either.
            inButton = true;
        } else if (auto* drag = dynamic_cast<eng::Drag*>(node)) {
            addDraggable(*drag);
        } else if (!inButton &&
                   (dynamic_cast<eng::Sprite*>(node) || dynamic_cast<eng::ColorLayer*>(node))) {
            addThing(*node);
        }
        for (const auto& child : node->getChildren()) walk(child.get(), inButton);
    }

    void setArrow(const eng::Node* arrow) { arrow_ = arrow; }

private:
    bool onScreen(eng::Vec2 p) const { return area_.containsPoint(p); }

    void addButton(const eng::MenuItem& item) {
        // The parent may be something other than a Menu; then the cast gives null and only the
        // item's own state counts.
        auto* menu = dynamic_cast<const eng::Menu*>(item.getParent());
        if (!item.isTouchable() || (menu && !menu->isEnabled())) return;
        eng::Rect box = windowBox(item);
        eng::Vec2 c{box.midX(), box.midY()};
        // Only the centre is tested, since that is the point stored: a button half off the screen
        // still counts while its middle is inside and not clipped away.
        if (onScreen(c) && item.isSeenThroughClipsAt(c)) view_.buttons.push_back(point(c));
    }

    void addThing(const eng::Node& node) {
        eng::Rect box = windowBox(node);
        if (box.size.width <= 0 || box.size.height <= 0) return;
        // Compares areas, not sides: in a 480 x 320 window the limit is 76800, so a 300 x 300 node
        // (90000) is left out and a 480 x 100 strip (48000) stays.
        if (double(box.size.width) * box.size.height >
            kLargestThing * area_.size.width * area_.size.height) {
            return;
        }
        eng::Vec2 c{box.midX(), box.midY()};
        if (onScreen(c) && node.isSeenThroughClipsAt(c)) view_.things.push_back(point(c));
    }

    void addDraggable(const eng::Drag& drag) {
        if (!drag.isEnabled() || !drag.isRunning()) return;
        // The screen's aims, from the drag's space to the frame's.
        const eng::Node* space = drag.getSpace();
        // Aims are given in the drag's space; without one they are taken as window points already.
        auto toFrame = [&](eng::Vec2 p) {
            return point(space ? space->convertToWorldSpace(p) : p);
        };
        std::vector<ScreenView::Aim> aims;
        for (const eng::DragAim& a : drag.aims()) aims.push_back({toFrame(a.from), toFrame(a.to)});
        eng::Node* carried = drag.getParent();
        eng::Rect region;
        switch (drag.getClaim()) {
            case eng::DragClaim::Anywhere:
                // Such a drag has no region to aim at, so the flag is set in any case, and an
                // entry is added only if there are aims, starting at the first one's origin. Its
                // handles stay empty.
                view_.dragAnywhere = true;
                if (!aims.empty()) view_.draggables.push_back({aims.front().from, {}, aims});
                return;
            case eng::DragClaim::Parent:
                if (!carried) return;
                region = windowBox(*carried);
                break;
            case eng::DragClaim::Box:
                region = space ? space->nodeToWorldTransform().apply(drag.getBox()) : drag.getBox();
                break;
        }
        // The middle of what shows of the region.
        float x0 = std::max(region.minX(), area_.minX()),
              x1 = std::min(region.maxX(), area_.maxX());
        // Cutting the region to the game area keeps the starting point on screen: a region from x
        // -100 to 100 leaves 0 to 100, so the middle is 50 and not 0. If nothing is left, no
        // draggable is listed.
        float y0 = std::max(region.minY(), area_.minY()),
              y1 = std::min(region.maxY(), area_.maxY());
        if (x0 >= x1 || y0 >= y1) return;
        ScreenView::Draggable d;
        d.aims = std::move(aims);
        d.from = point({(x0 + x1) / 2, (y0 + y1) / 2});
        // Only a drag that claims its parent has a node tree to take handles from; a box offers
        // its visible middle as the single handle.
        if (carried && drag.getClaim() == eng::DragClaim::Parent) {
            addHandles(*carried, d.handles);
        } else {
            d.handles.push_back(d.from);
        }
        view_.draggables.push_back(std::move(d));
    }

    // The centres of `node` and of its visible parts that have a size.
    void addHandles(const eng::Node& node, std::vector<Point>& out) {
        eng::Rect box = windowBox(node);
        if (box.size.width > 0 && box.size.height > 0) out.push_back(point(box.center()));
        for (const auto& child : node.getChildren()) {
            if (child->isVisible() && !dynamic_cast<const eng::Drag*>(child.get())) {
                addHandles(*child, out);
            }
        }
    }

    ScreenView& view_;
    eng::Rect area_;  // the game area in window points
    eng::Vec2 corner_;
    const eng::Node* arrow_ = nullptr;
};

}  // namespace

ScreenView surveyRunningScreen() {
    ScreenView view;
    eng::Scene* scene = eng::Director::shared().getRunningScene();
    if (!scene) return view;
    view.screen = scene->name();
    view.changing = scene->isTransition();
    // During a transition only the name and this flag are filled in; the lists stay empty.
    if (view.changing) return view;
    Surveyor surveyor(view);
    for (const auto& child : scene->getChildren()) {
        auto* screen = dynamic_cast<const dokkly::BaseScene*>(child.get());
        if (!screen || !screen->pointingArrow || !screen->pointingArrow->isVisible()) continue;
        eng::Rect box = windowBox(*screen->pointingArrow);
        view.arrow = surveyor.point(box.center());
        // Must come before the walk, which would otherwise list the arrow's own sprites as things.
        surveyor.setArrow(screen->pointingArrow);
    }
    surveyor.walk(scene, false);
    return view;
}

// Every call adds to the total, but frames without a scene or inside a transition belong to no
// screen, so the screens' counts may add up to less than the total.
void ScreenTally::frame(eng::Scene* scene, int events) {
    ++total_;
    if (!scene || scene->isTransition()) return;
    std::string name = scene->name();
    // A new name starts at zero in the map, so a count of 1 marks the first frame of that screen,
    // the one time its event number is stored.
    if (++frames_[name] == 1) firstEvent_[name] = events;
}

void ScreenTally::print(std::FILE* out, int events) const {
    std::fprintf(out, "monkey: %d events, %llu frames, %llu restarts\n", events,
                 static_cast<unsigned long long>(total_),
                 static_cast<unsigned long long>(restarts_));
    int built = 0, reached = 0;
    for (int i = 0; i < static_cast<int>(dokkly::ScreenId::Count); ++i) {
        const dokkly::ScreenRow& row = dokkly::screenRow(static_cast<dokkly::ScreenId>(i));
        if (!row.build) {
            std::fprintf(out, "monkey: screen %s not built\n", row.name);
            continue;
        }
        ++built;
        // Goes through the table of screens and not the tally, so unreached screens are printed
        // too. A scene counts only if its name equals the row's name.
        auto it = frames_.find(row.name);
        if (it == frames_.end()) {
            std::fprintf(out, "monkey: screen %s not reached\n", row.name);
            continue;
        }
        ++reached;
        // at() finds an entry here because frame() fills both maps in the same call.
        std::fprintf(out, "monkey: screen %s %llu frames, first at event %d\n", row.name,
                     static_cast<unsigned long long>(it->second), firstEvent_.at(row.name));
    }
    std::fprintf(out, "monkey: reached %d of %d screens\n", reached, built);
}

}  // namespace desktop
