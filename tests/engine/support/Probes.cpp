/*
 * Turns a layer's lifecycle and input callbacks into lines of a journal shared by several layers,
 * so a test can compare their order across scenes.
 */
#include "support/Probes.h"

#include <utility>

namespace testsupport {

eng::Ref<ProbeLayer> ProbeLayer::create(std::vector<std::string>* journal, std::string name,
                                        bool input) {
    eng::Ref<ProbeLayer> layer = eng::makeObject<ProbeLayer>();
    layer->journal_ = journal;
    layer->name_ = std::move(name);
    // Without input neither touch nor keypad is enabled on the layer here.
    if (input) {
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
    }
    return layer;
}

ProbeLayer::~ProbeLayer() {
    note("destroyed");
}

void ProbeLayer::onEnter() {
    // The base class enters first, so the line marks a finished step; onExit() and cleanup() write
    // theirs before the base call.
    Layer::onEnter();
    note("enter");
}

void ProbeLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    note("finish");
}

void ProbeLayer::onExit() {
    note("exit");
    Layer::onExit();
}

void ProbeLayer::cleanup() {
    note("cleanup");
    Layer::cleanup();
}

void ProbeLayer::touchesBegan(const eng::TouchSet&) {
    note("touch");
}

void ProbeLayer::keyBackClicked() {
    note("back");
}

void ProbeLayer::note(const char* what) {
    // A layer named "A" noting "enter" adds "A enter"; the journal pointer must not be null.
    journal_->push_back(name_ + " " + what);
}

eng::Ref<eng::Node> picture(float width, float height) {
    eng::Ref<eng::Node> node = eng::Node::create();
    node->setContentSize({width, height});
    return node;
}

}  // namespace testsupport
