// Cost of one frame.
//
// The screens: the hall of a working day (customers waiting, the bar, a
// particle burst) at two window sizes, the delivery game with cars on
// every lane and the serving screens next to it (the checkout at its
// busiest: a piece dragged over the open drawer, bursts and coin flights)
// and the medal list over the hall; every screen's busiest frame gets a row
// here, measured like the hall's.
// Each row reports, per frame, the update and the draw separately
// (update_ms, draw_ms, frame_ms), and, timed in the same run, one
// full-window paint (paint_ms), the copy limit of the hall's four
// full-window layers (limit_ms = 4 x paint_ms) and the frame's ratio to it
// (ratio). Compare a screen with the "hall/6 customers" row of the same size.
//
// The actions: one frame of actions with 10,000 nodes each running one.
// The mini-games at their busiest (update plus a 960 x 640 render).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Express/Car.h"
#include "Express/ExpressGameForm.h"
#include "GameMain.h"
#include "Hall/GameScene.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "Hall/HallForm.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/BoundingBoxForm.h"
#include "Kitchen/CheckOutForm.h"
#include "Kitchen/EatPizzaForm.h"
#include "Kitchen/MarkStarsForm.h"
#include "MiniGame/Box.h"
#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "Progress/MedalListForm.h"
#include "Role/RoleArmature.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/app/GLView.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/NotificationCenter.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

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
                return RepeatForever::create(
                    Sequence::create(EaseElasticOut::create(ScaleTo::create(0.3f, 1.2f)), ScaleTo::create(0.2f, 1.0f)));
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

// ---------------------------------------------------------------- the game

// The screen row being run; with PIZZERIA_BENCH_SHOTS=DIR each row leaves
// its last frame in DIR as a PNG, to compare what two builds draw.
std::string gRowName;

