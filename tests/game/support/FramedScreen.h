// A plain screen on the scene frame with the reception's background and the common button
// column, like the stations have, and nothing of its own: what the frame and the routing table
// are tried on.
#pragma once

#include "frame/BaseScene.h"

namespace gametest {

class FramedScreen : public dokkly::BaseScene {
public:
    static eng::Ref<FramedScreen> create() { return eng::makeObject<FramedScreen>(); }
    static eng::Ref<eng::Scene> scene() { return sceneWith<FramedScreen>(); }
    bool init() {
        if (!BaseScene::init()) return false;
        setBackground("1_DocTable/Background.png");
        addBaseButtons();
        return true;
    }
};

}  // namespace gametest
