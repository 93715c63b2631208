// Each clock game won by a player who watches the screen, on a fixed seed,
// through the real input queue: hit the mouse strikes a lane when a mouse
// runs into its zone, fishing throws when the hook's way out meets a fish
// that pays coins or adds time. The game-over panel shows the win, quitting
// leaves the module, and the main game is paid 50 coins once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MiniGame/Fish.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "MiniGame/Mouse.h"
#include "stage/scene/Scale9Sprite.h"
#include "test_minigame_support.h"

namespace {

using minigame_test::MiniGameTest;
using stage::Vec2;

class MiniGameWin : public MiniGameTest {
protected:
    // After the game-over panel: the win shows, quit pays once.
    void quitAndExpectTheReward(MiniBaseLayer* game) {
        ASSERT_TRUE(game->getGameOverPanel());
        advance(1.1);
        EXPECT_TRUE(widget(game->getGameOverPanel(), "Img_Success_Title")->isVisible());
        EXPECT_FALSE(widget(game->getGameOverPanel(), "Button_Retry")->isVisible());
        stage::ui::Widget* quit = widget(game->getGameOverPanel(), "Button_Quit");
        ASSERT_TRUE(quit);
        const Vec2 at = centreOf(quit);
        tapAt(at);
        tapAt(at);  // a double tap: the second reaches the main game, never a second leave
        advance(0.2);
        EXPECT_EQ(director->getSceneStackSize(), 1u);
        EXPECT_EQ(coins(), 50);
        EXPECT_EQ(continuations, 1);
    }
};

TEST_F(MiniGameWin, HitTheMouseStrikingEachMouseInItsZone) {
    std::srand(7);
    MiniHitMouseScene* game = startGame<MiniHitMouseScene>(MINI_GAME_HIT_MOUSE);
    ASSERT_TRUE(game);
    for (int frame = 0; frame < 130 * 60 && game->getGameState() != MiniBaseLayer::GAME_STATE_OVER; ++frame) {
        int lane = -1;
        for (const auto& node : game->getPausableNodes()) {
            auto* mouse = dynamic_cast<Mouse*>(node.get());
            if (!mouse || mouse->getState() != MOUSESTATE_RUNNING) continue;
            for (int l = 0; l < MiniHitMouseScene::kLanes && lane < 0; ++l)
                if (MiniHitMouseScene::inZone(game->hitZone(l), mouse->collisionRect())) lane = l;
        }
        if (lane >= 0)
            tapAt(Vec2(300, game->laneCentre(lane)));
        else
            frames(1);
    }
    EXPECT_GE(game->getScore(), 40);
    quitAndExpectTheReward(game);
}

// Would a throw now meet this fish before the hook turns back?
bool meets(MiniFishingScene* game, Fish* fish) {
    const FishLevelData& row = MiniFishingScene::fishData(fish->getFishID());
    const float w = 960;
    const float speed = (w + fish->getContentSize().width) / row.swimTime;
    const float v = fish->getDirection() == FISH_DIRECTION_RIGHT ? speed : -speed;
    const Vec2 at = MiniGTools::toWorldPoint(fish);
    const float hookSide = game->getHook()->getContentSize().height;
    for (float t = 0; t <= 3.0f; t += 1.0f / 60) {
        const float length = MiniFishingScene::kRestLength + 700 * t / 3;
        const Vec2 p =
            MiniFishingScene::hookPoint(game->getRopeOrigin(), length, hookSide, game->getRope()->getRotation());
        if (p.x <= 0 || p.x >= w || p.y < 0) return false;
        if (MiniFishingScene::hookMeetsFish(p, hookSide, Vec2(at.x + v * t, at.y), fish->getContentSize().height))
            return true;
    }
    return false;
}

TEST_F(MiniGameWin, FishingThrowingWhenTheHookWillMeetAGoodFish) {
    std::srand(7);
    MiniFishingScene* game = startGame<MiniFishingScene>(MINI_GAME_FISHING);
    ASSERT_TRUE(game);
    for (int frame = 0; frame < 400 * 60 && game->getGameState() != MiniBaseLayer::GAME_STATE_OVER; ++frame) {
        bool aim = false;
        if (game->getPhase() == 1)
            for (const auto& node : game->getPausableNodes()) {
                auto* fish = dynamic_cast<Fish*>(node.get());
                if (!fish || fish->getIsFinishMove()) continue;
                if (MiniFishingScene::fishData(fish->getFishID()).kind == FISH_KIND_TAKES_TIME) continue;
                if (meets(game, fish)) aim = true;
            }
        if (aim)
            tapAt(Vec2(480, 300));
        else
            frames(1);
    }
    EXPECT_GE(game->getScore(), 35);
    quitAndExpectTheReward(game);
}

}  // namespace