// The game started as the desktop host starts it, in a window of w x h
// pixels, on the virtual clock, with a fresh save folder; its loading
// screen is running.
void startGame(int w, int h) {
    static const std::string data = [] {
        std::string dir = std::filesystem::temp_directory_path() / ("pizzeria-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    setLogLevel(LogLevel::Error);  // the missing sheets and sounds are known: keep the rows readable
    Director* director = Director::getInstance();
    director->reset();
    KeyValueStore::destroyInstance();
    FileUtils::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(data + "/");
    files->setDefaultResourceRoot(PIZZERIA_SOURCE_DIR);
    files->addSearchPath(std::string(PIZZERIA_SOURCE_DIR) + "/res", false);
    Clock::pinEpoch(1'700'000'000.0);
    director->setOpenGLView(GLView::create("bench", Size(static_cast<float>(w), static_cast<float>(h))));
    director->setDrawEnabled(false);
    gameNativeStart();
    AppDelegate* app = gameApplication();
    app->setSeedOverride(7u);
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    director->advanceFrames(1);
}

// A frame-sized surface and the times of one screen's frames.
class FrameTimer {
public:
    FrameTimer(int w, int h) : w_(w), h_(h), frame_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~FrameTimer() { cairo_surface_destroy(frame_); }
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // One frame: the update (before, then the director's frame) and the draw,
    // each timed; the benchmark's time is their sum (state null: warming up).
    void frame(benchmark::State* state, const std::function<void()>& before) {
        Director* director = Director::getInstance();
        const auto t0 = Clock::now();
        if (before) before();
        director->mainLoop();
        const auto t1 = Clock::now();
        SceneRenderer::renderScene(frame_, director->getRunningScene(), director->getOpenGLView());
        const auto t2 = Clock::now();
        update_ += seconds(t1 - t0);
        draw_ += seconds(t2 - t1);
        if (state) state->SetIterationTime(seconds(t2 - t0));
        ++frames_;
    }

    void restart() {
        update_ = draw_ = 0;
        frames_ = 0;
    }

    // The counters of the row, the full-window paint timed now.
    void report(benchmark::State& state) const {
        if (const char* dir = std::getenv("PIZZERIA_BENCH_SHOTS")) {
            std::string file = gRowName;
            std::replace(file.begin(), file.end(), '/', '_');
            std::replace(file.begin(), file.end(), ' ', '_');
            cairo_surface_write_to_png(frame_, (std::string(dir) + "/" + file + ".png").c_str());
        }
        const double paint = paintSeconds() * 1e3;
        const double update = frames_ ? update_ / frames_ * 1e3 : 0, draw = frames_ ? draw_ / frames_ * 1e3 : 0;
        state.counters["update_ms"] = update;
        state.counters["draw_ms"] = draw;
        state.counters["frame_ms"] = update + draw;
        state.counters["paint_ms"] = paint;
        state.counters["limit_ms"] = 4 * paint;
        state.counters["ratio"] = paint > 0 ? (update + draw) / (4 * paint) : 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    // One full-window picture with soft alpha painted over the frame: the
    // least any layer covering the window costs. The best of a few hundred.
    double paintSeconds() const {
        cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
        cairo_t* cr = cairo_create(layer);
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, w_, h_);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 0.9, 0.7, 0.5, 1.0);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0.2, 0.4, 0.8, 0.5);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
        cairo_destroy(cr);
        cr = cairo_create(frame_);
        double best = 1e9;
        for (int i = 0; i < 200; ++i) {
            const auto t0 = Clock::now();
            cairo_set_source_surface(cr, layer, 0, 0);
            cairo_paint(cr);
            cairo_surface_flush(frame_);
            best = std::min(best, seconds(Clock::now() - t0));
        }
        cairo_destroy(cr);
        cairo_surface_destroy(layer);
        return best;
    }

    int w_, h_;
    cairo_surface_t* frame_;
    double update_ = 0, draw_ = 0;
    long frames_ = 0;
};

// ---------------------------------------------------------------- the hall

// The day scene with its shop open and `customers` customers waiting at
// the ends of the hall's six walking paths (more than six stand beside the
// first ones), and the star burst of a finished chore over the hall.
struct HallScene {
    GameScene* day = nullptr;
    HallForm* hall = nullptr;
    RefPtr<ParticleSystem> burst;
};

HallScene buildHall(int customers) {
    HallScene s;
    s.day = GameScene::create();
    Director* director = Director::getInstance();
    director->replaceScene(s.day);
    director->advanceFrames(1);
    s.hall = s.day->getHallForm();
    // Swept and the chore done: the shop opens; the bench brings its own customers.
    s.hall->hideShopCleaningMode();
    director->advance(1.05);
    NotificationCenter::getInstance()->postNotification(notify::kFinishPrepareTask);
    director->advanceFrames(1);
    s.hall->unschedule(HallForm::kSpawnerKey);
    for (RoleArmature* c : s.hall->customers) c->removeFromParent();
    s.hall->customers.clear();
    for (int i = 0; i < customers; ++i) {
        RoleArmature* c =
            RoleArmature::create(RoleList::getInstance()->getRoleByID(1 + i % 6), HallForm::kCustomerScale);
        c->demand = 1;
        c->inPathId = 2 * (i % 6) + 1;
        c->outPathId = c->inPathId + 1;
        s.hall->getGamePanel()->addChild(c, HallForm::kCustomerZOrder);
        c->startGo();
        c->finishWalkInstance();
        c->setPosition(c->getPosition() +
                       Vec2(static_cast<float>(i / 6) * 37.0f, static_cast<float>(i / 6 % 3) * -9.0f));
        s.hall->customers.push_back(c);
    }
    s.burst = ParticleSystem::create(HallForm::kStarEffect);
    s.burst->setPosition(Vec2(480, 320));
    s.hall->addChild(s.burst.get(), 100);
    director->advance(3.0);  // bubbles up, the tap hint shown
    return s;
}

void BM_Hall(benchmark::State& state, int customers, int w, int h) {
    startGame(w, h);
    HallScene scene = buildHall(customers);
    FrameTimer timer(w, h);
    long n = 0;
    // A new burst every 1.2 s: the frames cover its whole life.
    auto before = [&] {
        if (++n % 72 == 0) scene.burst->resetSystem();
    };
    for (int i = 0; i < 120; ++i) timer.frame(nullptr, before);  // warm: pictures loaded, caches filled
    timer.restart();
    for (auto _ : state) timer.frame(&state, before);
    timer.report(state);
    scene = HallScene();
    Director::getInstance()->reset();
}

// ---- the boxing step at its busiest: the sliced pizza with its toppings in
// the open box, a flap being swiped (the finger moves every frame) and the
// box list shown, in the same window and against the same limit as the hall.

void BM_Boxing(benchmark::State& state, int w, int h) {
    startGame(w, h);
    RefPtr<GameScene> day(GameScene::create());
    Director* director = Director::getInstance();
    director->replaceScene(day.get());
    director->advanceFrames(1);
    Player* player = Player::getInstance();
    player->setSelFoods({});
    for (int id : {1, 3, 10, 17, 20}) player->addSelFood(ItemList::getInstance()->getFoodMaterialsByID(id));
    player->setFermentResult(2);
    player->setBakeResult(2);
    for (int i = 0; i < 12; ++i)
        player->addItemData(i % 2 ? 3 : 1, i % 2 ? 10 : 1,
                            Vec2(180 + 110 * std::cos(i * 0.52f), 180 + 110 * std::sin(i * 0.52f)));
    day->showWinForm(WINDOW_ID_BOUNDING_BOX);
    director->advance(GameScene::kLoadingSeconds + 0.6);
    auto* form = dynamic_cast<BoundingBoxForm*>(day->getCurrentNode());
    if (!form) {
        state.SkipWithError("the boxing step did not start");
        return;
    }
    Node* flap = form->getFlap(3);
    const Vec2 at = flap->getParent()->convertToWorldSpace(flap->getPosition());
    EventDispatcher* input = director->getEventDispatcher();
    input->queueTouch(TouchPhase::Began, 1, at);
    FrameTimer timer(w, h);
    long n = 0;
    // The finger wanders on the flap and never goes far enough left to close it.
    auto before = [&] {
        input->queueTouch(TouchPhase::Moved, 1, at + Vec2(static_cast<float>(++n % 9), 0));
    };
    for (int i = 0; i < 60; ++i) timer.frame(nullptr, before);
    timer.restart();
    for (auto _ : state) timer.frame(&state, before);
    timer.report(state);
    input->queueTouch(TouchPhase::Ended, 1, at);
    director->advanceFrames(1);
    day = nullptr;
    player->reset();
    Director::getInstance()->reset();
}

// ---------------------------------------------------------------- the checkout

// The counter at its busiest: the customer has laid the money down, the
// drawer is open, a piece is dragged over it, and every 1.2 s a piece lands
// with its star burst while three coins fly to the bar.
void BM_Checkout(benchmark::State& state, int w, int h) {
    startGame(w, h);
    GameScene* day = GameScene::create();
    Director* director = Director::getInstance();
    director->replaceScene(day);
    director->advanceFrames(1);
    RefPtr<RoleArmature> customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f);
    customer->stars = 9;
    Player* player = Player::getInstance();
    player->setCurrentRole(customer.get());
    for (int id : {1, 3, 10, 17, 20})
        if (FoodMaterials* m = ItemList::getInstance()->getFoodMaterialsByID(id)) player->addSelFood(m);
    day->showWinForm(CheckOutForm::kWindowId);
    director->advance(GameScene::kLoadingSeconds + 0.05);
    auto* form = dynamic_cast<CheckOutForm*>(day->getCurrentNode());
    if (form) director->advance(CheckOutForm::kWalkTime + 4.0);  // money out, drawer open
    if (!form || form->getPieces().empty()) {
        state.SkipWithError("the checkout did not open");
        return;
    }
    ui::Widget* piece = form->getPieces().front();
    const Vec2 home = piece->getPosition();
    FrameTimer timer(w, h);
    long n = 0;
    auto before = [&] {
        ++n;
        piece->setPosition(home + Vec2(static_cast<float>(n % 120) * 3.0f, static_cast<float>(n % 40)));
        if (n % 72 == 0) {
            form->addParticleOnNode(CheckOutForm::kStarParticle, form, Vec2(700, 120), CheckOutForm::kParticleZ);
            if (NavMenuForm* nav = day->getNavForm()) nav->playAddCoinAnimation(Vec2(800, 240), 3);
        }
    };
    for (int i = 0; i < 120; ++i) timer.frame(nullptr, before);
    timer.restart();
    for (auto _ : state) timer.frame(&state, before);
    timer.report(state);
    player->setCurrentRole(nullptr);
    director->reset();
}

