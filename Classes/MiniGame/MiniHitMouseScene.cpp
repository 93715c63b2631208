/*
 * Runs the game in which mice cross a street in lanes and a tap swings a hammer at one lane. The
 * constructor loads the art, init builds the screen and starts the countdown, and the countdown's
 * last step starts a one-second clock and a four-second wave timer. Each mouse runs an action
 * sequence that ends in an escape, which costs time, unless hitCheck stops it first and pays
 * coins. Mice are tracked in pausableNodes, which is where the hammer looks for them. The clock
 * reaching zero stops both timers and shows the end panel.
 */
#include "MiniGame/MiniHitMouseScene.h"

#include <algorithm>

#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameInfo.h"
#include "MiniGame/Mouse.h"
#include "stage/actions/Actions.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/anim/ParticleBatchNode.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "minigame";
constexpr const char* kBurst = "Minigames/HitMouse/effect_dalaoshu_bao_add.plist";
constexpr const char* kStars = "Minigames/HitMouse/effect_dalaoshu_star.plist";
constexpr const char* kClockKey = "hitmouse_clock";
constexpr const char* kWaveKey = "hitmouse_wave";
constexpr int kHammerStrike = 0;
constexpr int kHammerIdle = 1;
constexpr float kStart = -100;
// Seconds a mouse needs for the whole run, indexed by its kind.
constexpr float kCrossing[MOUSE_KINDS] = {6.0f, 3.0f, 1.5f};

MiniGTools* tools() { return MiniGTools::getInstance(); }

ParticleBatchNode* batchFor(const char* plist) {
    // This system is made only to borrow its texture, so that the batch shares the one its later
    // bursts use. An unreadable file gives the batch a null texture.
    ParticleSystem* probe = ParticleSystem::create(plist);
    return ParticleBatchNode::createWithTexture(probe ? probe->getTexture() : nullptr, 500);
}

}  // namespace

// ---------------------------------------------------------------- rules

int MiniHitMouseScene::laneOf(float y, const float edges[kLanes + 1]) {
    // Both outer edges belong to the field, and an edge between two lanes belongs to the upper
    // one. With edges 120, 220, 320 and so on, y 220 is lane 1, y 219 is lane 0 and y 119 is no
    // lane.
    if (y < edges[0] || y > edges[kLanes]) return -1;
    for (int lane = 0; lane < kLanes - 1; ++lane)
        if (y < edges[lane + 1]) return lane;
    return kLanes - 1;
}

bool MiniHitMouseScene::inZone(const Rect& zone, const Rect& mouse) {
    // Rectangles that merely touch count as overlapping.
    return mouse.getMinX() <= zone.getMaxX() && zone.getMinX() <= mouse.getMaxX() &&
           mouse.getMinY() <= zone.getMaxY() && zone.getMinY() <= mouse.getMaxY();
}

// Every fourth wave may bring two mice, decided by the lowest bit of extra: at wave 4, 6 gives one
// mouse and 7 gives two. Wave 0 is excluded by the first test.
int MiniHitMouseScene::miceInWave(int waves, int extra) { return waves >= 1 && waves % 4 == 0 ? (extra & 1) + 1 : 1; }

int MiniHitMouseScene::kindForDraw(int b, int waves) {
    // The first four waves, counted 0 to 3, are all slow. After that a draw from 0 to 99 gives 50
    // in 100 slow, 30 lane changers and 20 fast.
    if (b < 50 || waves < 4) return MOUSE_SLOW;
    return b < 80 ? MOUSE_LANE_CHANGER : MOUSE_FAST;
}

// ---------------------------------------------------------------- building

Scene* MiniHitMouseScene::createScene() { return sceneWith(create()); }

MiniHitMouseScene* MiniHitMouseScene::create() { return createInitialised(new MiniHitMouseScene()); }

MiniHitMouseScene::MiniHitMouseScene() {
    gameIndex = MINI_GAME_HIT_MOUSE;
    // Loaded in the constructor because init already looks the armature up.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(MiniGTools::kHitMouseSheet);
    ArmatureDataManager::getInstance()->addArmatureFileInfo(MiniGTools::kHitMouseArmature);
}

MiniHitMouseScene::~MiniHitMouseScene() {
    waveLanes.clear();
    tools()->stopAllSound();
}

