// BaseItem: a medical item record (bandage, plaster, stethoscope, bone piece or maze) built from
// the tables compiled into the game. Its `imageName` is the key of both image rules and the label
// of the analytics event sent when the item is picked.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace dokkly {

class BaseItem : public eng::Object {
public:
    bool init(std::string name, std::string kind, std::string imageName, int first, int second);

    // The picture shown in a station; the base version is the empty string.
    virtual std::string getInGameImageName() const { return {}; }
    // The picture shown in a picker cell; the base version is the empty string.
    virtual std::string getGridImageName() const { return {}; }

    const std::string& getName() const { return name_; }
    const std::string& getKind() const { return kind_; }
    const std::string& getImageName() const { return imageName_; }
    int getFirstValue() const { return first_; }
    int getSecondValue() const { return second_; }

protected:
    // Fills the rule's one "%s" with the image name.
    std::string expandRule(const char* rule) const;

private:
    std::string name_;
    std::string kind_;
    std::string imageName_;
    int first_ = 0;
    int second_ = 0;
};

using ItemList = std::vector<eng::Ref<BaseItem>>;

}  // namespace dokkly
