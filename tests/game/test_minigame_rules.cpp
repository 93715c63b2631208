// The mini-games' pure rules, case by case: the clock text, the level and
// fish tables, the hook point and the catch test, the lanes and the strike
// zone, and the toolkit's frame animations.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameInfo.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "MiniGame/Mouse.h"
#include "stage/anim/AnimationCache.h"
#include "test_minigame_support.h"

namespace {

using minigame_test::MiniGameTest;
using stage::Rect;
using stage::Vec2;

TEST(MiniGameRules, ClockTexts) {
    // Minutes are written without a leading zero and seconds with two digits: 125 is 2 minutes and
    // 5 seconds, so 2:05. A full hour and a negative time both fall back to 0:00.
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{9, "0:09"}, Case{59, "0:59"}, Case{60, "1:00"}, Case{125, "2:05"},
                          Case{600, "10:00"}, Case{3600, "0:00"}, Case{-5, "0:00"}})
        EXPECT_EQ(MiniGTools::intToTime(c.seconds), c.text) << c.seconds;
}

TEST(MiniGameRules, TheGameTableAndItsTargets) {
    EXPECT_EQ(miniGameTarget(MINI_GAME_HIT_MOUSE), 40);
    EXPECT_EQ(miniGameTarget(MINI_GAME_FIND_CAT), 20);
    EXPECT_EQ(miniGameTarget(MINI_GAME_FISHING), 35);
    services_test::LogCapture log;
    // An index outside the table gives null and logs an error. The target lookup with -1 logs one
    // too, which makes the two counted below.
    EXPECT_EQ(miniGameInfo(3), nullptr);
    EXPECT_EQ(miniGameTarget(-1), INT_MAX);  // no win for a game that is not there
    EXPECT_EQ(log.count(stage::LogLevel::Error, "no mini-game"), 2u);
}

TEST(MiniGameRules, TheSoundTableHasItsTwentyTwoRows) {
    EXPECT_STREQ(musicData(EFFECT_MUSIC_CAT_MEOW)->ogg, "Minigames/Sound/catmiaomiao.ogg");
    EXPECT_STREQ(musicData(EFFECT_MUSIC_COUNTDOWN)->mp3, "Minigames/Sound/321.mp3");
    EXPECT_TRUE(musicData(EFFECT_MUSIC_ROPE)->isMusic);
    EXPECT_FALSE(musicData(EFFECT_MUSIC_BUTTON)->isMusic);
    EXPECT_TRUE(musicData(EFFECT_MUSIC_GAME_OVER)->isMusic);
    // The rows run from 0 to 21, so 22 is the first index past the end. It and a negative index
    // give null instead of reading outside the table.
    EXPECT_EQ(musicData(22), nullptr);
    EXPECT_EQ(musicData(-1), nullptr);
}

TEST(MiniGameRules, CatLevelsRepeatTheLastRowAndStartAtOne) {
    // The cases sit inside the table, on its last level and beyond it: levels 31 and 1000 must
    // give the same row as level 30, so a long game never runs out of levels.
    struct Case {
        int level, boxes, swaps, coins;
        float swapTime;
    };
    for (const Case& c : {Case{1, 2, 1, 1, 0.75f}, Case{6, 3, 4, 2, 0.5f}, Case{16, 4, 6, 4, 0.3f},
                          Case{30, 4, 8, 5, 0.3f}, Case{31, 4, 8, 5, 0.3f}, Case{1000, 4, 8, 5, 0.3f}}) {
        const CatLevelData& row = MiniFindCatScene::levelData(c.level);
        EXPECT_EQ(row.boxes, c.boxes) << c.level;
        EXPECT_EQ(row.swaps, c.swaps) << c.level;
        EXPECT_EQ(row.coins, c.coins) << c.level;
        EXPECT_FLOAT_EQ(row.swapTime, c.swapTime) << c.level;
    }
    services_test::LogCapture log;
    // Level 0 is answered with the row of level 1, and the error is logged once. The caller gets a
    // usable row in any case.
    EXPECT_EQ(MiniFindCatScene::levelData(0).level, 1);
    EXPECT_EQ(log.count(stage::LogLevel::Error, "no level 0"), 1u);
    // Nine right levels pay 18, the tenth makes it 21: the target 20 falls in level 10.
    int sum = 0;
    // The sum ties this table to the game's target: changing the coins of an early level moves the
    // level at which the game is won.
    for (int level = 1; level <= 9; ++level) sum += MiniFindCatScene::levelData(level).coins;
    EXPECT_EQ(sum, 18);
    EXPECT_EQ(sum + MiniFindCatScene::levelData(10).coins, 21);
}