// ---- the delivery game with cars on every lane

// The road in full traffic: three cars a lane spread over the window and a
// new one on a lane as soon as its last car is in view, each deciding on
// its own pace; the progress held at 0 so the game never parks.
void BM_Express(benchmark::State& state, int w, int h) {
    startGame(w, h);
    std::srand(7);
    Director* director = Director::getInstance();
    GameScene* day = GameScene::create();
    director->replaceScene(day);
    director->advanceFrames(1);
    day->showWinForm(WINDOW_ID_EXPRESS);
    director->advance(GameScene::kLoadingSeconds + 3.6);  // the countdown and the van's entry
    auto* game = dynamic_cast<ExpressGameForm*>(day->getCurrentNode());
    if (!game || game->getState() != ExpressGameForm::STATE_DRIVING) {
        state.SkipWithError("the delivery game is not driving");
        director->reset();
        return;
    }
    game->unschedule(ExpressGameForm::kWaveKey);
    const float width = game->getWindowSize().width;
    int next = 0;
    for (int lane = 0; lane < ExpressGameForm::kLanes; ++lane)
        for (int i = 0; i < 3; ++i)
            if (Car* car = game->spawnCar(1 + next++ % 4, lane)) car->setPositionX(400.0f + i * width / 3 + lane * 60);
    auto before = [&] {
        game->setProgress(0);
        float last[ExpressGameForm::kLanes] = {-1e9f, -1e9f, -1e9f, -1e9f};
        for (const auto& car : game->getTraffic())
            last[car->getTrack()] = std::max(last[car->getTrack()], car->getPositionX());
        for (int lane = 0; lane < ExpressGameForm::kLanes; ++lane)
            if (last[lane] < width - 150) game->spawnCar(1 + next++ % 4, lane);
    };
    FrameTimer timer(w, h);
    for (int i = 0; i < 120; ++i) timer.frame(nullptr, before);
    timer.restart();
    size_t cars = 0;
    for (auto _ : state) {
        timer.frame(&state, before);
        cars += game->getTraffic().size();
    }
    timer.report(state);
    state.counters["cars"] = benchmark::Counter(static_cast<double>(cars), benchmark::Counter::kAvgIterations);
    director->reset();
}

