/*
 * Brackets each test between two resets of the shared action manager, with time moving only
 * through explicit update calls.
 */
#include "support/ActionFixture.h"

#include "engine/action/ActionManager.h"

namespace testsupport {

void ActionFixture::SetUp() {
    eng::ActionManager::shared().reset();
    root_ = eng::Node::create();
    // Entered by hand, since no director does it here.
    root_->onEnter();
}

void ActionFixture::TearDown() {
    root_->removeAllChildren();
    root_->onExit();
    root_ = nullptr;
    eng::ActionManager::shared().reset();
}

eng::Node* ActionFixture::addNode() {
    eng::Ref<eng::Node> n = eng::Node::create();
    root_->addChild(n);
    return n.get();
}

void ActionFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng::ActionManager::shared().update(dt);
}

}  // namespace testsupport
