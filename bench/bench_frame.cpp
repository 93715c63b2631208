// Cost of one frame of actions with 10,000 nodes each running an action.
#include <benchmark/benchmark.h>

#include <vector>

#include "stage/actions/Actions.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Ref.h"
#include "stage/scene/Node.h"

using namespace stage;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A parent with n children; make(i) gives child i's action.
template <class Make>
RefPtr<Node> populate(ActionManager& manager, int n, Make make) {
    RefPtr<Node> parent = Node::create();
    for (int i = 0; i < n; ++i) {
        Node* child = Node::create();
        parent->addChild(child);
        manager.addAction(make(i), child, false);
    }
    AutoreleasePool::instance().drain();
    return parent;
}

void BM_FrameWalkingBackAndForth(benchmark::State& state) {
    ActionManager manager;
    const int n = static_cast<int>(state.range(0));
    RefPtr<Node> parent = populate(manager, n, [](int) {
        return RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(40, 0)), MoveBy::create(0.5f, Vec2(-40, 0))));
    });
    for (auto _ : state) manager.update(kDt);
    state.SetItemsProcessed(state.iterations() * n);
    manager.removeAllActions();
}
BENCHMARK(BM_FrameWalkingBackAndForth)->Arg(10000);

// Eased, spawned and instant children: the heavier composites.
void BM_FrameMixedComposites(benchmark::State& state) {
    ActionManager manager;
    const int n = static_cast<int>(state.range(0));
    int calls = 0;
    RefPtr<Node> parent = populate(manager, n, [&calls](int i) -> Action* {
        switch (i % 3) {
            case 0:
                return RepeatForever::create(Sequence::create(
                    EaseElasticOut::create(ScaleTo::create(0.3f, 1.2f)), ScaleTo::create(0.2f, 1.0f)));
            case 1:
                return RepeatForever::create(Spawn::create(JumpBy::create(0.4f, Vec2(0, 0), 10, 1),
                                                           RotateBy::create(0.4f, 30), FadeTo::create(0.4f, 128)));
            default:
                return RepeatForever::create(
                    Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; })));
        }
    });
    for (auto _ : state) manager.update(kDt);
    state.SetItemsProcessed(state.iterations() * n);
    benchmark::DoNotOptimize(calls);
    manager.removeAllActions();
}
BENCHMARK(BM_FrameMixedComposites)->Arg(10000);

// Every node gets a short action that finishes and is replaced: add,
// finish, stop and remove each frame.
void BM_FrameShortLivedActions(benchmark::State& state) {
    ActionManager manager;
    const int n = static_cast<int>(state.range(0));
    std::vector<Node*> nodes;
    RefPtr<Node> parent = Node::create();
    for (int i = 0; i < n; ++i) {
        Node* child = Node::create();
        parent->addChild(child);
        nodes.push_back(child);
    }
    for (auto _ : state) {
        for (Node* node : nodes) manager.addAction(MoveBy::create(0, Vec2(1, 0)), node, false);
        manager.update(kDt);
        AutoreleasePool::instance().drain();
    }
    state.SetItemsProcessed(state.iterations() * n);
    manager.removeAllActions();
}
BENCHMARK(BM_FrameShortLivedActions)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
