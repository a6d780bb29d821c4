/*
 * Turns the queued touches and keys of a frame into calls on handlers and layers. Touches of one
 * phase are grouped into a set; each goes through the targeted handlers first, and the layers then
 * get, in one call each, whatever the handlers left over. What is decided when a finger goes down
 * (claims, swallowing, scene epoch, modal scope) is kept in touches_ under the finger's id and
 * steers its later events until it lifts. Handlers may call back into this class, so their lists
 * are copied before they are walked, the owner is held during each call, and removed entries are
 * only flagged until dispatching_ is back at zero.
 */
#include "engine/scene/InputDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "down";
        case TouchPhase::Moved:
            return "move";
        case TouchPhase::Ended:
            return "up";
        case TouchPhase::Cancelled:
            return "cancel";
    }
    return "?";
}

// Visits `node`'s subtree in drawing order: negative z children, the node, the other children.
template <class Fn>
void forEachInDrawOrder(Node* node, Fn& fn) {
    // The first loop stops at the first child whose z is not negative, so the children must be
    // sorted before it. With children at z -1, 0 and 2 the visits go -1, the node itself, 0, 2.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        forEachInDrawOrder(children[i].get(), fn);
    fn(node);
    for (; i < children.size(); ++i) forEachInDrawOrder(children[i].get(), fn);
}

// The running scene's layers that pass `wanted`, the one drawn on top first.
template <class Pred>
std::vector<Ref<Layer>> layersTopFirst(Scene* scene, Pred wanted) {
    // Held by Ref because a layer that is called early may take a later one out of the scene; the
    // list keeps that one alive until its turn, when the callers check isRunning.
    std::vector<Ref<Layer>> layers;
    auto collect = [&](Node* node) {
        if (auto* layer = dynamic_cast<Layer*>(node); layer && wanted(*layer))
            layers.emplace_back(layer);
    };
    forEachInDrawOrder(scene, collect);
    std::reverse(layers.begin(), layers.end());
    return layers;
}

// Whether `node` is `scope` or lies in its subtree.
bool isInside(const Node* node, const Node* scope) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == scope) return true;
    }
    return false;
}

// One hidden node anywhere on the way up to the root is enough for false, even when the node
// itself is visible.
bool shownWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

}  // namespace

// Skips flagged entries, so a handler that is removed and added again during a dispatch is found
// under its new entry. The result points into handlers_ and goes stale when an entry is added or
// the list is compacted: read what is needed before calling a handler, or look it up again.
InputDispatcher::Handler* InputDispatcher::findHandler(const TouchHandler* handler) {
    for (auto& h : handlers_) {
        if (!h.removed && h.handler == handler) return &h;
    }
    return nullptr;
}

void InputDispatcher::addTargetedHandler(TouchHandler* handler, Node* owner, int priority,
                                         bool swallows) {
    if (!handler || !owner) {
        log("Input: a touch handler needs a handler and an owner node; ignored");
        return;
    }
    // Updating in place keeps one live entry per handler and leaves its position in handlers_
    // alone; that position settles ties between handlers of equal priority and equal drawing
    // order.
    if (Handler* h = findHandler(handler)) {
        h->owner = owner;
        h->priority = priority;
        h->swallows = swallows;
        return;
    }
    handlers_.push_back({handler, owner, priority, swallows});
}

// Outside a dispatch the entry is erased at once. During one it stays in the list, flagged, and
// loops that hold a copied list skip the handler because findHandler no longer returns it.
void InputDispatcher::removeTargetedHandler(TouchHandler* handler) {
    if (Handler* h = findHandler(handler)) h->removed = true;
    for (auto& [id, state] : touches_) {
        auto& claims = state.claimedBy;
        claims.erase(std::remove(claims.begin(), claims.end(), handler), claims.end());
    }
    if (dispatching_ == 0) compactHandlers();
}

bool InputDispatcher::hasTargetedHandler(const TouchHandler* handler) const {
    return const_cast<InputDispatcher*>(this)->findHandler(handler) != nullptr;
}

