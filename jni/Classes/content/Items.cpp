/*
 * Creates the four kinds of item, each adding its own fields to the common ones. Every create
 * passes its arguments to makeObject, whose object is set up by the matching init; that stores the
 * kind's own values and hands the rest to BaseItem::init. A new field therefore has to be threaded
 * through both create and init, and for bones through copy as well.
 */
#include "content/Items.h"

namespace dokkly {

using eng::Ref;

Ref<Bandage> Bandage::create(std::string name, std::string kind, std::string imageName, int first,
                             int second, eng::Color3B colour) {
    // The strings are taken by value and moved at each step down to BaseItem, so they must not be
    // read here after this call.
    return eng::makeObject<Bandage>(std::move(name), std::move(kind), std::move(imageName), first,
                                    second, colour);
}

bool Bandage::init(std::string name, std::string kind, std::string imageName, int first, int second,
                   eng::Color3B colour) {
    colour_ = colour;
    // The result is BaseItem's own, so a failure there would become the failure of the whole item.
    return BaseItem::init(std::move(name), std::move(kind), std::move(imageName), first, second);
}

Ref<Plaster> Plaster::create(std::string name, std::string kind, std::string imageName, int first,
                             int second, eng::Vec2 position) {
    return eng::makeObject<Plaster>(std::move(name), std::move(kind), std::move(imageName), first,
                                    second, position);
}

bool Plaster::init(std::string name, std::string kind, std::string imageName, int first, int second,
                   eng::Vec2 position) {
    position_ = position;
    return BaseItem::init(std::move(name), std::move(kind), std::move(imageName), first, second);
}

Ref<Stethoscope> Stethoscope::create(std::string name, std::string kind, std::string imageName,
                                     int first, int second, eng::Vec2 position) {
    return eng::makeObject<Stethoscope>(std::move(name), std::move(kind), std::move(imageName), first,
                                        second, position);
}

bool Stethoscope::init(std::string name, std::string kind, std::string imageName, int first,
                       int second, eng::Vec2 position) {
    position_ = position;
    return BaseItem::init(std::move(name), std::move(kind), std::move(imageName), first, second);
}

Ref<Bone> Bone::create(std::string name, std::string kind, std::string imageName, int first,
                       int second, eng::Vec2 startPosition, eng::Vec2 placementOffset,
                       eng::Color3B colour, bool placed) {
    return eng::makeObject<Bone>(std::move(name), std::move(kind), std::move(imageName), first,
                                 second, startPosition, placementOffset, colour, placed);
}

// The start position and the placement offset are both Vec2 and sit side by side, so swapping them
// would still compile.
bool Bone::init(std::string name, std::string kind, std::string imageName, int first, int second,
                eng::Vec2 startPosition, eng::Vec2 placementOffset, eng::Color3B colour,
                bool placed) {
    startPosition_ = startPosition;
    placementOffset_ = placementOffset;
    colour_ = colour;
    placed_ = placed;
    return BaseItem::init(std::move(name), std::move(kind), std::move(imageName), first, second);
}

// Builds a separate bone with the same values, except that the copy starts as not placed even when
// this one is placed. Moving or placing the copy leaves the original record as it was.
Ref<Bone> Bone::copy() const {
    return create(getName(), getKind(), getImageName(), getFirstValue(), getSecondValue(),
                  startPosition_, placementOffset_, colour_, false);
}

}  // namespace dokkly