// ---- serving

// The star marking popup over the hall with ten stars: the badges, the stars
// landing one by one with their sparkles, the Next button breathing. It is
// opened again every 6 s, so the frames cover the whole reveal.
void BM_StarMarking(benchmark::State& state, int w, int h) {
    startGame(w, h);
    HallScene scene = buildHall(6);
    RefPtr<RoleArmature> customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f);
    customer->stars = 10;
    Player::getInstance()->setCurrentRole(customer.get());
    RefPtr<MarkStarsForm> popup;
    long n = 0;
    auto before = [&] {
        if (n++ % 360 != 0) return;
        if (popup) popup->removeFromParent();
        popup = MarkStarsForm::create();
        popup->show();
    };
    FrameTimer timer(w, h);
    for (int i = 0; i < 60; ++i) timer.frame(nullptr, before);  // warm: pictures loaded
    n = 0;
    timer.restart();
    for (auto _ : state) timer.frame(&state, before);
    timer.report(state);
    if (popup) popup->removeFromParent();
    popup = nullptr;
    Player::getInstance()->setCurrentRole(nullptr);
    customer = nullptr;
    scene = HallScene();
    Director::getInstance()->reset();
}

// Eating: the four slices on the counter, one of them carried to and fro
// over the others, the customer biting and chewing every 1.5 s.
void BM_Eating(benchmark::State& state, int w, int h) {
    startGame(w, h);
    HallScene scene = buildHall(1);
    RefPtr<RoleArmature> customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f);
    customer->model = 3;
    Player* player = Player::getInstance();
    player->setCurrentRole(customer.get());
    player->setSelFoods({});
    for (int id : {1, 3, 10, 17, 20})
        if (FoodMaterials* m = ItemList::getInstance()->getFoodMaterialsByID(id)) player->addSelFood(m);
    player->setFermentResult(2);
    player->setBakeResult(2);
    Director* director = Director::getInstance();
    scene.day->showWinForm(WINDOW_ID_EAT);
    director->advance(GameScene::kLoadingSeconds + 0.1);
    auto* form = dynamic_cast<EatPizzaForm*>(scene.day->getCurrentNode());
    if (!form || form->getSlices().empty()) {
        state.SkipWithError("no eating screen");
        return;
    }
    ui::Widget* held = form->getSlices().front();
    const Vec2 home = held->getPosition();
    long n = 0;
    auto before = [&] {
        const float t = static_cast<float>(n % 240) / 240.0f;
        held->setPosition(home + Vec2(static_cast<float>(w) * 0.6f * t, 60.0f * t));
        if (n++ % 90 == 0) form->playRoleEatPizzaAnimation();
    };
    FrameTimer timer(w, h);
    for (int i = 0; i < 60; ++i) timer.frame(nullptr, before);  // warm: pictures loaded
    timer.restart();
    for (auto _ : state) timer.frame(&state, before);
    timer.report(state);
    player->setCurrentRole(nullptr);
    customer = nullptr;
    scene = HallScene();
    director->reset();
}

