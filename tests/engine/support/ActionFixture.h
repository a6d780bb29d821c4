// A fixture for tests that drive actions through the action manager alone (no director): a
// clean manager, a running root node to put nodes under, and frames stepped by hand.
// Depends on engine/action/ActionManager and engine/scene/Node.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/scene/Node.h"

namespace testsupport {

class ActionFixture : public ::testing::Test {
protected:
    // Resets the action manager and starts a root node running.
    void SetUp() override;
    // Removes every node (stopping their actions), stops the root and resets the manager.
    void TearDown() override;
    // A new node under the running root, which owns it.
    eng::Node* addNode();
    // Steps the action manager `n` times by `dt` seconds.
    static void frames(int n, float dt = 1.0f / 60.0f);

    eng::Ref<eng::Node> root_;
};

}  // namespace testsupport
