// The busiest frame of each progression screen against the hall's: one
// frame of timers and actions plus a full draw of the running scene at
// 960 x 640, from the game's own resources. The hall is the yardstick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "GUI/PopupSupport.h"
#include "GameState.h"
#include "Hall/GameScene.h"
#include "Hall/HomeForm.h"
#include "Progress/ActorAvatarForm.h"
#include "Progress/DecorationShopForm.h"
#include "Progress/LoginRewardForm.h"
#include "Progress/MedalListForm.h"
#include "Progress/PhotoForm.h"
#include "Progress/VideoGetGiftForm.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/scene/Director.h"
#include "stage/scene/RenderTexture.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

using namespace stage;

namespace {

// Google Benchmark may call a benchmark function several times while it settles the iteration
// count, and each call comes through here, so none may lean on what an earlier one left behind.
void setUp() {
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(nullptr);
    director->setAnimationInterval(1.0f / 60.0f);
    const std::string data = (std::filesystem::temp_directory_path() / "pizzeria-bench-progress").string();
    // The folder name is fixed, so it is emptied first; otherwise values saved by the previous
    // benchmark could carry over into this one.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The old store goes before the writable path changes, so code asking for the store later does
    // not get the instance from the previous setup.
    KeyValueStore::destroyInstance();
    FileUtils::getInstance()->setWritablePath(data + "/");
    FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    resetGameState();
}

void tearDown() {
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
    resetGameState();
    KeyValueStore::destroyInstance();
}

// Runs `scene`, lets `open` put its screen up and settle for a second, then
// times frames with a full draw.
void frames(benchmark::State& state, std::function<Scene*()> makeScene, std::function<void(Scene*)> open) {
    setUp();
    Director* director = Director::getInstance();
    // Built only now, which is why a factory is passed in: the director must be reset and the
    // resource path set first.
    Scene* scene = makeScene();
    if (!scene) {
        state.SkipWithError("the scene cannot be built");
        return;
    }
    director->runWithScene(scene);
    director->advance(0.5);
    if (open) open(director->getRunningScene());
    director->advance(1.0);
    RefPtr<RenderTexture> canvas(RenderTexture::create(960, 640));
    // The game keeps moving while it is timed: each iteration advances one frame, then draws
    // whichever scene is running at that moment, so longer runs also cover later moments.
    for (auto _ : state) {
        director->advanceFrames(1);
        canvas->beginWithClear(0, 0, 0, 1);
        canvas->draw(director->getRunningScene());
        canvas->end();
    }
    // Released by hand because tearDown runs before the RefPtr's own destructor would.
    canvas = nullptr;
    tearDown();
}

Scene* day() { return GameScene::create(); }

// Fits a form with a static create() and a show(). The scene argument is unused and only matches
// the signature of `open`. If create() gives null, nothing is opened.
template <class T>
void popupOver(Scene*) {
    if (T* form = T::create()) form->show();
}

void BM_HallFrame(benchmark::State& state) { frames(state, day, nullptr); }
void BM_MedalListFrame(benchmark::State& state) { frames(state, day, popupOver<MedalListForm>); }
void BM_DecorationShopFrame(benchmark::State& state) { frames(state, day, popupOver<DecorationShopForm>); }
void BM_PhotoFrame(benchmark::State& state) {
    frames(state, day, [](Scene*) {
        if (PhotoForm* photo = PhotoForm::create()) {
            photo->setCaptureFormId(WINDOW_ID_HALL);
            photo->show();
        }
    });
}
void BM_VideoGiftFrame(benchmark::State& state) { frames(state, day, popupOver<VideoGetGiftForm>); }
// Adds 1.2 s to the second that frames waits after `open`, so timing starts 2.2 s after the window
// is asked for.
void BM_AvatarFrame(benchmark::State& state) {
    frames(state, day, [](Scene*) {
        if (GameScene* scene = GameScene::running()) scene->showWinForm(WINDOW_ID_AVATAR);
        Director::getInstance()->advance(1.2);
    });
}
// Needs no `open`: the 0.5 s and 1.0 s advances in frames add up to 1.5 s, past the one-second
// delay.
void BM_LoginRewardFrame(benchmark::State& state) {
    // The home screen opens it by itself a second after it is built.
    frames(
        state, [] { return HomeForm::scene(); }, nullptr);
}

BENCHMARK(BM_HallFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MedalListFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecorationShopFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoGiftFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvatarFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginRewardFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
