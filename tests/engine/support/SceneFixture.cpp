/*
 * Resets the shared director on both sides of each test, dropping leftover state.
 */
#include "support/SceneFixture.h"

namespace testsupport {

void SceneFixture::SetUp() {
    director.reset();
    scene = eng::Scene::create();
    director.runWithScene(scene);
    director.stepFrames(1);
}

void SceneFixture::TearDown() {
    director.reset();
}

}  // namespace testsupport
