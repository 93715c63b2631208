// The mini-game module from the main game's side and inside: the launch and
// its hooks, the three ways out and what the main game is paid, the guard
// against a second leave, the loading screen, the menu, the preview, pause
// and resume (volumes, clock, countdown), and each game's main rule played
// through the real input queue.
#include <gtest/gtest.h>

#include "GUI/BuySuccessForm.h"
#include "MiniGame/Box.h"
#include "MiniGame/Fish.h"
#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "MiniGame/MiniLoadingLayer.h"
#include "MiniGame/Mouse.h"
#include "stage/audio/AudioEngine.h"
#include "stage/scene/Scale9Sprite.h"
#include "test_minigame_support.h"

namespace {

using minigame_test::MiniGameTest;
using stage::Director;
using stage::Vec2;

stage::AudioEngine* engine() { return stage::AudioEngine::getInstance(); }

// ---------------------------------------------------------------- launch and leaving

TEST_F(MiniGameTest, LaunchFillsTheHooksSilencesTheGameAndPushesTheLoadingScreen) {
    // Music is started and the stored flag set to true beforehand, so the checks below can only
    // pass if the launch itself stops the one and clears the other.
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_HALL);
    stage::KeyValueStore::getInstance()->setBoolForKey(MiniGame::kHasRunKey, true);
    launch();
    // The loading screen is pushed over the main game's scene, which stays on the stack to be
    // returned to. Later scenes of the module replace one another, so the depth stays at 2 until
    // the player leaves.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_TRUE(top<MiniLoadingLayer>());
    // The default passed here is true, so a key that was merely removed would fail: false has to
    // be stored.
    EXPECT_FALSE(stage::KeyValueStore::getInstance()->getBoolForKey(MiniGame::kHasRunKey, true));
    EXPECT_TRUE(tools()->isSoundEnabled());
    EXPECT_FALSE(tools()->isShowAdLeaveGame());
    EXPECT_FALSE(tools()->isRejectPopAndNative());
    // Hiding a pop ad never quits the game.
    tools()->hidePopAd();
    EXPECT_EQ(host.count("ExitGame"), 0);
    EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
}

TEST_F(MiniGameTest, TheLoadingScreenCountsItsDotsForThreeSecondsThenShowsTheMenu) {
    launch();
    MiniLoadingLayer* loading = top<MiniLoadingLayer>();
    ASSERT_TRUE(loading);
    ASSERT_EQ(loading->getDots().size(), 3u);
    // Adds up the visible dots, each true counting as 1.
    auto shown = [&] {
        int n = 0;
        for (stage::Node* dot : loading->getDots()) n += dot->isVisible();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    // The counter moves every 0.2 s through 0, 1, 2, 3 and back to 0, and that number of dots
    // shows. So 0.4 s gives one dot, 0.8 s three and 1.0 s none again. The steps add up to 3.1 s
    // at the end, just past the three seconds.
    advance(0.2);
    EXPECT_EQ(shown(), 0);  // counter 0: no dot
    advance(0.2);
    EXPECT_EQ(shown(), 1);
    advance(0.4);
    EXPECT_EQ(shown(), 3);
    advance(0.2);
    EXPECT_EQ(shown(), 0);  // the cycle starts again
    advance(2.1);
    EXPECT_TRUE(top<MiniGame>());
}

TEST_F(MiniGameTest, LeavingTheMenuAtOnceGivesTwoAndAfterAGameZero) {
    launch();
    advance(3.1);
    ASSERT_TRUE(top<MiniGame>());
    int result = -1;
    // The lambda writes into a local variable, which starts at -1 so that a callback that never
    // ran cannot pass for a result.
    tools()->SetResultCallback([&](int r) { result = r; });
    back();
    // The result arrives during the back key's own handling, before another frame runs, while the
    // scene is popped only later. That is why the stack is checked after a wait.
    EXPECT_EQ(result, MINI_GAME_RESULT_NONE);
    advance(0.2);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(coins(), 0);

    // Started a game, quit it below its target, left from the menu: 0.
    MiniFindCatScene* game = startGame<MiniFindCatScene>(MINI_GAME_FIND_CAT);
    ASSERT_TRUE(game);
    game->quitGame();
    // Quitting the game leads to the loading screen first, so its three seconds must pass before
    // the menu is on top.
    advance(3.2);
    ASSERT_TRUE(top<MiniGame>());
    tools()->SetResultCallback([&](int r) { result = r; });
    back();
    // The same back key in the same menu now reports another result, because a game was started
    // during this visit.
    EXPECT_EQ(result, MINI_GAME_RESULT_PLAYED);
    advance(0.2);
    EXPECT_EQ(coins(), 0);
}

TEST_F(MiniGameTest, AWinPaysFiftyOnceWithItsPopupAndASecondLeaveIsIgnored) {
    launch();
    advance(3.1);
    tools()->returnGameMainScene(MINI_GAME_RESULT_WIN);
    tools()->returnGameMainScene(MINI_GAME_RESULT_WIN);  // a double tap on quit
    // Coins are paid inside the call itself, so the second call is tested before any frame has
    // run: 50 and not 100. The scene is popped on the next frame, and the popup and the
    // continuation come after that.
    EXPECT_EQ(coins(), 50);
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(continuations, 0);
    advance(0.1);
    BuySuccessForm* popup = nullptr;
    // The popup is looked for among the caller's children. A failed cast sets popup back to null,
    // so after a search without a match the assertion below fails instead of using some other
    // child.
    for (stage::Node* child : caller->getChildren())
        if ((popup = dynamic_cast<BuySuccessForm*>(child))) break;
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getLocalZOrder(), 10);
    EXPECT_EQ(continuations, 1);
    // Gives a late second payment or continuation a full second to show up.
    advance(1);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(continuations, 1);
}