bool MiniHitMouseScene::init() {
    if (!MiniBaseLayer::init()) return false;
    // The hammer made in buildLayout is used without a null test, so a missing armature has to end
    // the start here. create then returns null and the preview stays on screen.
    if (!ArmatureDataManager::getInstance()->getArmatureData(kArmature)) {
        STAGE_LOG_ERROR(kTag, "hit the mouse: the armature %s (%s) is missing; the game cannot start", kArmature,
                        MiniGTools::kHitMouseArmature);
        return false;
    }
    buildLayout();
    startGame();
    return true;
}

void MiniHitMouseScene::buildLayout() {
    const Size win = winSize();
    gameRoot = ui::LayoutReader::createWidget(kLayout);
    if (!gameRoot) {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; hit the mouse is played on a bare screen", kLayout);
        // An empty widget stands in, so the mice still have a parent. Named lookups in it find
        // nothing, and the sizes fall back to 640 for the street and 400 for the board.
        gameRoot = Widget::create();
    }
    gameRoot->setContentSize(win);
    addChild(gameRoot, 0);
    setupTopBar(gameRoot);
    streetWidth = 640;
    if (Node* street = ui::seekNodeByName(gameRoot, "Image_Bg")) {
        const Size& size = street->getContentSize();
        // Only the height is stretched. The street keeps its layout width, which also places the
        // hammer and sets how far the mice run.
        street->setScaleY(win.height / std::max(1.0f, size.height));
        streetWidth = size.width;
    }
    if (Node* house = ui::seekNodeByName(gameRoot, "Image_House")) {
        const Size& size = house->getContentSize();
        // The house fills what the street leaves: 496 of a window 1136 wide with a street of 640.
        house->setScale((win.width - streetWidth) / std::max(1.0f, size.width),
                        win.height / std::max(1.0f, size.height));
    }
    for (const char* name : {"Image_Line", "Image_Line_Shadown"})
        if (Node* line = ui::seekNodeByName(gameRoot, name))
            line->setScaleY(win.height / std::max(1.0f, line->getContentSize().height));
    float boardHeight = 400;
    if (Node* board = ui::seekNodeByName(gameRoot, "Image_Board")) {
        board->setPositionY(win.height / 2);
        boardHeight = board->getContentSize().height;
    }

    hammer = Armature::create(kArmature);
    hammer->setPosition(streetWidth + 10, win.height / 2);
    addChild(hammer, 8);
    hammer->getAnimation()->playWithIndex(kHammerIdle);
    // Scale 1 belongs to a window 640 high; at 960 the hammer is drawn 1.5 times as large.
    hammer->setScale(win.height / 640);

    laneHeight = boardHeight / 4;
    // Lanes are stacked upwards around the middle of the window. A height of 640 and a board of
    // 400 give lanes 100 high with edges at 120, 220, 320 and so on.
    laneEdges[0] = win.height / 2 - 2 * laneHeight;
    for (int i = 1; i <= kLanes; ++i) laneEdges[i] = laneEdges[i - 1] + laneHeight;
    for (int i = 0; i < kLanes; ++i) {
        laneCentres[i] = laneEdges[i] + laneHeight / 2;
        // A zone covers its lane's full height but just a fixed stretch in x, so a strike counts
        // only while a mouse passes that stretch.
        hitZones[i] = Rect(kZoneX, laneEdges[i], kZoneWidth, laneHeight);
    }
    timeLabel = ui::seekNodeByName(gameRoot, "Label_Time");
    coinLabel = ui::seekNodeByName(gameRoot, "Label_Coin");

    burstBatch = batchFor(kBurst);
    starBatch = batchFor(kStars);
    addChild(burstBatch, 9);
    addChild(starBatch, 9);
    addTouchListener([this](Touch* touch) { return onTap(touch->getLocation()); });
}

void MiniHitMouseScene::startGame() {
    score = 0;
    waveCount = 0;
    countdownStep = 0;
    // No lane has been chosen yet; hitCheck would swing the hammer and look at no mouse.
    hitLane = -1;
    timeLeft = kClockSeconds;
    refresh();
    phase = 0;
    startCountdown(EFFECT_MUSIC_MOUSE_BG);
}

void MiniHitMouseScene::onCountdownPicture(int step) {
    // A late countdown step must not bring a finished game back into phase 2.
    if (step == 3 && phase != kPhaseOver) phase = 2;
}

void MiniHitMouseScene::onCountdownAdvance(int step) {
    if (step < 4) return;
    // Removing both keys first means a repeated call restarts the timers instead of stacking them.
    unschedule(kClockKey);
    unschedule(kWaveKey);
    schedule([this](float dt) { tick(dt); }, 1.0f, kClockKey);
    schedule([this](float dt) { createMouseWave(dt); }, 4.0f, kWaveKey);
    // Sends the first wave at once instead of leaving it to the four-second timer.
    createMouseWave(0);
}

