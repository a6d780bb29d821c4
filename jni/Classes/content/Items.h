// The item kinds: Bandage, Plaster, Stethoscope and Bone. Each has a factory taking every field
// (name, kind, image name, the two integers, then its own extras) that returns an empty Ref when
// the record cannot be made.
#pragma once

#include "content/BaseItem.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace dokkly {

class Bandage : public BaseItem {
public:
    static eng::Ref<Bandage> create(std::string name, std::string kind, std::string imageName,
                                    int first, int second, eng::Color3B colour);
    bool init(std::string name, std::string kind, std::string imageName, int first, int second,
              eng::Color3B colour);
    // The same file serves the station and the picker.
    std::string getInGameImageName() const override { return expandRule("PopupLayer/Bandage/%s.png"); }
    std::string getGridImageName() const override { return expandRule("PopupLayer/Bandage/%s.png"); }
    eng::Color3B getColour() const { return colour_; }

private:
    eng::Color3B colour_;
};

class Plaster : public BaseItem {
public:
    static eng::Ref<Plaster> create(std::string name, std::string kind, std::string imageName,
                                    int first, int second, eng::Vec2 position);
    bool init(std::string name, std::string kind, std::string imageName, int first, int second,
              eng::Vec2 position);
    std::string getInGameImageName() const override { return expandRule("PopupLayer/Plaster/%s.png"); }
    std::string getGridImageName() const override { return expandRule("PopupLayer/Plaster_Grid/%s.png"); }
    eng::Vec2 getPosition() const { return position_; }

private:
    eng::Vec2 position_;
};

class Stethoscope : public BaseItem {
public:
    static eng::Ref<Stethoscope> create(std::string name, std::string kind, std::string imageName,
                                        int first, int second, eng::Vec2 position);
    bool init(std::string name, std::string kind, std::string imageName, int first, int second,
              eng::Vec2 position);
    std::string getInGameImageName() const override { return expandRule("PopupLayer/Steth/%s.png"); }
    std::string getGridImageName() const override { return expandRule("PopupLayer/Steth_Grid/%s.png"); }
    eng::Vec2 getPosition() const { return position_; }

private:
    eng::Vec2 position_;
};

// A loose bone piece of the bone-setting station. Positions are in the 768 x 1024 design space.
class Bone : public BaseItem {
public:
    static eng::Ref<Bone> create(std::string name, std::string kind, std::string imageName, int first,
                                 int second, eng::Vec2 startPosition, eng::Vec2 placementOffset,
                                 eng::Color3B colour, bool placed);
    bool init(std::string name, std::string kind, std::string imageName, int first, int second,
              eng::Vec2 startPosition, eng::Vec2 placementOffset, eng::Color3B colour, bool placed);
    std::string getInGameImageName() const override {
        return expandRule("4_Treatment/BoneScene/Bones/%s.png");
    }
    // A fresh, unplaced copy for a station to work on (the table rows never change).
    eng::Ref<Bone> copy() const;

    eng::Vec2 getStartPosition() const { return startPosition_; }
    eng::Vec2 getPlacementOffset() const { return placementOffset_; }
    eng::Color3B getColour() const { return colour_; }
    bool isPlaced() const { return placed_; }
    void setPlaced(bool placed) { placed_ = placed; }

private:
    eng::Vec2 startPosition_;
    eng::Vec2 placementOffset_;
    eng::Color3B colour_;
    bool placed_ = false;
};

}  // namespace dokkly