TEST_F(MiniGameTest, TheMenuOpensAPreviewWhoseBackKeyReturnsToTheLoadingScreen) {
    launch();
    advance(3.1);
    MiniGame* menu = top<MiniGame>();
    ASSERT_TRUE(menu);
    stage::ui::Widget* item = widget(menu, "Item_3");
    ASSERT_TRUE(item);
    // The item carries its game's index as its tag, and the preview opened from it must report the
    // same index.
    EXPECT_EQ(item->getTag(), MINI_GAME_FISHING);
    tap(item);
    frames(1);
    MiniGamePreview* preview = top<MiniGamePreview>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->getGameIndex(), MINI_GAME_FISHING);
    back();
    frames(1);
    EXPECT_TRUE(top<MiniLoadingLayer>());
    // The preview and the loading screen took each other's place, so the depth has not grown.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
}

TEST_F(MiniGameTest, AGameWhoseArmatureIsMissingLeavesThePreviewOnScreen) {
    launch();
    // Puts the preview up directly, without the menu, so that startGame() can be called on it.
    director->replaceScene(MiniGamePreview::createScene(MINI_GAME_FIND_CAT));
    frames(1);
    // Both steps are needed: an armature still held by the manager would be used as it is, and
    // with the real search paths a removed one could be loaded from its file again.
    stage::FileUtils::getInstance()->setSearchPaths({"/nonexistent"});
    stage::ArmatureDataManager::getInstance()->removeArmatureFileInfo(MiniGTools::kFindCatArmature);
    // Capturing starts only now, so the single error counted below comes from startGame() and not
    // from the setup.
    services_test::LogCapture log;
    top<MiniGamePreview>()->startGame();
    frames(1);
    EXPECT_TRUE(top<MiniGamePreview>());
    EXPECT_EQ(log.count(stage::LogLevel::Error, "FindCatAni"), 1u);
    EXPECT_FALSE(stage::KeyValueStore::getInstance()->getBoolForKey(MiniGame::kHasRunKey, false));
}

// ---------------------------------------------------------------- pause

