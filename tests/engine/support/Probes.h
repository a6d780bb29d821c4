// Probes for scene tests: a layer that writes its life into a journal, an action that counts the
// frames it steps in, and bare nodes standing in for pictures. Depends on engine/scene/Layer and
// engine/action/Action.
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Object.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace testsupport {

// Writes "<name> enter", "<name> finish" (onEnterTransitionDidFinish), "<name> exit",
// "<name> cleanup" and "<name> destroyed" into the journal as they happen. With input on it
// takes touches and keys and also writes "<name> touch" for each touch set that begins and
// "<name> back" for the back key. The journal is not owned and must outlive the layer. Scenes
// whose first child it is are named "ProbeLayer".
class ProbeLayer : public eng::Layer {
public:
    static eng::Ref<ProbeLayer> create(std::vector<std::string>* journal, std::string name,
                                       bool input = false);
    ~ProbeLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

private:
    void note(const char* what);

    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

// Adds one to *counter every time it steps and never ends, so it steps exactly in the frames
// in which its node runs. The counter is not owned.
class CountSteps : public eng::Action {
public:
    explicit CountSteps(int* counter) : counter_(counter) {}
    void step(float) override { ++*counter_; }
    bool isDone() const override { return false; }
    eng::Ref<eng::Action> clone() const override {
        return eng::Ref<eng::Action>(new CountSteps(counter_));
    }

private:
    int* counter_;
};

// A bare node of `width` x `height` points: a picture for a button that draws nothing.
eng::Ref<eng::Node> picture(float width, float height);

}  // namespace testsupport