void InputDispatcher::cancelOtherClaims(Touch* touch, TouchHandler* keeper) {
    if (!touch) return;
    auto it = touches_.find(touch->getId());
    // Finger ids are reused after a lift, so a matching id is not enough: the entry must hold this
    // very Touch object, otherwise a stale pointer to an old touch would strip the claims of a new
    // one.
    if (it == touches_.end() || it->second.touch.get() != touch) return;
    Ref<Touch> keep(touch);
    std::vector<TouchHandler*> others;
    auto& claims = it->second.claimedBy;
    for (TouchHandler* h : claims) {
        if (h != keeper) others.push_back(h);
    }
    // The claims are dropped before the callbacks run, so the state is already settled if a
    // touchCancelled calls back in here. With claims A and B and keeper B, A is cancelled and B
    // stays; a keeper that had not claimed the touch leaves the list empty.
    claims.erase(
        std::remove_if(claims.begin(), claims.end(), [&](TouchHandler* h) { return h != keeper; }),
        claims.end());
    // A depth rather than a flag: when a handler calls this during dispatch, the count goes from 1
    // to 2 and back to 1, and the list is compacted only when the outermost call ends.
    ++dispatching_;
    for (TouchHandler* handler : others) {
        Handler* h = findHandler(handler);
        if (!h) continue;
        Ref<Node> owner(h->owner);
        handler->touchCancelled(touch);
    }
    --dispatching_;
    if (dispatching_ == 0) compactHandlers();
}

void InputDispatcher::compactHandlers() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const Handler& h) { return h.removed; }),
                    handlers_.end());
}

void InputDispatcher::addModal(Node* node) {
    if (!node) return;
    if (std::find(modals_.begin(), modals_.end(), node) == modals_.end()) modals_.push_back(node);
}

void InputDispatcher::removeModal(Node* node) {
    modals_.erase(std::remove(modals_.begin(), modals_.end(), node), modals_.end());
}

Node* InputDispatcher::shownModal(Scene* running) const {
    if (modals_.empty() || !running) return nullptr;
    auto shown = [running](const Node* m) {
        return m->isRunning() && isInside(m, running) && shownWithAncestors(m);
    };
    // A single modal node needs no ranking, which saves the walk over the whole scene.
    if (modals_.size() == 1) return shown(modals_.front()) ? modals_.front() : nullptr;
    Node* top = nullptr;
    auto visit = [&](Node* node) {
        // Nodes drawn later are visited later, so the last match to overwrite top is the one drawn
        // above the others.
        if (std::find(modals_.begin(), modals_.end(), node) != modals_.end() && shown(node))
            top = node;
    };
    forEachInDrawOrder(running, visit);
    return top;
}

bool InputDispatcher::cancelIfShutOut(TouchState& state, Scene* running, uint64_t sceneEpoch) {
    Node* modal = shownModal(running);
    // A touch may go on if it began under the modal node shown now or under one nested inside it.
    // A null scope, from a touch that began while no modal node was shown, does not pass, and
    // neither does the scope of a modal node elsewhere in the scene.
    if (!modal || (state.scope && isInside(state.scope.get(), modal))) return false;
    runHandlers(TouchPhase::Cancelled, state, running);
    if (!state.swallowed && state.sceneEpoch == sceneEpoch) {
        deliverToLayers(TouchPhase::Cancelled, TouchSet{state.touch.get()}, running,
                        {state.scope.get()});
    }
    state.ignored = true;
    return true;
}

void InputDispatcher::queueTouch(TouchPhase phase, int id, Vec2 location, bool inWindow) {
    // Key::Back only fills the field here; isKey is false, so dispatch does not read the key of a
    // touch event.
    queue_.push_back({false, phase, id, location, Key::Back, inWindow});
}

void InputDispatcher::queueKey(Key key) {
    queue_.push_back({true, TouchPhase::Began, 0, {}, key});
}

