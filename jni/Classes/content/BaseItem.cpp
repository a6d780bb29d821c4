/*
 * Stores an item's fields and builds picture names from its image name.
 */
#include "content/BaseItem.h"

namespace dokkly {

bool BaseItem::init(std::string name, std::string kind, std::string imageName, int first,
                    int second) {
    name_ = std::move(name);
    kind_ = std::move(kind);
    imageName_ = std::move(imageName);
    first_ = first;
    second_ = second;
    return true;
}

std::string BaseItem::expandRule(const char* rule) const {
    std::string out(rule);
    // Replaces the first "%s" only; a rule without one is returned unchanged.
    if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, imageName_);
    return out;
}

}  // namespace dokkly