TEST_F(MiniGameTest, PausingTwiceStillRestoresTheVolumesOfBeforeThePause) {
    // The two volumes differ from each other and from full volume, so restoring a default or
    // mixing them up would show.
    engine()->setBackgroundMusicVolume(0.7f);
    engine()->setEffectsVolume(0.4f);
    MiniFindCatScene* game = startGame<MiniFindCatScene>(MINI_GAME_FIND_CAT);
    ASSERT_TRUE(game);
    game->showPausePanel();
    // If the second pause stored the volumes again, it would store the muted 0 and resuming would
    // stay silent. The second call must therefore change nothing, and the one panel stays.
    game->showPausePanel();  // the pause button under the panel, tapped again
    EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), 0);
    int panels = 0;
    for (stage::Node* child : director->getRunningScene()->getChildren()) panels += child == game->getPausePanel();
    EXPECT_EQ(panels, 1);
    game->resumeGame();
    EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine()->getEffectsVolume(), 0.4f);
    EXPECT_EQ(game->getPausePanel(), nullptr);
}

TEST_F(MiniGameTest, ThePausePanelSwallowsTouchesAndTheBackKeyClosesNothingWhilePaused) {
    MiniFindCatScene* game = startGame<MiniFindCatScene>(MINI_GAME_FIND_CAT);
    ASSERT_TRUE(game);
    // In a running game the back key pauses. It does not leave.
    back();
    ASSERT_TRUE(game->getPausePanel());
    EXPECT_EQ(game->getGameState(), MiniBaseLayer::GAME_STATE_PAUSED);
    // The game's own pause button lies under the panel: a tap there changes nothing.
    stage::ui::Widget* pause = widget(game->getGameRoot(), "Button_Pause");
    // The panel's pointer is kept, so the check after the tap can tell that it is still the same
    // panel and not a new one in its place.
    stage::ui::Widget* panel = game->getPausePanel();
    tap(pause);
    EXPECT_EQ(game->getPausePanel(), panel);
    back();  // the key listener halts with the layer
    EXPECT_EQ(game->getGameState(), MiniBaseLayer::GAME_STATE_PAUSED);
    advance(1);
    // The panel's own close button is what resumes the game here.
    tap(widget(panel, "Button_Close"));
    EXPECT_EQ(game->getGameState(), MiniBaseLayer::GAME_STATE_PLAYING);
}

TEST_F(MiniGameTest, NothingMovesOrCountsDuringAPausedCountdownAndTheClockGoesOnAfter) {
    MiniFishingScene* game = startGame<MiniFishingScene>(MINI_GAME_FISHING);
    ASSERT_TRUE(game);
    advance(1.0);
    // Takes the state after one second, in the middle of the countdown. Ten seconds pass while
    // paused, far more than the countdown has left, so any timer or action that kept running would
    // change one of these values.
    const int step = game->getCountdownStep();
    const int clock = game->getTimeLeft();
    const float angle = game->getRope()->getRotation();
    game->showPausePanel();
    advance(10);
    EXPECT_EQ(game->getCountdownStep(), step);
    EXPECT_EQ(game->getTimeLeft(), clock);
    EXPECT_FLOAT_EQ(game->getRope()->getRotation(), angle);
    EXPECT_EQ(game->getWaveCount(), 0);
    EXPECT_EQ(game->getPhase(), 0);
    game->resumeGame();
    advance(0.9);  // 1.9 s of play: no wave, no new tick, still counting down
    EXPECT_EQ(game->getPhase(), 0);
    EXPECT_EQ(game->getTimeLeft(), clock);
    EXPECT_EQ(game->getWaveCount(), 0);
    // Only played time counts: 1.0 + 0.9 + 0.6 = 2.5 s, although 12.5 s have gone by. In this last
    // stretch the countdown ends, the clock loses one second and the first wave comes.
    advance(0.6);  // 2.5 s
    EXPECT_EQ(game->getPhase(), 1);
    EXPECT_EQ(game->getTimeLeft(), clock - 1);
    EXPECT_EQ(game->getWaveCount(), 1);  // the wave timer counts on from where it stood
}

