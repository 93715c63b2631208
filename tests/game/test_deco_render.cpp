// The pizza picture drawn from prepared orders: every layer is a flat colour
// fixture, so known points of the texture tell which layer is on top there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GameState.h"
#include "Kitchen/DecoRender.h"
#include "stage/render/Image.h"
#include "stage/scene/Sprite.h"
#include "stage/storage/FileUtils.h"
#include "test_helpers_support.h"

using namespace stage;

namespace {

// A w x h picture of one colour (alpha 0 outside a centred disc when round).

const Color4B kRaw{250, 240, 220, 255}, kRight{240, 200, 120, 255}, kOver{120, 70, 30, 255}, kUnder{245, 225, 170, 255},
    kSauce{200, 20, 20, 255}, kCheese{255, 230, 0, 255}, kBaked{255, 200, 60, 255}, kBurnt{20, 10, 5, 255},
    kTopping{20, 60, 220, 255}, kHerb{20, 160, 40, 255};

class DecoRenderTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        resetGameState();
        res.write("config/Material.json", R"([
            {"ID": 1, "Type": 1, "DisposeType": 2, "Icons": "{10,11,12}"},
            {"ID": 2, "Type": 5, "DisposeType": 0, "Icons": "{20,21}"},
            {"ID": 3, "Type": 6, "Icons": "{30,31,32,33}"},
            {"ID": 4, "Type": 6, "Icons": "{40}"},
            {"ID": 5, "Type": 1, "DisposeType": 0, "Icons": "{12}"}
        ])");
        res.write("config/Images.json", R"([
            {"ID": 12, "Path": "imgs/t/topping.png"}, {"ID": 21, "Path": "imgs/t/herb.png"},
            {"ID": 33, "Path": "imgs/t/sauce.png"}
        ])");
        const std::string d = res.str() + "/";
        services_test::writeFlatPicture(d + DecoRender::kBlankPizza, 100, 100, {0, 0, 0, 255});
        services_test::writeFlatPicture(d + DecoRender::kDoughRaw, 100, 100, kRaw, true);
        services_test::writeFlatPicture(d + DecoRender::kDoughRight, 100, 100, kRight, true);
        services_test::writeFlatPicture(d + DecoRender::kDoughOver, 100, 100, kOver, true);
        services_test::writeFlatPicture(d + DecoRender::kDoughUnder, 100, 100, kUnder, true);
        services_test::writeFlatPicture(d + DecoRender::kCheese, 60, 60, kCheese);
        services_test::writeFlatPicture(d + DecoRender::kCheeseBaked, 60, 60, kBaked);
        services_test::writeFlatPicture(d + DecoRender::kCheeseBurnt, 60, 60, kBurnt);
        services_test::writeFlatPicture(d + "imgs/t/sauce.png", 80, 80, kSauce);
        services_test::writeFlatPicture(d + "imgs/t/topping.png", 10, 10, kTopping);
        services_test::writeFlatPicture(d + "imgs/t/herb.png", 10, 10, kHerb);
        FileUtils::getInstance()->setSearchPaths({res.str()});
        player = Player::getInstance();
    }
    void TearDown() override {
        resetGameState();
        ServicesTest::TearDown();
    }
    // The colour at (x, y) of the picture, y up from its bottom-left corner.
    static Color4B at(DecoRender* r, int x, int y) {
        Image* img = r->newImage(false);
        const Color4B c = img->getPixel(x, y);
        img->release();
        return c;
    }
    void choose(std::initializer_list<int> ids) {
        for (int id : ids) player->addSelFood(ItemList::getInstance()->getFoodMaterialsByID(id));
    }
    services_test::TempDir res;
    Player* player = nullptr;
};

bool near(Color4B a, Color4B b) {
    auto d = [](int x, int y) { return std::abs(x - y) <= 3; };
    return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b) && d(a.a, b.a);
}

#define EXPECT_COLOUR(actual, expected)                                                                               \
    do {                                                                                                              \
        const Color4B a_ = (actual), e_ = (expected);                                                                 \
        EXPECT_TRUE(near(a_, e_)) << "got " << int(a_.r) << "," << int(a_.g) << "," << int(a_.b) << "," << int(a_.a); \
    } while (0)

