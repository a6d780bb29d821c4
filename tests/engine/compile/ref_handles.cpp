// Handles that cannot dangle. Compiled by CTest, never linked: without a REF_CASE_* macro every
// use below is a safe one and the file must compile; with one, exactly that unsafe use is added
// and the compiler must refuse it for its own reason (tests/engine/CMakeLists.txt).
#include "engine/scene/Layer.h"

using eng::Layer;
using eng::Node;
using eng::Ref;

void safeUses(Node* parent) {
    // Up the class tree, by copy and by move; down only through refCast, which checks.
    Ref<Layer> layer = Layer::create();
    Ref<Node> node = layer;
    Ref<Node> moved = Layer::create();
    Ref<Layer> back = eng::refCast<Layer>(node);
    // Plain pointers from handles that are kept.
    Node* raw = node.get();
    Node* alsoRaw = node;
    Node& ref = *node;
    // A temporary handle may be used for the statement and handed to whoever keeps it.
    Layer::create()->setPosition(1, 2);
    parent->addChild(Node::create());
    parent->addChild(Layer::create(), 1);
    bool made = static_cast<bool>(Node::create());
    // Identity of handles and pointers, temporaries included.
    bool same = node == raw && raw == node && node == layer && Node::create() != raw &&
                Node::create() != nullptr;
    (void)moved, (void)back, (void)alsoRaw, (void)ref, (void)made, (void)same;
}

void unsafeUse() {
    Ref<Node> node = Layer::create();
#if defined(REF_CASE_DOWNCAST_COPY)
    // A Node handle that is not known to hold a Layer.
    Ref<Layer> layer = node;
#elif defined(REF_CASE_DOWNCAST_DIRECT)
    Ref<Layer> layer(node);
#elif defined(REF_CASE_DOWNCAST_MOVE)
    Ref<Layer> layer = std::move(node);
#elif defined(REF_CASE_POINTER_FROM_TEMPORARY)
    // The handle dies at the semicolon and takes the node with it.
    Node* layer = Node::create();
#elif defined(REF_CASE_GET_FROM_TEMPORARY)
    Node* layer = Node::create().get();
#elif defined(REF_CASE_REFERENCE_FROM_TEMPORARY)
    Node& layer = *Node::create();
#else
    Ref<Node> layer = node;
#endif
    (void)layer;
}
