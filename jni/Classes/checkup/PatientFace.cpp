#include "checkup/PatientFace.h"

#include <memory>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "frame/GameManager.h"

namespace dokkly {

using namespace eng;

namespace {

// The mouth target, in design points (window-scaled), and its corner on the face.
constexpr float kMouthWidthDesign = 350;
constexpr float kMouthHeightDesign = 100;
constexpr Vec2 kMouthCorner{0.3f, 0.1f};
// Expressions stand this high on the face.
constexpr float kExpressionHeight = 0.4f;
// A tool's wobble: 5 degrees each way, 0.5 s each; taken, it turns upright this fast.
constexpr float kWobbleDegrees = 5;
constexpr float kWobbleSeconds = 0.5f;
constexpr float kUprightSeconds = 0.1f;

std::string patientPicture(const std::string& what) {
    return "Character/" + GameManager::sharedGameManager()->characterPrefix + what;
}

}  // namespace

Ref<PatientFace> PatientFace::create() {
    return makeObject<PatientFace>();
}

bool PatientFace::init() {
    if (!initWithFile(patientPicture("face.png"))) return false;
    showExpression("default_expression.png", 0.5f);
    Size f = getContentSize();
    // An invisible box over the lips: the tools stop there.
    Ref<ColorLayer> mouth = ColorLayer::create(
        Color4B(0, 255, 0, 0), GameManager::getWidthAdjustedPoint(kMouthWidthDesign),
        GameManager::getHeightAdjustedPoint(kMouthHeightDesign));
    if (mouth) {
        mouthTarget_ = mouth.get();
        mouthTarget_->setPosition(kMouthCorner.x * f.width, kMouthCorner.y * f.height);
        addChild(mouthTarget_, 0);
    } else {
        log("PatientFace: the mouth target could not be made; no tool can reach the mouth");
    }
    return true;
}

void PatientFace::showExpression(const std::string& name, float x) {
    if (expression_) expression_->removeFromParent();
    Ref<Sprite> look = Sprite::create(patientPicture(name));
    expression_ = look.get();
    Size f = getContentSize();
    expression_->setPosition(x * f.width, kExpressionHeight * f.height);
    addChild(expression_, 0);
}

Rect PatientFace::mouthBoxIn(const Node* space) const {
    return mouthTarget_ ? mouthTarget_->boundingBoxIn(space) : Rect();
}

Vec2 PatientFace::mouthPointIn(const Node* space, Vec2 designOffset) const {
    if (!mouthTarget_) return {};
    float perDesignPoint = 1 / Director::shared().getContentScaleFactor();
    return convertToSpace(mouthTarget_->getPosition() + designOffset * perDesignPoint, space);
}

Drag* PatientFace::bringToMouth(Sprite* tool, std::function<void()> taken,
                                std::function<void()> arrived) {
    if (!tool || !tool->getParent()) {
        log("PatientFace: a tool outside the tree cannot be brought to the mouth");
        return nullptr;
    }
    Ref<RotateBy> tilt = RotateBy::create(kWobbleSeconds, kWobbleDegrees);
    tool->runAction(RepeatForever::create(Sequence::create({tilt, tilt->reverse()})));

    // The drag ends itself on arrival; the callbacks reach it through this slot.
    auto self = std::make_shared<Drag*>(nullptr);
    Ref<Drag> drag = Drag::create({
        .space = tool->getParent(),
        .began =
            [taken = std::move(taken)](const DragEvent&) {
                if (taken) taken();
                return true;
            },
        .moved =
            [this, tool, self, arrived = std::move(arrived)](const DragEvent& e) {
                tool->stopAllActions();
                tool->runAction(RotateTo::create(kUprightSeconds, 0));
                // The centre follows the finger exactly: no grab offset.
                tool->setPosition(e.point);
                if (!mouthTarget_ ||
                    !tool->boundingBox().intersects(mouthBoxIn(tool->getParent()))) {
                    return;
                }
                (*self)->end();
                if (arrived) arrived();
            },
        // Lifted or cancelled, the tool lies where it is and does not wobble again.
        .dropped = {},
        // Its centre onto the middle of the lips.
        .aims =
            [this, tool] {
                std::vector<DragAim> aims;
                if (mouthTarget_ && tool->getParent()) {
                    aims.push_back({tool->getPosition(), mouthBoxIn(tool->getParent()).center()});
                }
                return aims;
            },
    });
    if (!drag) {
        log("PatientFace: the tool's drag could not be made");
        return nullptr;
    }
    *self = drag.get();
    tool->addChild(drag.get());
    return drag.get();
}

}  // namespace dokkly