TEST_F(DecoRenderTest, DoughBySauceCheeseAndFermentation) {
    const struct {
        int ferment;
        std::vector<int> chosen;
        Color4B dough, centre;  // centre: the sauce when there is one
    } cases[] = {
        {0, {1}, kRaw, kRaw},         // not fermented, no sauce
        {1, {1}, kRaw, kRaw},         // too short
        {2, {1, 3}, kRight, kSauce},  // right, tomato
        {3, {3, 4}, kOver, kSauce},   // too long; the first sauce chosen wins
        {2, {4}, kRight, kRight},     // a sauce with too few icons is left out
    };
    for (const auto& c : cases) {
        resetGameState();
        player = Player::getInstance();
        player->setFermentResult(c.ferment);
        for (int id : c.chosen) player->addSelFood(ItemList::getInstance()->getFoodMaterialsByID(id));
        RefPtr<DecoRender> pic(DecoRender::create());
        ASSERT_NE(pic, nullptr);
        SCOPED_TRACE("fermentation " + std::to_string(c.ferment));
        EXPECT_EQ(pic->getContentSize().width, 100);
        EXPECT_COLOUR(at(pic, 50, 50), c.centre);
        EXPECT_COLOUR(at(pic, 50, 95), c.dough);  // outside the sauce
        EXPECT_EQ(at(pic, 1, 1).a, 0);            // the corner stays clear
    }
}

TEST_F(DecoRenderTest, CheeseShowsOnlyWhenAskedAndTheUpperLayerCoversToppings) {
    choose({1, 3});
    player->addItemData(1, 1, Vec2(50, 50));  // a topping in the middle
    player->addItemData(5, 5, Vec2(30, 70));  // DisposeType 0: its first icon
    RefPtr<DecoRender> pic(DecoRender::create());
    ASSERT_NE(pic, nullptr);
    EXPECT_COLOUR(at(pic, 50, 50), kTopping);
    EXPECT_COLOUR(at(pic, 30, 70), kTopping);
    EXPECT_COLOUR(at(pic, 50, 25), kSauce);  // cheese hidden at first
    pic->showCheese(0);                      // lower: under the pieces
    EXPECT_COLOUR(at(pic, 50, 25), kCheese);
    EXPECT_COLOUR(at(pic, 50, 50), kTopping);
    pic->showCheese(1);  // upper: over everything
    EXPECT_COLOUR(at(pic, 50, 50), kCheese);
}

TEST_F(DecoRenderTest, PiecesKeepPositionScaleAndTurnAndTheHerbLiesOverToppings) {
    ItemData* big = player->addItemData(1, 1, Vec2(30, 30));
    big->_scale = 2.0f;  // 20 x 20
    ItemData* turned = player->addItemData(1, 1, Vec2(70, 30));
    turned->_rotation = 45.0f;
    player->addItemData(5, 2, Vec2(30, 30));   // herb, added after, drawn above anyway
    player->addItemData(1, 99, Vec2(70, 70));  // no such material: left out
    RefPtr<DecoRender> pic(DecoRender::create());
    ASSERT_NE(pic, nullptr);
    EXPECT_COLOUR(at(pic, 30, 30), kHerb);
    EXPECT_COLOUR(at(pic, 38, 38), kTopping);  // inside the doubled piece only
    EXPECT_COLOUR(at(pic, 70, 34), kTopping);  // the turned square's corner points up
    EXPECT_COLOUR(at(pic, 76, 36), kRaw);      // and its side is cut away
    EXPECT_COLOUR(at(pic, 70, 70), kRaw);
}

TEST_F(DecoRenderTest, BakingByResult) {
    const struct {
        int bake;
        Color4B dough, cheese;
    } cases[] = {
        {1, kUnder, Color4B{255, 230, 0, 150}},
        {2, kRight, Color4B{255, 200, 60, 80}},
        {3, kOver, Color4B{20, 10, 5, 200}},
    };
    for (const auto& c : cases) {
        resetGameState();
        player = Player::getInstance();
        RefPtr<DecoRender> pic(DecoRender::create());
        ASSERT_NE(pic, nullptr);
        pic->showCheese(0);
        pic->showCheese(1);
        player->setBakeResult(c.bake);
        pic->freshPizza();
        SCOPED_TRACE("baking " + std::to_string(c.bake));
        EXPECT_COLOUR(at(pic, 50, 95), c.dough);
        // Over the dough, the upper cheese at its opacity.
        const Color4B got = at(pic, 50, 50);
        const float k = c.cheese.a / 255.f;
        auto mix = [&](int top, int bottom) { return static_cast<uint8_t>(top * k + bottom * (1 - k) + 0.5f); };
        EXPECT_COLOUR(
            got, (Color4B{mix(c.cheese.r, c.dough.r), mix(c.cheese.g, c.dough.g), mix(c.cheese.b, c.dough.b), 255}));
    }
}

TEST_F(DecoRenderTest, NoBlankPizzaGivesNoPicture) {
    std::filesystem::remove(res.str() + "/" + DecoRender::kBlankPizza);
    EXPECT_EQ(DecoRender::create(), nullptr);
}

}  // namespace
