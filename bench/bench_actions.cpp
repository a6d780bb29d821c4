// Cost of stepping running actions: 1,000 to 20,000, spread one per node and ten per node.
// Each action is a typical idle motion of the game (a repeated sequence with an ease, a wobble,
// a pulse, a fade), so the figures include composites, eases and the manager's bookkeeping.
//
// 1,000 actions (about 0.6 MB of nodes and actions) still fit in a core's own 1 MB cache, 2,000
// and more do not, and a step from that cache costs about a tenth less than one from the shared
// cache. So 10,000 against 1,000 holds that step as well as the growth; 20,000 against 2,000 is
// the growth alone, both sides past it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRatios.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

using namespace eng;

Ref<Action> motion(int i) {
    switch (i % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create({EaseSineInOut::create(MoveBy::create(0.5f, {20, 0})),
                                  MoveBy::create(0.5f, {-20, 0})}));
        case 1:
            return RepeatForever::create(Sequence::create(
                {ScaleTo::create(0.48f, 1.03f, 0.95f), ScaleTo::create(0.5f, 0.97f, 1.05f)}));
        case 2: {
            Ref<RotateBy> turn = RotateBy::create(0.5f, 5);
            return RepeatForever::create(Sequence::create({turn, turn->reverse()}));
        }
        default:
            return RepeatForever::create(Sequence::create(
                {FadeTo::create(0.7f, 60), FadeTo::create(0.7f, 255), DelayTime::create(0.1f)}));
    }
}

// `count` running actions, `perNode` on each node, all in one running tree.
void stepActions(benchmark::State& state, int perNode) {
    setLogToStderr(false);
    ActionManager::shared().reset();
    const int count = static_cast<int>(state.range(0));
    Ref<Node> root = Node::create();
    root->onEnter();
    for (int i = 0; i < count; i += perNode) {
        Ref<Node> node = Node::create();
        root->addChild(node);
        for (int k = 0; k < perNode && i + k < count; ++k) node->runAction(motion(i + k));
    }
    // Warm up past the first iterations so every composite is in its steady state.
    for (int i = 0; i < 120; ++i) ActionManager::shared().update(1.0f / 60);
    for (auto _ : state) {
        ActionManager::shared().update(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    root->removeAllChildren();
    root->onExit();
    ActionManager::shared().reset();
}

// One-shot actions that end and are replaced all the time (a sequence ending on a call that
// starts the next one), so the manager's removals and additions are part of every frame.
Ref<Action> oneShot(int i) {
    float seconds = 0.5f + 0.01f * static_cast<float>(i % 100);
    Vec2 by = i % 2 ? Vec2{10, 0} : Vec2{-10, 0};
    return Sequence::create({MoveBy::create(seconds, by),
                             CallFuncN::create([i](Node* n) { n->runAction(oneShot(i + 1)); })});
}

void BM_Actions_Churn(benchmark::State& state) {
    setLogToStderr(false);
    ActionManager::shared().reset();
    const int count = static_cast<int>(state.range(0));
    Ref<Node> root = Node::create();
    root->onEnter();
    for (int i = 0; i < count; ++i) {
        Ref<Node> node = Node::create();
        root->addChild(node);
        node->runAction(oneShot(i));
    }
    for (int i = 0; i < 120; ++i) ActionManager::shared().update(1.0f / 60);
    for (auto _ : state) {
        ActionManager::shared().update(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    root->removeAllChildren();
    root->onExit();
    ActionManager::shared().reset();
}

void BM_Actions_OnePerNode(benchmark::State& state) {
    stepActions(state, 1);
}
void BM_Actions_TenPerNode(benchmark::State& state) {
    stepActions(state, 10);
}

BENCHMARK(BM_Actions_OnePerNode)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(20000);
BENCHMARK(BM_Actions_TenPerNode)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(20000);
BENCHMARK(BM_Actions_Churn)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(20000);

// Each growth for each kind of action, in that order: 10,000 against 1,000 for the three kinds,
// then 20,000 against 2,000.
const bool kRatios = [] {
    struct Kind {
        const char* run;
        const char* what;
    };
    const Kind kinds[] = {{"OnePerNode", "actions, one per node"},
                          {"TenPerNode", "actions, ten per node"},
                          {"Churn", "one-shot actions replaced as they end"}};
    struct Growth {
        const char* more;
        const char* fewer;
        const char* what;
    };
    const Growth growths[] = {{"10000", "1000", "10,000 against 1,000"},
                              {"20000", "2000", "20,000 against 2,000"}};
    for (const Growth& growth : growths) {
        for (const Kind& kind : kinds) {
            const std::string run = std::string("BM_Actions_") + kind.run + "/";
            dokkly::bench::ratio(run + growth.more, run + growth.fewer, 11,
                                 std::string(kind.what) + ": " + growth.what);
        }
    }
    return true;
}();

}  // namespace
