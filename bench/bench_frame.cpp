// Cost of one frame: actions over 10,000 nodes, and each mini-game at its
// busiest (update plus a 960 x 640 render).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MiniGame/Box.h"
#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/storage/FileUtils.h"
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

// ---- the mini-games at their busiest: one frame of update plus a 960 x 640 render

// A running scene holding a fresh game layer over the real resources; sound off.
template <class Game>
Game* startMiniGame(RefPtr<Scene>& scene) {
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(nullptr);
    FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    MiniGTools::getInstance()->clearHooks();
    scene = Scene::create();
    director->runWithScene(scene.get());
    Game* game = Game::create();
    scene->addChild(game);
    director->advanceFrames(1);
    return game;
}

void renderFrame(Image& frame, Scene* scene) {
    SceneRenderer::renderNodeTree(frame, scene, Rect(0, 0, 960, 640));
    benchmark::DoNotOptimize(frame.getData());
}

// A full wave of fish (waves of two or three every third wave keep coming)
// and the hook out: thrown again as soon as it is back.
void BM_FrameFishingBusiest(benchmark::State& state) {
    std::srand(1);
    RefPtr<Scene> scene;
    MiniFishingScene* game = startMiniGame<MiniFishingScene>(scene);
    Director* director = Director::getInstance();
    director->advance(20);
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    size_t fish = 0;
    for (auto _ : state) {
        if (game->getPhase() == 1) game->onThrow();
        director->mainLoop();
        renderFrame(*frame, scene.get());
        fish += game->getPausableNodes().size();
    }
    state.counters["fish"] = benchmark::Counter(static_cast<double>(fish), benchmark::Counter::kAvgIterations);
    scene = nullptr;
    director->reset();
}
BENCHMARK(BM_FrameFishingBusiest)->Unit(benchmark::kMillisecond)->Iterations(600);

// Mice in all four lanes and the hammer striking them, with their bursts
// of particles and coins in flight.
void BM_FrameHitMouseBusiest(benchmark::State& state) {
    std::srand(1);
    RefPtr<Scene> scene;
    MiniHitMouseScene* game = startMiniGame<MiniHitMouseScene>(scene);
    Director* director = Director::getInstance();
    director->advance(3);
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    int n = 0;
    size_t mice = 0;
    for (auto _ : state) {
        if (n % 30 == 0)
            for (int i = 0; i < 4; ++i) game->createMouseWave(0);
        if (n % 10 == 5) game->onTap(Vec2(300, game->laneCentre(n / 10 % 4)));
        ++n;
        director->mainLoop();
        renderFrame(*frame, scene.get());
        mice += game->getPausableNodes().size();
    }
    state.counters["mice"] = benchmark::Counter(static_cast<double>(mice), benchmark::Counter::kAvgIterations);
    scene = nullptr;
    director->reset();
}
BENCHMARK(BM_FrameHitMouseBusiest)->Unit(benchmark::kMillisecond)->Iterations(600);

// Four boxes swapping (level 16 and on).
void BM_FrameFindCatSwapping(benchmark::State& state) {
    std::srand(1);
    RefPtr<Scene> scene;
    MiniFindCatScene* game = startMiniGame<MiniFindCatScene>(scene);
    Director* director = Director::getInstance();
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    director->advance(2.5);
    for (auto _ : state) {
        // Right picks keep the levels coming; the swaps are the busy part.
        if (game->getPhase() == 2)
            for (const auto& node : game->getPausableNodes())
                if (static_cast<Box*>(node.get())->getState() == BOXSTATE_CAT) {
                    const Rect box = node->getWorldBoundingBox();
                    game->onPick(Vec2(box.getMidX(), box.getMidY()));
                    break;
                }
        director->mainLoop();
        renderFrame(*frame, scene.get());
    }
    scene = nullptr;
    director->reset();
}
BENCHMARK(BM_FrameFindCatSwapping)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
