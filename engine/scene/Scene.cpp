/*
 * Sizes a root node to the window and works out a readable name for it, with typeNameOf() as the
 * fallback when none was set.
 */
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Director.h"

namespace eng {

Ref<Scene> Scene::create() {
    return makeObject<Scene>();
}

bool Scene::init() {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCounts(false);
    setContentSize(Director::shared().getWinSize());
    return true;
}

std::string Scene::name() const {
    if (!name_.empty()) return name_;
    const auto& children = getChildren();
    if (children.empty()) return "Scene";
    // The first child added, whatever its z-order.
    const Node* first = children.front().get();
    // Drawing sorts the children by z-order, so the front one need not be the earliest.
    for (const auto& child : children) {
        if (child->getArrival() < first->getArrival()) first = child.get();
    }
    return typeNameOf(*first);
}

std::string typeNameOf(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces and enclosing classes: "eng::Layer" -> "Layer".
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace eng