TEST(MiniGameRules, TheHookHangsAlongTheRope) {
    // The expected points lie at the rope's length plus half of the 40 passed as the hook's size.
    // Straight down with 100 that is 515 - 120 = 395, and level with 200 it is 480 + 220 = 700.
    struct Case {
        float rotation, length;
        Vec2 expected;
    };
    const Vec2 origin(480, 515);
    // Rotation is clockwise: 90 hangs straight down, 45 down to the right, 135 down to the left.
    for (const Case& c :
         {Case{90, 100, Vec2(480, 395)}, Case{90, 800, Vec2(480, -305)},
          Case{45, 100, Vec2(480 + 120 * 0.70710678f, 515 - 120 * 0.70710678f)},
          Case{135, 100, Vec2(480 - 120 * 0.70710678f, 515 - 120 * 0.70710678f)}, Case{0, 200, Vec2(700, 515)}}) {
        const Vec2 p = MiniFishingScene::hookPoint(origin, c.length, 40, c.rotation);
        // Compared with a small tolerance, since the point comes from a sine and a cosine in
        // float.
        EXPECT_NEAR(p.x, c.expected.x, 0.01) << c.rotation << " " << c.length;
        EXPECT_NEAR(p.y, c.expected.y, 0.01) << c.rotation << " " << c.length;
    }
}

TEST(MiniGameRules, TheCatchTestIsTwoSquaresMeeting) {
    // Squares that only touch count as a catch. In numbers, both distances between the centres may
    // be at most half the sum of the sides: (40 + 60) / 2 = 50 for the smaller fish, so 350 is
    // caught and 351 is not, and 70 for the one of 100, so 230 is caught and 200 is not.
    struct Case {
        Vec2 fish;
        float fishSide;
        bool caught;
    };
    const Vec2 hook(300, 200);  // a 40-unit square: 280..320 x 180..220
    for (const Case& c : {Case{Vec2(300, 200), 60, true}, Case{Vec2(350, 200), 60, true},   // 320..380 touches
                          Case{Vec2(351, 200), 60, false}, Case{Vec2(300, 250), 60, true},  // 220..280 touches
                          Case{Vec2(300, 251), 60, false}, Case{Vec2(340, 240), 60, true},
                          Case{Vec2(200, 200), 100, false}, Case{Vec2(230, 200), 100, true}})
        EXPECT_EQ(MiniFishingScene::hookMeetsFish(hook, 40, c.fish, c.fishSide), c.caught)
            << c.fish.x << "," << c.fish.y << " side " << c.fishSide;
}

TEST(MiniGameRules, FishKindsWavesAndReelTimes) {
    // The draw runs from 0 to 99 and the ids take ranges of different width, so the cases sit at
    // range ends: 9 and 10, 29 and 30, 49 and 50, 94 and 95. Moving a limit by one changes how
    // often a fish comes and fails here.
    struct Case {
        int draw, id;
    };
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 1}, Case{30, 2}, Case{49, 3}, Case{50, 4},
                          Case{55, 5}, Case{70, 6}, Case{80, 7}, Case{94, 7}, Case{95, 8}, Case{99, 8}})
        EXPECT_EQ(MiniFishingScene::fishIdForDraw(c.draw), c.id) << c.draw;
    // Only each third wave is larger, and wave 0 is not one of them although it divides by 3.
    for (int wave : {0, 1, 2, 4, 5, 7}) EXPECT_EQ(MiniFishingScene::fishInWave(wave, 1), 1) << wave;
    for (int wave : {3, 6, 9}) {
        // In a third wave the second argument is added to two fish. In the other waves it makes no
        // difference.
        EXPECT_EQ(MiniFishingScene::fishInWave(wave, 0), 2) << wave;
        EXPECT_EQ(MiniFishingScene::fishInWave(wave, 1), 3) << wave;
    }
    // These values fit a reel-in that stops at length 100 and runs at 140 units a second: 700 /
    // 140 = 5 and 350 / 140 = 2.5. The factor multiplies the time, so fish 8 takes twice as long
    // from full length.
    EXPECT_FLOAT_EQ(MiniFishingScene::reelSeconds(800, 1), 5);
    EXPECT_FLOAT_EQ(MiniFishingScene::reelSeconds(450, 1), 2.5f);
    EXPECT_FLOAT_EQ(MiniFishingScene::reelSeconds(800, MiniFishingScene::fishData(8).reelFactor), 10);
    EXPECT_EQ(MiniFishingScene::fishData(8).value, 7);
}

TEST(MiniGameRules, HeightLinesKeepAwayFromTheLastFishAndNeverHang) {
    std::srand(7);
    // Each result is fed back as the last fish of the next call, as in a running game. The first
    // call starts with no last fish, given as zeros.
    float lastY = 0, lastHalf = 0;
    for (int i = 0; i < 200; ++i) {
        const float h = 40.0f + static_cast<float>(i % 5) * 20;
        const float y = MiniFishingScene::drawHeightLine(h, lastY, lastHalf);
        // A fish of height h has its centre at 100 + h / 2 or above, and there are 290 - h
        // possible heights. For h = 40 that is 120 to 369. The repeated draws keep the limits
        // under test for five sizes.
        EXPECT_GE(y, 100 + h / 2);
        EXPECT_LE(y, 100 + h / 2 + (290 - h) - 1);
        lastY = y;
        lastHalf = h / 2;
    }
    // A last fish whose band covers every height, and a fish taller than the band: both end.
    EXPECT_GE(MiniFishingScene::drawHeightLine(150, 245, 150), 175);
    // A height of 300 leaves 290 - 300 = -10 places, which no draw could use. The range is raised
    // to one, so the only height is 100 + 150 = 250.
    const float tall = MiniFishingScene::drawHeightLine(300, 0, 0);
    EXPECT_FLOAT_EQ(tall, 250);  // a range of one
}