void InputDispatcher::dispatch(Scene* running, uint64_t sceneEpoch, bool blocked) {
    // Events queued by the handlers themselves wait for the next frame.
    std::vector<Event> events;
    events.swap(queue_);
    Ref<Scene> keep(running);
    ++dispatching_;
    size_t i = 0;
    while (i < events.size()) {
        if (events[i].isKey) {
            if (!blocked && running) dispatchKey(events[i].key, running);
            ++i;
            continue;
        }
        // Consecutive events of one phase for different fingers form one set.
        std::vector<const Event*> group{&events[i]};
        // For example, down 1, down 2, move 1, move 1 gives three sets: both downs together, then
        // each move alone, because a finger may appear only once in a set. A key event also closes
        // a set, which keeps keys and touches in the order they were queued.
        size_t j = i + 1;
        for (; j < events.size() && !events[j].isKey && events[j].phase == events[i].phase; ++j) {
            bool sameFinger = std::any_of(group.begin(), group.end(),
                                          [&](const Event* e) { return e->id == events[j].id; });
            if (sameFinger) break;
            group.push_back(&events[j]);
        }
        dispatchTouches(events[i].phase, group, running, sceneEpoch, blocked);
        i = j;
    }
    --dispatching_;
    if (dispatching_ == 0) compactHandlers();
}

bool InputDispatcher::runHandlers(TouchPhase phase, TouchState& state, Scene* running) {
    Touch* touch = state.touch.get();
    if (phase != TouchPhase::Began) {
        // Copy: a handler may remove itself or others.
        std::vector<TouchHandler*> claims = state.claimedBy;
        for (TouchHandler* handler : claims) {
            Handler* h = findHandler(handler);
            if (!h) continue;
            Ref<Node> keep(h->owner);
            switch (phase) {
                case TouchPhase::Moved:
                    handler->touchMoved(touch);
                    break;
                case TouchPhase::Ended:
                    handler->touchEnded(touch);
                    break;
                case TouchPhase::Cancelled:
                    handler->touchCancelled(touch);
                    break;
                case TouchPhase::Began:
                    break;
            }
        }
        // Swallowing is decided once, at touch down, and hides every later phase from the layers
        // too, even if the handler that swallowed the touch has been removed since.
        return !state.swallowed;
    }

    struct Candidate {
        TouchHandler* handler;
        Node* owner;
        int priority;
        int drawIndex;
    };
    std::vector<Candidate> candidates;
    // A null scope means no modal node was shown at touch down, and then every handler with a
    // running owner is a candidate.
    const Node* scope = state.scope.get();
    for (const auto& h : handlers_) {
        if (!h.removed && h.owner->isRunning() && (!scope || isInside(h.owner, scope)))
            candidates.push_back({h.handler, h.owner, h.priority, -1});
    }
    if (candidates.size() > 1 && running) {
        std::unordered_map<const Node*, int> drawIndex;
        // Only owners of candidates are entered, so the walk can number them without storing the
        // whole scene. An owner that the walk does not meet keeps -1 and is asked last among
        // handlers of its priority.
        for (const auto& c : candidates) drawIndex.emplace(c.owner, -1);
        int counter = 0;
        auto number = [&](Node* node) {
            auto it = drawIndex.find(node);
            if (it != drawIndex.end()) it->second = counter;
            ++counter;
        };
        forEachInDrawOrder(running, number);
        for (auto& c : candidates) c.drawIndex = drawIndex[c.owner];
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) {
                             // Priority -128 is asked before 0 whatever the drawing order; at
                             // equal priority an owner numbered 7 comes before one numbered 3, as
                             // it is drawn later and so on top. The sort is stable, so handlers
                             // sharing an owner and a priority keep the order of handlers_.
                             if (a.priority != b.priority) return a.priority < b.priority;
                             return a.drawIndex > b.drawIndex;
                         });
    }
    for (const auto& c : candidates) {
        // An earlier handler may have removed this one.
        Handler* h = findHandler(c.handler);
        if (!h || !h->owner->isRunning()) continue;
        Ref<Node> keep(h->owner);
        // Copied before the call, because touchBegan may register a handler, which can move the
        // entries of handlers_ and leave h dangling.
        bool swallows = h->swallows;
        if (!c.handler->touchBegan(touch)) continue;
        state.claimedBy.push_back(c.handler);
        if (swallows) {
            state.swallowed = true;
            break;
        }
    }
    return !state.swallowed;
}

