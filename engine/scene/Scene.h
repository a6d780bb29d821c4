// Scene: the root of a screen's tree; the director runs one at a time.
//
// A scene is window-sized, with its anchor in the middle not counting (its position names its
// lower-left corner). Its name is what the trace records when it starts running: the name set
// with setName, or else the type name of its first child (a game screen is a layer placed alone
// in a scene, so the scene takes the screen's class name), or "Scene" when it has no children.
// Transitions are scenes too: they answer isTransition() with true and name themselves after
// the scene they bring in.
//
// Depends on: Node, Director (for the window size at init).
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Ref<Scene> create();
    bool init();

    // True for a scene that plays a transition between two others; no input reaches either
    // scene while it runs.
    virtual bool isTransition() const { return false; }

    // The name of the screen (see above).
    virtual std::string name() const;
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// The class name of `node`'s dynamic type, without namespace ("StatusScene", "Layer").
std::string typeNameOf(const Node& node);

}  // namespace eng