TEST_F(MiniGameTest, RestartGivesAFreshGameAndQuitBelowTheTargetGoesBackToTheMenu) {
    MiniHitMouseScene* game = startGame<MiniHitMouseScene>(MINI_GAME_HIT_MOUSE);
    ASSERT_TRUE(game);
    advance(5);
    // Makes sure the clock has really moved, so that 120 after the restart proves a new game.
    ASSERT_LT(game->getTimeLeft(), 120);
    game->showPausePanel();
    game->restartGame();
    frames(1);
    MiniHitMouseScene* fresh = top<MiniHitMouseScene>();
    ASSERT_TRUE(fresh);
    // The old game is compared by address only. Its scene has been replaced, so nothing may be
    // read through the pointer any more.
    EXPECT_NE(fresh, game);
    EXPECT_EQ(fresh->getTimeLeft(), 120);
    EXPECT_EQ(fresh->getCountdownStep(), 0);
    // The pause had muted the music, and restarting from the pause panel must bring the volume
    // back as resuming does.
    EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), 1);
    fresh->quitGame();
    // A second quit in the same frame must not change scenes again: the depth stays at 2, with the
    // loading screen on top.
    fresh->quitGame();
    frames(1);
    EXPECT_TRUE(top<MiniLoadingLayer>());
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(coins(), 0);
}

// ---------------------------------------------------------------- find the cat

// Runs the clock until the game waits for the pick (at most 20 s).
void waitForPick(MiniFindCatScene* game, const std::function<void(double)>& advance) {
    // Steps by 0.1 s for at most 200 rounds. It returns in either case, so callers check that the
    // phase is 2. The fixture's advance() is handed in as a function because this helper is not a
    // member of the fixture.
    for (int i = 0; i < 200 && game->getPhase() != 2; ++i) advance(0.1);
}

TEST_F(MiniGameTest, TheSwapsKeepOneCatAndEveryBoxInItsOwnSlot) {
    // A fixed seed makes everything drawn with rand() come out the same on each run.
    std::srand(3);
    MiniFindCatScene* game = startGame<MiniFindCatScene>(MINI_GAME_FIND_CAT);
    ASSERT_TRUE(game);
    for (int level = 1; level <= 18; ++level) {
        waitForPick(game, [this](double s) { advance(s); });
        ASSERT_EQ(game->getPhase(), 2) << "level " << level;
        const auto& boxes = game->getPausableNodes();
        // While the game waits for a pick, the pausable nodes are just the boxes, which the
        // static_cast below relies on.
        ASSERT_EQ(static_cast<int>(boxes.size()), game->getBoxCount());
        EXPECT_EQ(game->getSwapsDone(), game->getSwapCount());
        int cats = 0;
        // Marks each slot as it is claimed. With as many boxes as slots, targets in range and none
        // taken twice, every slot holds exactly one box.
        std::vector<bool> slots(boxes.size(), false);
        Box* cat = nullptr;
        for (const auto& node : boxes) {
            auto* box = static_cast<Box*>(node.get());
            cats += box->getState() == BOXSTATE_CAT;
            if (box->getState() == BOXSTATE_CAT) cat = box;
            // An ASSERT, because the target is used as an index on the next lines and a value out
            // of range would read past the vector.
            ASSERT_LT(box->getTarget(), game->getBoxCount());
            EXPECT_FALSE(slots[box->getTarget()]) << "two boxes in slot " << box->getTarget();
            slots[box->getTarget()] = true;
            // With the swaps done, a box must also stand exactly at the place of the slot it
            // claims, not somewhere on its way.
            EXPECT_EQ(box->getPosition(), game->slot(box->getTarget()));
        }
        ASSERT_EQ(cats, 1) << "level " << level;
        // Tap where the cat's box is drawn.
        tap(cat);
        // A right pick leaves the waiting phase at once, and the two seconds after it take the
        // game on towards the next level.
        EXPECT_EQ(game->getPhase(), 1);
        advance(2.0);
    }
    EXPECT_GE(game->getScore(), 20);
}