void InputDispatcher::deliverToLayers(TouchPhase phase, const TouchSet& touches, Scene* running,
                                      const std::vector<Node*>& scopes) {
    if (touches.empty() || !running) return;
    // When no touch has a scope, each layer gets the original set and no filtered copy is built.
    bool scoped = std::any_of(scopes.begin(), scopes.end(), [](Node* n) { return n != nullptr; });
    auto layers = layersTopFirst(running, [](const Layer& l) { return l.isTouchEnabled(); });
    TouchSet inside;
    for (auto& layer : layers) {
        // Checked again right before the call: an earlier layer may have switched this one off.
        if (!layer->isTouchEnabled() || !layer->isRunning()) continue;
        const TouchSet* set = &touches;
        if (scoped) {
            // Each touch goes only to the layers inside the modal node it began under.
            inside.clear();
            for (size_t i = 0; i < touches.size(); ++i) {
                // scopes runs parallel to touches, so it needs one entry per touch once any of
                // them is set. With touches 1 and 2 and scopes M and null, a layer inside M gets
                // both and a layer outside M gets only 2.
                if (!scopes[i] || isInside(layer.get(), scopes[i])) inside.push_back(touches[i]);
            }
            if (inside.empty()) continue;
            set = &inside;
        }
        switch (phase) {
            case TouchPhase::Began:
                layer->touchesBegan(*set);
                break;
            case TouchPhase::Moved:
                layer->touchesMoved(*set);
                break;
            case TouchPhase::Ended:
                layer->touchesEnded(*set);
                break;
            case TouchPhase::Cancelled:
                layer->touchesCancelled(*set);
                break;
        }
    }
}

void InputDispatcher::dispatchTouches(TouchPhase phase, const std::vector<const Event*>& events,
                                      Scene* running, uint64_t sceneEpoch, bool blocked) {
    // Holds the touches of the set alive while the layers look at them, also those that end.
    std::vector<Ref<Touch>> held;
    TouchSet forLayers;
    // The modal node of each touch for the layers, held as long as the touches.
    std::vector<Ref<Node>> scopes;
    auto forwardToLayers = [&](const TouchState& state) {
        forLayers.push_back(state.touch.get());
        scopes.push_back(state.scope);
    };
    for (const Event* e : events) {
        if (phase == TouchPhase::Began) {
            if (auto old = touches_.find(e->id); old != touches_.end()) {
                log("Input: finger %d went down again without coming up; the old touch is "
                    "cancelled",
                    e->id);
                // The old touch is closed completely, in handlers and layers, before its entry is
                // erased and the new one is made under the same id. An ignored touch gets no
                // cancel, since its receivers have either never seen it or been cancelled already.
                TouchState& state = old->second;
                held.push_back(state.touch);
                if (!state.ignored && !blocked) {
                    runHandlers(TouchPhase::Cancelled, state, running);
                    if (!state.swallowed && state.sceneEpoch == sceneEpoch) {
                        deliverToLayers(TouchPhase::Cancelled, TouchSet{state.touch.get()}, running,
                                        {state.scope.get()});
                    }
                }
                touches_.erase(e->id);
            }
            TouchState state;
            state.touch = Ref<Touch>(new Touch(e->id, e->location));
            state.sceneEpoch = sceneEpoch;
            // An ignored touch is still stored, so that its moves and its lift find an entry and
            // are dropped quietly instead of being logged as coming from a finger that is not
            // down.
            state.ignored = blocked || !running || !e->inWindow;
            auto [it, inserted] = touches_.emplace(e->id, std::move(state));
            TouchState& now = it->second;
            if (now.ignored) continue;
            held.push_back(now.touch);
            // Fixed for the life of the touch, and set before runHandlers because that picks its
            // candidates by it.
            now.scope = shownModal(running);
            // The second test is for a handler that led to cancelAllTouches from its touchBegan:
            // the touch is then marked ignored and must not start in the layers.
            if (runHandlers(phase, now, running) && !now.ignored) forwardToLayers(now);
            continue;
        }

        auto it = touches_.find(e->id);
        if (it == touches_.end()) {
            log("Input: %s for finger %d, which is not down; ignored", phaseName(phase), e->id);
            continue;
        }
        TouchState& state = it->second;
        bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
        held.push_back(state.touch);
        // Moved first, so that whatever is called next, a cancel included, sees the location of
        // this event.
        state.touch->moveTo(e->location);
        if (!state.ignored && blocked) {
            // A transition or a pause began during this touch: its claimers let go of it and
            // nobody sees the rest of it.
            runHandlers(TouchPhase::Cancelled, state, running);
            state.ignored = true;
        }
        // The modal test comes before the handlers, so a lift that arrives after a modal node has
        // shut the touch out reaches them as a cancel and not as touchEnded; a button under the
        // finger does not fire.
        if (!state.ignored && !cancelIfShutOut(state, running, sceneEpoch)) {
            bool toLayers = runHandlers(phase, state, running);
            // The handlers may have ended the touch's life through cancelAllTouches; re-find.
            it = touches_.find(e->id);
            // The epoch guards the layers only. Handlers that claimed the touch still get its
            // events after a change of scene, as long as they are registered.
            if (toLayers && it != touches_.end() && !it->second.ignored &&
                it->second.sceneEpoch == sceneEpoch) {
                forwardToLayers(it->second);
            }
        }
        // Ignored touches are erased here as well, which frees the id for the next touch down. The
        // layers are called further down and still reach the Touch through held.
        if (last && it != touches_.end()) touches_.erase(it);
    }
    if (!blocked) {
        std::vector<Node*> scopeOf;
        // The entries of ended touches are gone by now, so these raw pointers rely on the Refs in
        // scopes.
        for (const auto& scope : scopes) scopeOf.push_back(scope.get());
        deliverToLayers(phase, forLayers, running, scopeOf);
    }
}