TEST(MiniGameRules, LanesOfATap) {
    // Five edges bound four lanes. An edge between two lanes belongs to the upper one, so 220 is
    // lane 1, but the topmost edge still counts as lane 3. Outside the edges the answer is -1.
    const float edges[5] = {120, 220, 320, 420, 520};
    struct Case {
        float y;
        int lane;
    };
    for (const Case& c : {Case{119.9f, -1}, Case{120, 0}, Case{219.9f, 0}, Case{220, 1}, Case{320, 2}, Case{419, 2},
                          Case{420, 3}, Case{520, 3}, Case{520.1f, -1}})
        EXPECT_EQ(MiniHitMouseScene::laneOf(c.y, edges), c.lane) << c.y;
}

TEST(MiniGameRules, AMouseBoxAgainstALaneZone) {
    const Rect zone(650, 220, 100, 100);  // lane 1
    struct Case {
        Vec2 mouse;
        bool hit;
    };
    // The mouse's box is 160 x 100 around it: hit from x 570 to 830 when it reaches into the lane.
    for (const Case& c : {Case{Vec2(570, 270), true}, Case{Vec2(569, 270), false}, Case{Vec2(830, 270), true},
                          Case{Vec2(831, 270), false}, Case{Vec2(700, 170), true}, Case{Vec2(700, 169), false},
                          Case{Vec2(700, 370), true}, Case{Vec2(700, 371), false}, Case{Vec2(-100, 270), false}}) {
        // Touching counts as a hit here too. At x 570 the box ends at 650, just where the zone
        // begins, and at 569 it falls one short. In height, 170 reaches up to 220, the zone's
        // lower edge, while 371 starts at 321, above its upper edge of 320.
        Rect box(c.mouse.x - 80, c.mouse.y - 50, 160, 100);
        EXPECT_EQ(MiniHitMouseScene::inZone(zone, box), c.hit) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(MiniGameRules, MouseWavesAndKinds) {
    // One mouse comes in an ordinary wave, wave 0 included. Only in waves 4 and 8 does the second
    // argument add another.
    for (int wave : {0, 1, 2, 3, 5}) EXPECT_EQ(MiniHitMouseScene::miceInWave(wave, 1), 1) << wave;
    EXPECT_EQ(MiniHitMouseScene::miceInWave(4, 0), 1);
    EXPECT_EQ(MiniHitMouseScene::miceInWave(4, 1), 2);
    EXPECT_EQ(MiniHitMouseScene::miceInWave(8, 1), 2);
    // The second argument decides which kinds can come at all. With 3 even the highest draw stays
    // slow, with 4 draws from 50 on change lanes, and with 9 draws from 80 on are fast.
    for (int b : {0, 60, 99}) EXPECT_EQ(MiniHitMouseScene::kindForDraw(b, 3), MOUSE_SLOW) << b;
    EXPECT_EQ(MiniHitMouseScene::kindForDraw(49, 4), MOUSE_SLOW);
    EXPECT_EQ(MiniHitMouseScene::kindForDraw(50, 4), MOUSE_LANE_CHANGER);
    EXPECT_EQ(MiniHitMouseScene::kindForDraw(79, 9), MOUSE_LANE_CHANGER);
    EXPECT_EQ(MiniHitMouseScene::kindForDraw(80, 9), MOUSE_FAST);
    EXPECT_EQ(Mouse::kindData(MOUSE_FAST).escapeSeconds, 10);
    EXPECT_EQ(Mouse::kindData(MOUSE_LANE_CHANGER).coins, 2);
}

TEST_F(MiniGameTest, FrameAnimationsTakeTheFramesTheSheetHas) {
    // The frames must be in the cache first, because addAnimation() looks them up there by prefix
    // and number.
    stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(MiniGTools::kFishingSheet);
    ASSERT_TRUE(MiniGTools::addAnimation("fish_ani_zengyi_", "TEST_ZENGYI", 99));
    stage::Animation* animation = stage::AnimationCache::getInstance()->getAnimation("TEST_ZENGYI");
    ASSERT_TRUE(animation);
    // The 99 asked for is far more than the sheet holds: the four frames found make the animation,
    // at 0.1 s each.
    EXPECT_EQ(animation->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    // count is an upper bound: frames 01 and 02 only below 3.
    ASSERT_TRUE(MiniGTools::addAnimation("fish_ani_zengyi_", "TEST_TWO", 3));
    EXPECT_EQ(stage::AnimationCache::getInstance()->getAnimation("TEST_TWO")->getFrames().size(), 2u);
    // With no frame found the call returns false and stores nothing, so a later lookup gives null
    // and not an empty animation.
    EXPECT_FALSE(MiniGTools::addAnimation("no_such_frames_", "TEST_NONE", 99));
    EXPECT_EQ(stage::AnimationCache::getInstance()->getAnimation("TEST_NONE"), nullptr);
}

}  // namespace
