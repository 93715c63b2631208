// The pizza picture: redrawing it with sauce, both cheese layers, 30 placed
// toppings and the herb, from the game's own resources (goal: 1 ms or less).
#include <benchmark/benchmark.h>

#include <string>

#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GameState.h"
#include "Kitchen/DecoRender.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/scene/Director.h"
#include "stage/storage/FileUtils.h"

using namespace stage;

namespace {

void BM_PizzaPictureRedraw(benchmark::State& state) {
    Director::getInstance()->reset();
    FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/res"});
    resetGameState();
    Player* player = Player::getInstance();
    ItemList* items = ItemList::getInstance();
    // Ids 1, 3, 10 and 13 come back below as the placed pieces and 17 as the last item, so
    // whatever is placed was also selected; 20 is only selected.
    for (int id : {1, 3, 10, 13, 17, 20}) player->addSelFood(items->getFoodMaterialsByID(id));
    player->setFermentResult(2);
    const int toppings[] = {1, 3, 10, 13};
    // Lays a grid of 6 columns and 5 rows, 48 apart, with turn and size varying by index. The last
    // piece, i = 29, lands at (300, 252) with rotation 307 and scale 0.98.
    for (int i = 0; i < 30; ++i) {
        ItemData* d = player->addItemData(1, toppings[i % 4], Vec2(60.f + (i % 6) * 48.f, 60.f + (i / 6) * 48.f));
        d->_rotation = static_cast<float>(i * 23 % 360);
        d->_scale = 0.8f + 0.02f * static_cast<float>(i % 10);
    }
    player->addItemData(5, 17, Vec2(180, 180));
    RefPtr<DecoRender> pic(DecoRender::create());
    if (!pic) {
        state.SkipWithError("no pizza picture (resources missing)");
        return;
    }
    pic->showCheese(0);
    pic->showCheese(1);
    // Set after the cheese is shown but before the loop, so every timed redraw runs with this
    // result.
    player->setBakeResult(2);
    for (auto _ : state) pic->freshPizza();
    // Gives up our reference and empties the pool before the game state is reset.
    pic = nullptr;
    AutoreleasePool::instance().drain();
    resetGameState();
}
BENCHMARK(BM_PizzaPictureRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