TEST_F(MiniGameTest, APickTestsTheBoxesWhereTheyAreDrawnThroughTheLayerScale) {
    std::srand(5);
    MiniFindCatScene* game = startGame<MiniFindCatScene>(MINI_GAME_FIND_CAT);
    ASSERT_TRUE(game);
    waitForPick(game, [this](double s) { advance(s); });
    ASSERT_EQ(game->getPhase(), 2);
    // The boxes lie in a layer drawn at 0.9 of its size, so a box's position in the layer and the
    // point where it is seen on screen differ.
    EXPECT_FLOAT_EQ(game->getBoxLayer()->getScale(), 0.9f);
    for (const auto& node : game->getPausableNodes()) {
        auto* box = static_cast<Box*>(node.get());
        const stage::Rect drawn = box->getWorldBoundingBox();
        EXPECT_EQ(game->boxAt(Vec2(drawn.getMidX(), drawn.getMidY())), box);
        // Its unscaled layer position lies outside the drawn box: no pick there.
        const Vec2 raw = box->getPosition();
        // Only positions outside the drawn box tell anything: where the two overlap, finding the
        // box is right.
        if (!drawn.containsPoint(raw)) {
            EXPECT_NE(game->boxAt(raw), box);
        }
    }
    // A point away from all boxes gives null and not the nearest box.
    EXPECT_EQ(game->boxAt(Vec2(480, 600)), nullptr);
}

TEST_F(MiniGameTest, AWrongPickOpensTheCatsBoxAndEndsTheGameTwoSecondsLater) {
    std::srand(11);
    MiniFindCatScene* game = startGame<MiniFindCatScene>(MINI_GAME_FIND_CAT);
    ASSERT_TRUE(game);
    waitForPick(game, [this](double s) { advance(s); });
    // Any box without the cat will do as the wrong pick. The loop keeps the last one it finds.
    Box* empty = nullptr;
    for (const auto& node : game->getPausableNodes())
        if (static_cast<Box*>(node.get())->getState() == BOXSTATE_EMPTY) empty = static_cast<Box*>(node.get());
    ASSERT_TRUE(empty);
    tap(empty);
    // Checked on both sides of the two seconds: no panel at 1.9 s, the panel at 2.1 s.
    advance(1.9);
    EXPECT_EQ(game->getGameOverPanel(), nullptr);
    advance(0.2);
    ASSERT_TRUE(game->getGameOverPanel());
    EXPECT_EQ(game->getPhase(), MiniBaseLayer::kPhaseOver);
    advance(1.1);  // the panel's widgets have popped in
    EXPECT_FALSE(widget(game->getGameOverPanel(), "Img_Success_Title")->isVisible());
    EXPECT_TRUE(widget(game->getGameOverPanel(), "Img_Fail_Title")->isVisible());
    EXPECT_TRUE(widget(game->getGameOverPanel(), "Button_Retry")->isVisible());
    back();  // quits from the game-over panel: below the target, to the menu
    frames(1);
    EXPECT_TRUE(top<MiniLoadingLayer>());
}

// ---------------------------------------------------------------- fishing

TEST_F(MiniGameTest, AThrowThatCatchesNothingTakesSixSecondsAndTheRopeSwingsOnFromItsAngle) {
    MiniFishingScene* game = startGame<MiniFishingScene>(MINI_GAME_FISHING);
    ASSERT_TRUE(game);
    advance(2.5);
    ASSERT_EQ(game->getPhase(), 1);
    // No fish: every swimmer is taken out of the sea.
    for (const auto& fish : game->getPausableNodes()) static_cast<Fish*>(fish.get())->setIsFinishMove(true);
    // With the wave timer gone no new fish can swim into the hook's way during the six seconds.
    game->unschedule("fishing_wave");
    // The swing is an action on the rope and would turn it away again from the angle set next.
    game->getRope()->stopAllActions();
    game->getRope()->setRotation(-90);  // straight up: the top edge is not tested
    ASSERT_TRUE(game->onThrow());
    EXPECT_FALSE(game->onThrow());  // refused while the hook is out
    const float angle = game->getRope()->getRotation();
    // Three seconds out to the full length of 800, then three back. When the rope is in, the phase
    // is 1 again and a new throw is possible.
    advance(3.0);
    EXPECT_NEAR(game->getRope()->getContentSize().width, 800, 1);
    advance(3.0);
    EXPECT_EQ(game->getPhase(), 1);
    // The throw must not reset the rope: it is still at the angle it was thrown from.
    EXPECT_FLOAT_EQ(game->getRope()->getRotation(), angle);
}

