// Cost of one frame (update plus a 960 x 640 render) of the day scene: the
// hall with its customers waiting, for comparison, and the kitchen's making
// steps at their busiest.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "GUI/Item/ItemWidget.h"
#include "GameLayout.h"
#include "Hall/GameScene.h"
#include "Kitchen/AddBaseMetrialForm.h"
#include "Kitchen/AddCutMetrialForm.h"
#include "Kitchen/StirBaseMetrialForm.h"
#include "Role/RoleArmature.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/NotificationCenter.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/ImageView.h"

using namespace stage;

namespace {

// A fresh day scene over the real resources, saved values in a folder of its own.
GameScene* startDay() {
    static const std::string data = [] {
        std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("pizzeria-bench-kitchen-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(nullptr);
    director->setAnimationInterval(1.0f / 60.0f);
    KeyValueStore::destroyInstance();
    FileUtils::getInstance()->setWritablePath(data);
    FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    GAME_DEFAULT_W = 960;
    GAME_DEFAULT_H = 640;
    GAME_SCALE_X = GAME_SCALE_Y = 1;
    GAME_DESTINY_X = GAME_DESTINY_Y = 1;
    std::srand(1);
    GameScene* day = GameScene::create();
    director->runWithScene(day);
    director->advanceFrames(1);
    return day;
}

void renderFrame(Image& frame, Scene* scene) {
    SceneRenderer::renderNodeTree(frame, scene, Rect(0, 0, 960, 640));
    benchmark::DoNotOptimize(frame.getData());
}

Vec2 centreOf(const Node* node) {
    const Rect box = node->getWorldBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

// The shop open and its customers walked in and waiting.
void BM_FrameHallCustomersWaiting(benchmark::State& state) {
    RefPtr<GameScene> day(startDay());
    Director* director = Director::getInstance();
    NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    director->advance(15);
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    for (auto _ : state) {
        director->mainLoop();
        renderFrame(*frame, day.get());
    }
    day = nullptr;
    director->reset();
}
BENCHMARK(BM_FrameHallCustomersWaiting)->Unit(benchmark::kMillisecond)->Iterations(300);

// Pouring the flour: the bag tipped over the bowl, its stream of particles
// falling, the tap hint and the bar (the stream lasts 1.5 s: 60 frames).
void BM_FramePouringFlourStream(benchmark::State& state) {
    RefPtr<GameScene> day(startDay());
    Director* director = Director::getInstance();
    RefPtr<RoleArmature> customer(RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f));
    customer->model = 1;
    Player::getInstance()->setCurrentRole(customer.get());
    day->showWinForm(WINDOW_ID_ADD_BASE_METRIAL);
    director->advance(GameScene::kLoadingSeconds + AddBaseMetrialForm::kFirstItemDelay + 0.5);
    auto* form = dynamic_cast<AddBaseMetrialForm*>(day->getCurrentNode());
    ItemWidget* flour = form ? form->getCurrentItem() : nullptr;
    if (!flour) {
        state.SkipWithError("the pouring step did not start");
        return;
    }
    EventDispatcher* input = director->getEventDispatcher();
    const Vec2 home = centreOf(flour->getLayoutImage());
    const Vec2 bowl =
        flour->getTargetWidget()->getParent()->convertToWorldSpace(flour->getTargetWidget()->getPosition());
    input->queueTouch(TouchPhase::Began, 1, home);
    director->advanceFrames(1);
    input->queueTouch(TouchPhase::Moved, 1, bowl);
    director->advanceFrames(1);
    director->advance(0.8);  // onto the bowl and its clip
    const Vec2 tap = centreOf(flour->getLayoutImage());
    input->queueTouch(TouchPhase::Began, 1, tap);
    director->advanceFrames(1);
    input->queueTouch(TouchPhase::Ended, 1, tap);
    director->advanceFrames(1);
    director->advance(0.2 + 0.25 + 0.15);  // the tap, "OnHit", the stream's start
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    for (auto _ : state) {
        director->mainLoop();
        renderFrame(*frame, day.get());
    }
    day = nullptr;
    Player::getInstance()->reset();
    director->reset();
}
BENCHMARK(BM_FramePouringFlourStream)->Unit(benchmark::kMillisecond)->Iterations(60);

// Stirring the base with the mixer held in the bowl (the fade steps, then
// the stirring timeline), its beaters turning and a stream of flour
// particles over the bowl.
void BM_FrameStirBaseWithMixer(benchmark::State& state) {
    RefPtr<GameScene> day(startDay());
    Director* director = Director::getInstance();
    if (BoundingBox* mixer = ItemList::getInstance()->getBoundingBoxById(StirTools::kMixerRecord))
        Permission::getInstance()->unlockItemPermission(mixer->Key);
    day->showWinForm(WINDOW_ID_STIR_BASE_METRIAL);
    director->advance(GameScene::kLoadingSeconds + 0.1);
    auto* form = dynamic_cast<StirBaseMetrialForm*>(day->getCurrentNode());
    if (!form || !form->getTools().panel(StirTools::kMixer)) {
        state.SkipWithError("the stirring step did not start");
        return;
    }
    StirTools& tools = form->getTools();
    GTools* g = GTools::getInstance();
    Node* mixer = tools.panel(StirTools::kMixer);
    const Vec2 offset = g->toWorldPoint(tools.head(StirTools::kMixer)) - g->toWorldPoint(mixer);
    const Vec2 bowl = g->toWorldPoint(tools.bowlArea());
    const Vec2 at = centreOf(mixer);
    EventDispatcher* input = director->getEventDispatcher();
    input->queueTouch(TouchPhase::Began, 1, at);
    director->advanceFrames(1);
    input->queueTouch(TouchPhase::Moved, 1, at + Vec2(0, 0.5f));
    director->advanceFrames(1);
    input->queueTouch(TouchPhase::Moved, 1, bowl - offset);
    director->advanceFrames(1);
    RefPtr<ParticleSystem> flour(ParticleSystem::create("particle/effect_mianfen.plist"));
    if (flour) {
        flour->setPosition(bowl + Vec2(0, 60));
        form->addChild(flour.get(), 5);
    }
    director->advance(4.0);  // well into the fade steps
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    long n = 0;
    for (auto _ : state) {
        // A small stir every few frames keeps the stroke going.
        if (++n % 4 == 0) input->queueTouch(TouchPhase::Moved, 1, bowl - offset + Vec2(n % 8 ? 3.0f : -3.0f, 0));
        director->mainLoop();
        renderFrame(*frame, day.get());
    }
    state.counters["dough_opacity"] = form->getEffectNode()->getOpacity();
    input->queueTouch(TouchPhase::Ended, 1, bowl - offset);
    director->advanceFrames(1);
    flour = nullptr;
    day = nullptr;
    director->reset();
}
BENCHMARK(BM_FrameStirBaseWithMixer)->Unit(benchmark::kMillisecond)->Iterations(300);

// The topping step: a placed piece dragged over the pizza (its node follows
// the finger every frame) with more pieces on it and the dish beside it.
void BM_FrameToppingPieceDragged(benchmark::State& state) {
    RefPtr<GameScene> day(startDay());
    Director* director = Director::getInstance();
    Player* player = Player::getInstance();
    player->setSelFoods({});
    for (int id : {1, 3, 10, 17})  // no sauce: the cheese comes at once
        player->addSelFood(ItemList::getInstance()->getFoodMaterialsByID(id));
    player->setFermentResult(2);
    day->showWinForm(WINDOW_ID_ADD_CUT_METRIAL);
    director->advance(GameScene::kLoadingSeconds + 0.6);
    auto* form = dynamic_cast<AddCutMetrialForm*>(day->getCurrentNode());
    ItemWidget* cheese = form ? form->getCheeseItem() : nullptr;
    if (!cheese) {
        state.SkipWithError("the topping step did not start");
        return;
    }
    cheese->finishTriggerCallback(cheese);
    director->advance(0.5);
    EventDispatcher* input = director->getEventDispatcher();
    auto touch = [&](TouchPhase phase, Vec2 at) {
        input->queueTouch(phase, 1, at);
        director->advanceFrames(1);
    };
    const Vec2 desk = centreOf(form->getDesk());
    for (int i = 0; i < 4 && !form->getDishPieces().empty(); ++i) {
        const Vec2 from = centreOf(form->getDishPieces().front()->getLayoutImage());
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, desk);
        director->advance(1.0);
    }
    if (form->getPlaced().empty()) {
        state.SkipWithError("no piece was placed");
        return;
    }
    // A tap beside the pizza deselects; then the last piece is taken by its middle.
    touch(TouchPhase::Began, desk + Vec2(0, -280));
    touch(TouchPhase::Ended, desk + Vec2(0, -280));
    DecorationNode* piece = form->getPlaced().pieces().back().node;
    const Vec2 at = piece->getParent()->convertToWorldSpace(piece->getPosition());
    touch(TouchPhase::Began, at);
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    int step = 0;
    for (auto _ : state) {
        input->queueTouch(TouchPhase::Moved, 1, at + Vec2(static_cast<float>(step++ % 40) - 20.0f, 0));
        director->mainLoop();
        renderFrame(*frame, day.get());
    }
    touch(TouchPhase::Ended, at);
    day = nullptr;
    player->reset();
    director->reset();
}
BENCHMARK(BM_FrameToppingPieceDragged)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