// ---------------------------------------------------------------- waves

void MiniHitMouseScene::createMouseWave(float) {
    const int count = miceInWave(waveCount, waveCount >= 1 && waveCount % 4 == 0 ? rand() : 0);
    waveLanes.clear();
    // At least 4, so that a quarter of the street is never below one unit and the run always has a
    // length.
    const float street = std::max(streetWidth, 4.0f);
    // From the start at -100 this ends 50 past the street: a street of 640 gives a run of 790 that
    // stops at 690.
    const float distance = street + 150;
    for (int i = 0; i < count; ++i) {
        const int kind = kindForDraw(rand() % 100, waveCount);
        Mouse* mouse = Mouse::create(kArmature, kind);
        if (!mouse) continue;
        mouse->playRunAnimation();
        // Mice of one wave never share a lane. The redraw comes to an end because a wave has two
        // mice at most, so there is no more than one lane to avoid.
        int lane = rand() % kLanes;
        while (std::find(waveLanes.begin(), waveLanes.end(), lane) != waveLanes.end()) lane = rand() % kLanes;
        waveLanes.push_back(lane);
        mouse->setPosition(kStart, laneCentres[lane]);
        STAGE_LOG_DEBUG(kTag, "mouse.x=%f,.y=%f,.w=%f,.h=%f", mouse->getPositionX(), mouse->getPositionY(),
                        mouse->getContentSize().width, mouse->getContentSize().height);
        gameRoot->addChild(mouse, 3);
        // The first mouse starts immediately, a second one 0.20 to 1.19 seconds later.
        const float wait = i == 0 ? 0.0f : static_cast<float>(rand() % 100) / 100 + 0.2f;
        std::vector<FiniteTimeAction*> steps{DelayTime::create(wait)};
        if (kind == MOUSE_LANE_CHANGER) {
            // The turn comes between half and three quarters of the street's width, at 320 to 479
            // units of run for a street of 640.
            const float r = street / 2 + static_cast<float>(rand() % std::max(1, static_cast<int>(street / 4)));
            // The outermost lanes can only turn inwards; from the others the side is random.
            const float direction = lane == 0 ? 1.0f : lane == kLanes - 1 ? -1.0f : (rand() & 1) ? 1.0f : -1.0f;
            const float t = kCrossing[MOUSE_LANE_CHANGER];
            // Each leg gets time in proportion to its length, so the speed stays even. With a run
            // of 790 in 3 seconds, a first leg of 395 takes 1.5 seconds and a lane step of 100
            // adds about 0.38.
            steps.push_back(MoveBy::create(r / distance * t, Vec2(r, 0)));
            steps.push_back(MoveBy::create(laneHeight / distance * t, Vec2(0, direction * laneHeight)));
            steps.push_back(MoveBy::create((distance - r) / distance * t, Vec2(distance - r, 0)));
        } else {
            steps.push_back(MoveBy::create(kCrossing[kind], Vec2(distance, 0)));
        }
        // Runs only if the mouse gets to the end: a hit stops the whole sequence, this last step
        // included.
        steps.push_back(CallFunc::create([this, mouse] { onMouseFinishAction(mouse); }));
        mouse->runAction(Sequence::create(steps));
        // hitCheck finds mice through this list alone, so one left out of it could not be hit.
        pausableNodes.emplace_back(mouse);
    }
    // Raised after the wave, so the fifth wave is the first to see 4 and with it the pairs and the
    // other kinds.
    waveCount += 1;
}

void MiniHitMouseScene::onMouseFinishAction(Mouse* mouse) {
    tools()->playEffect(EFFECT_MUSIC_ESCAPE);
    const MouseKindData& kind = Mouse::kindData(mouse->getMouse());
    const int seconds = kind.escapeSeconds;
    // The position is taken while the mouse still has its parent, which the conversion goes
    // through. The lambda keeps the seconds by value, since the mouse is removed before the sign
    // arrives.
    flyTimeSign(convertToNodeSpace(MiniGTools::toWorldPoint(mouse)), kind.escapeFrame, Vec2(1.0f, 0.5f), 0, timeLabel,
                [this, seconds] {
                    // Reaching 0 here does not end the game; the next tick does.
                    timeLeft = std::max(timeLeft - seconds, 0);
                    refresh();
                    tools()->playEffect(EFFECT_MUSIC_DECREASE_TIME);
                });
    removeMouse(mouse);
}