TEST_F(MiniGameTest, AGameThatEndsDuringAReelInStaysOverAndPaysNothingAfterThePanel) {
    MiniFishingScene* game = startGame<MiniFishingScene>(MINI_GAME_FISHING);
    ASSERT_TRUE(game);
    advance(117.6);
    ASSERT_EQ(game->getTimeLeft(), 3);
    // A throw needs phase 1. The loop ends at once if the game is already in it.
    for (int i = 0; i < 300 && game->getPhase() != 1; ++i) advance(0.1);
    ASSERT_TRUE(game->onThrow());
    // Four seconds outlast the three left on the clock, so the game ends while the throw is still
    // under way.
    advance(4);
    ASSERT_EQ(game->getPhase(), MiniBaseLayer::kPhaseOver);
    const int score = game->getScore();
    // Long enough for the slowest case: three seconds out and up to ten for reeling in a heavy
    // fish from full length, against 4 + 12 = 16 s since the throw. When the hook comes back it
    // must neither return the game to phase 1 nor add to the score.
    advance(12);  // the throw or any reel-in ends after the panel opened
    EXPECT_EQ(game->getPhase(), MiniBaseLayer::kPhaseOver);
    EXPECT_EQ(game->getScore(), score);
    EXPECT_EQ(game->getTimeLeft(), 0);
    EXPECT_FALSE(game->onThrow());
}

// ---------------------------------------------------------------- hit the mouse

TEST_F(MiniGameTest, ATapMovesTheHammerToItsLaneAndAMouseInTheZoneIsHitForItsCoins) {
    std::srand(2);
    MiniHitMouseScene* game = startGame<MiniHitMouseScene>(MINI_GAME_HIT_MOUSE);
    ASSERT_TRUE(game);
    EXPECT_FLOAT_EQ(game->getStreetWidth(), 640);
    tapAt(Vec2(300, game->laneCentre(2)));  // the hammer moves already in the countdown
    EXPECT_EQ(game->getHitLane(), 2);
    EXPECT_FLOAT_EQ(game->getHammer()->getPositionY(), game->laneCentre(2));
    // One unit below the lowest edge is no lane, and the hammer then keeps the lane it had.
    tapAt(Vec2(300, game->laneEdge(0) - 1));  // below the lanes: nothing
    EXPECT_EQ(game->getHitLane(), 2);
    advance(2.5);
    ASSERT_EQ(game->getPausableNodes().size(), 1u);
    // The RefPtr keeps the mouse alive after the game has dropped it, so its state and parent can
    // still be read at the end.
    stage::RefPtr<Mouse> mouse(static_cast<Mouse*>(game->getPausableNodes().front().get()));
    EXPECT_EQ(mouse->getMouse(), MOUSE_SLOW);
    // Finds the mouse's lane by comparing its height with each lane's centre. It must match
    // exactly, and a lane of 4 means none did.
    int lane = 0;
    while (lane < 4 && game->laneCentre(lane) != mouse->getPositionY()) ++lane;
    ASSERT_LT(lane, 4);
    while (!MiniHitMouseScene::inZone(game->hitZone(lane), mouse->collisionRect())) advance(1.0 / 60);
    // Tapped only once the mouse's box has reached the strike zone of its lane: the tap moves the
    // hammer there and strikes in one go.
    tapAt(Vec2(300, game->laneCentre(lane)));
    EXPECT_EQ(mouse->getState(), MOUSESTATE_HIT);
    advance(1.2);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(mouse->getParent(), nullptr);  // gone when its hit movement ended
    // Besides leaving the scene, the mouse must be out of the game's own list, or pausing would
    // still reach it.
    for (const auto& node : game->getPausableNodes()) EXPECT_NE(node.get(), mouse.get());
}

TEST_F(MiniGameTest, AnEscapedMouseCostsItsSeconds) {
    std::srand(2);
    MiniHitMouseScene* game = startGame<MiniHitMouseScene>(MINI_GAME_HIT_MOUSE);
    ASSERT_TRUE(game);
    // Countdown 2.4 s; the slow mouse crosses in 6 s; its sign lands 1.1 s later.
    advance(2.4 + 6 + 1.2);
    // Clock ticks at 3.4, 4.4 ... 9.4 s: seven; the escape takes 2 more.
    EXPECT_EQ(game->getTimeLeft(), 120 - 7 - 2);
}

}  // namespace