// ---- the medal list: the popup over a working day (six customers waiting),
// its page view clipping the medal cards and its level bar.

void BM_MedalList(benchmark::State& state, int w, int h) {
    startGame(w, h);
    HallScene scene = buildHall(6);
    MedalListForm* form = MedalListForm::create();
    if (!form) {
        state.SkipWithError("the medal list cannot be built");
        return;
    }
    form->show();
    Director::getInstance()->advance(1.0);  // popped in
    FrameTimer timer(w, h);
    for (int i = 0; i < 60; ++i) timer.frame(nullptr, nullptr);
    timer.restart();
    for (auto _ : state) timer.frame(&state, nullptr);
    timer.report(state);
    scene = HallScene();
    Director::getInstance()->reset();
}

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

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// A screen row that names itself for its picture.
template <class Run, class... Args>
benchmark::internal::Benchmark* screenRow(const std::string& name, Run run, Args... args) {
    return benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        gRowName = name;
        run(state, args...);
    });
}

int main(int argc, char** argv) {
    // Every screen row is timed by hand (update and draw), 240 frames, with its best frame.
    auto row = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(240)->ComputeStatistics("min", minimum);
    };
    // The screens, by name: "hall/6 customers/960x640"; other window sizes
    // with PIZZERIA_BENCH_SIZES="1024x768 1136x640".
    std::vector<std::array<int, 2>> sizes = {{960, 640}, {1920, 1080}};
    if (const char* list = std::getenv("PIZZERIA_BENCH_SIZES")) {
        sizes.clear();
        std::istringstream words(list);
        std::string word;
        int w = 0, h = 0;
        char x = 0;
        while (words >> word)
            if (std::istringstream(word) >> w >> x >> h && x == 'x' && w > 0 && h > 0 && w <= 8192 && h <= 8192)
                sizes.push_back({w, h});
    }
    for (const auto& size : sizes) {
        const std::string suffix = "/" + std::to_string(size[0]) + "x" + std::to_string(size[1]);
        for (int customers : {1, 6, 12, 50}) {
            const std::string name = "hall/" + std::to_string(customers) + " customers" + suffix;
            row(screenRow(name, BM_Hall, customers, size[0], size[1]));
        }
        row(screenRow("express/all cars" + suffix, BM_Express, size[0], size[1]));
        // Serving, next to the hall rows of the same size.
        using Screen = void (*)(benchmark::State&, int, int);
        const std::pair<const char*, Screen> serving[] = {{"boxing", BM_Boxing},
                                                          {"star marking", BM_StarMarking},
                                                          {"eating", BM_Eating},
                                                          {"checkout", BM_Checkout},
                                                          {"medal list", BM_MedalList}};
        for (const auto& [screen, run] : serving)
            row(screenRow(screen + suffix, run, size[0], size[1]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