void InputDispatcher::dispatchKey(Key key, Scene* running) {
    auto layers = layersTopFirst(running, [](const Layer& l) { return l.isKeypadEnabled(); });
    for (auto& layer : layers) {
        // An earlier layer may have switched this one's keys off or removed it. No layer can
        // consume a key: the rest are called regardless, and any key other than Back counts as the
        // menu key.
        if (!layer->isKeypadEnabled() || !layer->isRunning()) continue;
        if (key == Key::Back) {
            layer->keyBackClicked();
        } else {
            layer->keyMenuClicked();
        }
    }
}

void InputDispatcher::cancelAllTouches(Scene* running, uint64_t sceneEpoch) {
    Ref<Scene> keep(running);
    std::vector<Ref<Touch>> held;
    TouchSet forLayers;
    std::vector<Node*> scopes;
    ++dispatching_;
    for (auto& [id, state] : touches_) {
        if (state.ignored) continue;
        // Marked before the handlers run, so a nested call skips this touch instead of cancelling
        // it twice, and a dispatchTouches further up the stack does not forward it. The entry
        // itself stays until the finger lifts.
        state.ignored = true;
        held.push_back(state.touch);
        runHandlers(TouchPhase::Cancelled, state, running);
        if (!state.swallowed && state.sceneEpoch == sceneEpoch) {
            forLayers.push_back(state.touch.get());
            scopes.push_back(state.scope.get());
        }
    }
    // A transition's layers get no cancel, in keeping with touches not reaching a scene while one
    // runs; the targeted handlers above have had theirs either way.
    if (running && !running->isTransition())
        deliverToLayers(TouchPhase::Cancelled, forLayers, running, scopes);
    --dispatching_;
    if (dispatching_ == 0) compactHandlers();
}

// Nothing is called from here: handlers and layers with a touch in progress get no cancel, and
// modal nodes and handlers have to register again to be considered.
void InputDispatcher::reset() {
    queue_.clear();
    modals_.clear();
    handlers_.clear();
    touches_.clear();
}

}  // namespace eng