void MiniHitMouseScene::removeMouse(Mouse* mouse) {
    // Keeps the mouse alive until both the parent and the list have let go of it.
    RefPtr<Mouse> keep(mouse);
    mouse->removeFromParent();
    removePausable(mouse);
}

void MiniHitMouseScene::movementCallback(Armature* armature, int eventType, const std::string&) {
    if (eventType != static_cast<int>(MovementEventType::COMPLETE)) return;
    RefPtr<Armature> keep(armature);
    armature->removeFromParent();
    removePausable(armature);
}

// ---------------------------------------------------------------- the strike

bool MiniHitMouseScene::onTap(const Vec2& worldPoint) {
    const Vec2 p = convertToNodeSpace(worldPoint);
    const int lane = laneOf(p.y, laneEdges);
    // Above or below the lanes nothing is struck. The tap's x plays no part, so a tap anywhere
    // across the screen serves its lane.
    if (lane < 0) return true;
    hammer->setPositionY(laneCentres[lane]);
    hitLane = lane;
    hitCheck();
    return true;
}

void MiniHitMouseScene::hitCheck() {
    hammer->getAnimation()->stop();
    hammer->getAnimation()->playWithIndex(kHammerStrike);
    if (hitLane < 0) return;
    bool missed = false;
    // A copy in reverse order, so the loop stays valid whatever the calls below do to
    // pausableNodes.
    std::vector<RefPtr<Node>> mice(pausableNodes.rbegin(), pausableNodes.rend());
    for (const RefPtr<Node>& node : mice) {
        auto* mouse = dynamic_cast<Mouse*>(node.get());
        // A mouse that was hit stays in the list until its animation completes; this test keeps a
        // second strike from paying for it again.
        if (!mouse || mouse->getState() != MOUSESTATE_RUNNING) continue;
        if (!inZone(hitZones[hitLane], mouse->collisionRect())) {
            missed = true;
            continue;
        }
        // Drops the rest of the run along with its escape step, so a hit mouse cannot also cost
        // time.
        mouse->stopAllActions();
        mouse->setState(MOUSESTATE_HIT);
        mouse->playDieAnimation();
        // The mouse is taken out by movementCallback once the animation reports COMPLETE, not
        // here.
        mouse->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) {
                movementCallback(a, static_cast<int>(type), id);
            });
        tools()->playEffect(EFFECT_MUSIC_HIT_MOUSE);
        const Vec2 at = convertToNodeSpace(MiniGTools::toWorldPoint(mouse));
        for (auto [batch, plist] : {std::pair{burstBatch, kBurst}, std::pair{starBatch, kStars}}) {
            ParticleSystem* burst = ParticleSystem::create(plist);
            // The point is in the layer's space and the burst needs the batch's, so it goes
            // through world space.
            burst->setPosition(batch->convertToNodeSpace(convertToWorldSpace(at)));
            burst->setAutoRemoveOnFinish(true);
            batch->addChild(burst, 0);
        }
        tools()->playEffect(EFFECT_MUSIC_COIN2);
        const int coins = Mouse::kindData(mouse->getMouse()).coins;
        // One flight per coin, and the score rises by 1 as each lands: a mouse worth 3 adds
        // nothing until the first arrives.
        for (int i = 0; i < coins; ++i)
            flyCoin(at, 0, coinLabel, [this] {
                score += 1;
                refresh();
                tools()->playEffect(EFFECT_MUSIC_COIN1);
            });
    }
    // One miss sound per strike, in the lane's voice, however many mice ran past.
    if (missed) tools()->playEffect(EFFECT_MUSIC_HIT1 + hitLane);
}

// ---------------------------------------------------------------- clock

void MiniHitMouseScene::tick(float) {
    timeLeft = std::max(timeLeft - 1, 0);
    refresh();
    if (timeLeft == 0) {
        // Both timers stop before the panel appears, so no further wave starts behind it.
        unschedule(kClockKey);
        unschedule(kWaveKey);
        showGameOverPanel();
    }
}

void MiniHitMouseScene::refresh() {
    // Signs and coins still in flight call refresh after the end; this keeps the finished clock at
    // 0:00.
    if (phase == kPhaseOver) timeLeft = 0;
    MiniGTools::setLabelText(timeLabel, MiniGTools::intToTime(timeLeft));
    MiniGTools::setLabelText(coinLabel, std::to_string(score));
}

void MiniHitMouseScene::restartGame() {
    MiniBaseLayer::restartGame();
    // A restart builds a whole new scene instead of resetting this one, so no mouse, timer or
    // flight carries over.
    Director::getInstance()->replaceScene(createScene());
}
