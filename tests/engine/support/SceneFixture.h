// A fixture for tests that need the director running a scene: a clean director whose running
// scene is an empty one, started by one stepped frame. Depends on engine/scene/Director.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

class SceneFixture : public ::testing::Test {
protected:
    // Resets the director, runs `scene` and steps one frame, so it is running.
    void SetUp() override;
    // Resets the director (the scene exits and is cleaned up).
    void TearDown() override;

    eng::Director& director = eng::Director::shared();
    eng::Ref<eng::Scene> scene;
};

}  // namespace testsupport
