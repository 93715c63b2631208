/*
 * Runs a fishing round in which the hook's position drives the rest: actions move the hook, tick
 * stretches the rope to match, tests the hook against the swimming fish and starts a reel when it
 * touches one or leaves the window. Timers bring in waves of fish and count the clock down, while
 * phase decides whether a throw is accepted and whether a late payout still counts. A caught fish
 * moves from pausableNodes to the hook, then to the scene itself, where it shrinks away while its
 * reward flies to a label. buildLayout must run before startGame, because the waves use the nodes
 * it makes.
 */
#include "MiniGame/MiniFishingScene.h"

#include <cmath>

#include "MiniGame/Fish.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameInfo.h"
#include "stage/actions/Actions.h"
#include "stage/anim/Animate.h"
#include "stage/anim/AnimationCache.h"
#include "stage/anim/ParticleBatchNode.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scale9Sprite.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "minigame";
constexpr const char* kRopePicture = "Minigames/Fishing/fishrope.png";
constexpr const char* kHookFrame = "fishing_ani_hook.png";
constexpr const char* kBubbles = "Minigames/Fishing/effect_diaoyu_paopao.plist";
constexpr const char* kFlashFrame = "fish_attack_effect.png";
constexpr const char* kAddTime = "ANI_ZENGYI";
constexpr const char* kSubTime = "ANI_JIANYI";
constexpr const char* kWaveKey = "fishing_wave";
constexpr const char* kClockKey = "fishing_clock";
constexpr const char* kTickKey = "fishing_tick";
// With the first draw, this gives a fish at most 11 tries at a height.
constexpr int kHeightRedraws = 10;
constexpr float kDegreesToRadians = 0.0174532924f;

// fishData indexes this table directly, so a row's position must equal its id. Row 4, for example,
// crosses in 7.5 seconds and takes 10 seconds off the clock; row 8 crosses in 4.5, pays 7 coins
// and takes twice as long to reel in because its factor is 2.
const FishLevelData fishLevelDatas[MiniFishingScene::kFishCount] = {
    {0, "fishing_ani_fiah_01.png", 12.0f, 0, 2, Vec2(0.1f, 0.3f), 90, 1.0f},
    {1, "fishing_ani_fiah_02.png", 15.0f, 0, 1, Vec2(0.1f, 0.3f), 90, 1.0f},
    {2, "fishing_ani_fiah_03.png", 9.0f, 0, 2, Vec2(0.4f, 0.9f), 0, 1.0f},
    {3, "fishing_ani_fiah_04.png", 12.0f, 1, 5, Vec2(0.1f, 0.2f), 90, 1.0f},
    {4, "fishing_ani_fiah_05.png", 7.5f, 1, 10, Vec2(0.1f, 0.2f), 90, 1.0f},
    {5, "fishing_ani_fiah_06.png", 10.5f, 2, 5, Vec2(0.1f, 0.2f), 90, 1.0f},
    {6, "fishing_ani_fiah_07.png", 7.5f, 2, 10, Vec2(0.1f, 0.2f), 90, 1.0f},
    {7, "fishing_ani_fiah_08.png", 6.0f, 0, 3, Vec2(0.4f, 0.9f), 0, 1.0f},
    {8, "fishing_ani_fiah_09.png", 4.5f, 0, 7, Vec2(0.1f, 0.4f), 90, 2.0f},
};

MiniGTools* tools() { return MiniGTools::getInstance(); }

}  // namespace

// ---------------------------------------------------------------- rules

const FishLevelData& MiniFishingScene::fishData(int id) {
    // A bad id falls back to a real row, so callers can use the returned reference without a
    // check.
    if (id < 0 || id >= kFishCount) {
        STAGE_LOG_ERROR(kTag, "fishing: no fish %d; fish 1 used", id);
        id = 1;
    }
    return fishLevelDatas[id];
}

// The bounds are cumulative and exclusive, so a fish's share in percent is the gap to the bound
// before it. A draw of 52 fails c < 50 and passes c < 55, giving id 4 with a share of 5. The
// bounds must keep rising for this to hold.
int MiniFishingScene::fishIdForDraw(int c) {
    static constexpr int kUpper[kFishCount] = {10, 30, 40, 50, 55, 70, 80, 95, 100};
    for (int id = 0; id < kFishCount; ++id)
        if (c < kUpper[id]) return id;
    return kFishCount - 1;
}

// Wave 0 and waves not divisible by 3 bring one fish. Waves 3, 6, 9 and so on bring two or three,
// decided by the lowest bit of extra: 7 gives 3, 8 gives 2.
int MiniFishingScene::fishInWave(int waves, int extra) { return waves >= 1 && waves % 3 == 0 ? (extra & 1) + 2 : 1; }

// Rotation runs clockwise from the x axis while y grows upwards, hence the minus on the sine. With
// rope 100 and hook height 40, rotation 90 puts the point 120 straight below the origin, and 45
// puts it about 85 to the right and 85 below.
Vec2 MiniFishingScene::hookPoint(const Vec2& origin, float ropeLength, float hookHeight, float rotation) {
    const float length = ropeLength + hookHeight / 2;
    const float a = rotation * kDegreesToRadians;
    return Vec2(origin.x + length * std::cos(a), origin.y - length * std::sin(a));
}

// Both squares are centred on their points, so a hook of side 40 and a fish of side 60 overlap
// while the centres are less than 50 apart on both axes. A long fish's width plays no part.
bool MiniFishingScene::hookMeetsFish(const Vec2& hookAt, float hookSide, const Vec2& fish, float fishSide) {
    const Rect a(hookAt.x - hookSide / 2, hookAt.y - hookSide / 2, hookSide, hookSide);
    const Rect b(fish.x - fishSide / 2, fish.y - fishSide / 2, fishSide, fishSide);
    return a.intersectsRect(b);
}

float MiniFishingScene::drawHeightLine(float h, float lastY, float lastHalfHeight) {
    // The floor of 1 keeps the modulo defined for a fish as tall as the band or taller. For h = 90
    // the range is 200, so y falls between 145 and 344.
    const int range = std::max(1, static_cast<int>(kSeaBand - h));
    float y = h / 2 + static_cast<float>(rand() % range) + 100;
    // A height is redrawn while it lies within half the last fish's height of that fish's line:
    // after a fish 80 tall at 200, anything from 161 to 239 is rejected. After the last redraw the
    // height stands even if it is still too close.
    for (int i = 0; i < kHeightRedraws && std::fabs(y - lastY) < lastHalfHeight; ++i)
        y = h / 2 + static_cast<float>(rand() % range) + 100;
    return y;
}

// Time grows with the distance left to the rest length: from 800 with factor 1 it is 5 * 700 / 700
// = 5 seconds, with factor 2 it is 10. A rope at or below the rest length gives 0.
float MiniFishingScene::reelSeconds(float length, float factor) {
    return std::max(0.0f, factor * 5 * (length - kRestLength) / 700);
}

// ---------------------------------------------------------------- building

Scene* MiniFishingScene::createScene() { return sceneWith(create()); }

MiniFishingScene* MiniFishingScene::create() { return createInitialised(new MiniFishingScene()); }

MiniFishingScene::MiniFishingScene() {
    gameIndex = MINI_GAME_FISHING;
    // The sheet has to be loaded before the two addAnimation calls, which look their frames up by
    // name in this cache.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(MiniGTools::kFishingSheet);
    MiniGTools::addAnimation("fish_ani_zengyi_", kAddTime, 99);
    MiniGTools::addAnimation("fish_ani_jianyi_", kSubTime, 99);
}

// Also ends a looping rope sound when the scene goes away in the middle of a reel.
MiniFishingScene::~MiniFishingScene() { tools()->stopAllSound(); }

bool MiniFishingScene::init() {
    if (!MiniBaseLayer::init()) return false;
    buildLayout();
    startGame();
    return true;
}

void MiniFishingScene::buildLayout() {
    const Size win = winSize();
    gameRoot = ui::LayoutReader::createWidget(kLayout);
    // An empty widget stands in for the layout, so the rope, hook and fish still have a parent and
    // the named lookups below simply find nothing.
    if (!gameRoot) {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; fishing is played on a bare screen", kLayout);
        gameRoot = Widget::create();
    }
    gameRoot->setContentSize(win);
    addChild(gameRoot, 0);
    setupTopBar(gameRoot, win.width - 33);
    float seaHeight = 0;
    if (Node* sea = ui::seekNodeByName(gameRoot, "Image_Sea")) {
        sea->setScaleX(win.width / std::max(1.0f, sea->getContentSize().width));
        seaHeight = sea->getContentSize().height;
    }
    if (Node* sky = ui::seekNodeByName(gameRoot, "Image_Sky")) {
        const Size& size = sky->getContentSize();
        // The sky is stretched to fill what the sea leaves of the window, plus 40 units of height
        // so that no gap shows between them.
        sky->setScale(win.width / std::max(1.0f, size.width),
                      (win.height - seaHeight + 40) / std::max(1.0f, size.height));
        sky->setPositionY(win.height);
    }
    boat = ui::seekNodeByName(gameRoot, "Img_Boat");
    if (boat) {
        boat->setPositionX(win.width / 2);
        Node* dot1 = ui::seekNodeByName(boat, "Img_Boat_Dot1");
        Node* dot2 = ui::seekNodeByName(boat, "Img_Boat_Dot2");
        // Kept in world coordinates, because hookPoint's result is compared with the window's
        // edges and with the fish's world positions.
        ropeOrigin = dot1 ? boat->convertToWorldSpace(dot1->getPosition()) : MiniGTools::toWorldPoint(boat);
        catchDrop = dot2 ? boat->convertToWorldSpace(dot2->getPosition()) : ropeOrigin;
    } else {
        ropeOrigin = catchDrop = Vec2(win.width / 2, win.height * 0.6f);
    }
    timeLabel = ui::seekNodeByName(gameRoot, "Label_Time");
    coinLabel = ui::seekNodeByName(gameRoot, "Label_Coin");
    addTouchListener([this](Touch*) { return onThrow(); });

    ParticleSystem* bubbles = ParticleSystem::create(kBubbles);
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(bubbles->getTexture(), 500);
    gameRoot->addChild(batch, 10);
    bubbles->setPosition(win.width / 2, 0);
    batch->addChild(bubbles, 0);

    rope = Scale9Sprite::create(kRopePicture, Rect(1, 0, 6, 2));
    // The rope lies along its own x axis, so its content width is its length; tick and
    // currentHookPoint rely on this.
    rope->setContentSize(Size(kRestLength, 2));
    rope->setAnchorPoint(Vec2(0, 0.5f));
    if (Sprite* line = rope->getSprite()) line->setTextureFilter(TextureFilter::NEAREST);
    rope->setColor(Color3B(0, 0, 0));
    rope->setPosition(gameRoot->convertToNodeSpace(ropeOrigin));
    rope->setRotation(90);
    gameRoot->addChild(rope, 10);
    // The swing starts straight down at 90 and then runs between 135 and 45, so the first leg
    // covers half the angle of the later ones in the same 2.5 seconds.
    rope->runAction(RepeatForever::create(Sequence::create(RotateTo::create(2.5f, 135), RotateTo::create(2.5f, 45))));

    hook = Sprite::createWithSpriteFrameName(kHookFrame);
    hook->setAnchorPoint(Vec2(0.5f, 1.0f));
    // Cancels the rope's 90 degrees, so the hook hangs upright when the rope points straight down.
    // With the anchor at its top, its body continues the rope's line, which is why hookPoint adds
    // half its height.
    hook->setRotation(-90);
    hook->setPosition(rope->getContentSize().width, rope->getContentSize().height / 2);
    rope->addChild(hook);
    schedule([this](float dt) { tick(dt); }, kTickKey);
}

void MiniFishingScene::startGame() {
    timeLeft = kClockSeconds;
    score = 0;
    phase = 0;
    countdownStep = 0;
    waveCount = 0;
    timeUp = false;
    refresh();
    startCountdown(EFFECT_MUSIC_FISH_BG);
    // Both timers are dropped before they are set, so a round begins with fresh ones.
    unschedule(kWaveKey);
    unschedule(kClockKey);
    schedule([this](float dt) { createWaveFish(dt); }, 2.0f, kWaveKey);
    schedule([this](float dt) { cunDownTick(dt); }, 1.0f, kClockKey);
}

void MiniFishingScene::onCountdownAdvance(int step) {
    // Until this step phase is 0 and onThrow refuses taps. The second test keeps a late countdown
    // step from reopening a finished round.
    if (step == 4 && phase != kPhaseOver) phase = 1;
}

// ---------------------------------------------------------------- waves

void MiniFishingScene::createWaveFish(float) {
    const Size win = winSize();
    // The random draw is made just for the waves that use it; the others pass 0, which fishInWave
    // ignores.
    const int count = fishInWave(waveCount, waveCount >= 1 && waveCount % 3 == 0 ? rand() : 0);
    for (int i = 0; i < count; ++i) {
        const int id = fishIdForDraw(rand() % 100);
        const FishLevelData& row = fishData(id);
        Fish* fish = Fish::create(row.frame, id);
        if (!fish) {
            // Logged once per scene, since a missing sheet would otherwise repeat the message with
            // each wave.
            if (!_fishMissingLogged)
                STAGE_LOG_ERROR(kTag, "fishing: no frame %s (is %s loaded?); no fish swim", row.frame,
                                MiniGTools::kFishingSheet);
            _fishMissingLogged = true;
            continue;
        }
        gameRoot->addChild(fish, 11);
        const Size size = fish->getContentSize();
        const char* sign = row.kind == FISH_KIND_TAKES_TIME  ? kSubTime
                           : row.kind == FISH_KIND_ADDS_TIME ? kAddTime
                                                             : nullptr;
        if (sign) {
            // If the animation was not made, the fish swims without its sign but still changes the
            // clock when caught.
            if (Animation* animation = AnimationCache::getInstance()->getAnimation(sign)) {
                Sprite* child = Sprite::createWithSpriteFrame(animation->getFrames().front()->getSpriteFrame());
                if (row.kind == FISH_KIND_TAKES_TIME)
                    child->setPosition(0.7f * size.width, 0.44f * size.height);
                else
                    child->setPosition(0.5f * size.width, 0.5f * size.height);
                child->runAction(RepeatForever::create(Animate::create(animation)));
                fish->addChild(child);
            }
        }
        // The last height and half height start at 0, so the first fish is never redrawn; each
        // later fish, also within the same wave, is kept away from the one before it.
        const float y = drawHeightLine(size.height, lastFishY, lastFishHalfHeight);
        lastFishY = y;
        lastFishHalfHeight = size.height / 2;
        float dx;
        if (rand() % 10 > 4) {
            fish->setDirection(FISH_DIRECTION_RIGHT);
            fish->setScaleX(-1);
            fish->setPosition(-size.width / 2, y);
            // The fish starts and ends fully outside the window: with width 960 and a fish 100
            // wide it travels 1060, from -50 to 1010.
            dx = win.width + size.width;
        } else {
            fish->setDirection(FISH_DIRECTION_LEFT);
            fish->setPosition(win.width + size.width / 2, y);
            dx = -(win.width + size.width);
        }
        // Later fish of a wave start 0.1 to 0.39 seconds after it, so they do not enter in step.
        const float wait = i == 0 ? 0.0f : static_cast<float>(rand() % 30) / 100 + 0.1f;
        fish->runAction(Sequence::create(DelayTime::create(wait), MoveBy::create(row.swimTime, Vec2(dx, 0)),
                                         CallFunc::create([this, fish] { onFishFinishAction(fish); })));
        // From here tick can catch the fish and will clear it away once it has finished.
        pausableNodes.emplace_back(fish);
    }
    waveCount += 1;
}

// Runs from the fish's own action, so it just marks and hides the fish; tick's sweep detaches it
// and drops it from the list.
void MiniFishingScene::onFishFinishAction(Fish* fish) {
    fish->setIsFinishMove(true);
    fish->setVisible(false);
}

void MiniFishingScene::removeFish(Node* fish) {
    if (fish) fish->removeFromParent();
}

void MiniFishingScene::removePoolFish(Fish* fish) {
    RefPtr<Fish> keep(fish);
    fish->removeFromParent();
    removePausable(fish);
}

// ---------------------------------------------------------------- the throw

bool MiniFishingScene::onThrow() {
    if (phase != 1) return false;
    // Freezes the swing, so the hook flies along the angle at the moment of the tap. backToReady
    // must resume it.
    rope->pause();
    phase = 2;
    const float y = rope->getContentSize().height / 2;
    // Out and back form one action, so a throw that meets nothing ends by itself after 6 seconds.
    // The tag lets tick cut it short at the window's edge.
    Action* out = Sequence::create(MoveTo::create(3, Vec2(kThrowLength, y)), MoveTo::create(3, Vec2(kRestLength, y)),
                                   CallFunc::create([this] { backToReady(); }));
    out->setTag(kThrowTag);
    hook->runAction(out);
    return true;
}

void MiniFishingScene::backToReady() {
    rope->resume();
    // The game-over panel's phase stays: nothing may be thrown or paid after it.
    if (phase != kPhaseOver) phase = 1;
}

// Any earlier loop is stopped first: a fish caught while an empty hook is being reeled in starts a
// second reel, and the first sound's id would be lost.
void MiniFishingScene::startRopeSound() {
    stopRopeSound();
    ropeSound = static_cast<int>(tools()->playEffect(EFFECT_MUSIC_ROPE, true));
}

void MiniFishingScene::stopRopeSound() {
    // playEffect returns 0 when nothing was played, so only positive ids are passed on.
    if (ropeSound > 0) tools()->stopEffect(ropeSound);
    ropeSound = -1;
}

// The hook alone is moved, and tick shortens the rope to match. The callback passed in must end in
// backToReady, or the rope stays frozen and phase stays 2.
void MiniFishingScene::reelBack(float seconds, std::function<void()> then) {
    const float y = rope->getContentSize().height / 2;
    Action* back = Sequence::create(MoveTo::create(seconds, Vec2(kRestLength, y)), CallFunc::create(std::move(then)));
    back->setTag(kReelTag);
    hook->runAction(back);
    startRopeSound();
}

Vec2 MiniFishingScene::currentHookPoint() const {
    return hookPoint(ropeOrigin, rope->getContentSize().width, hook->getContentSize().height, rope->getRotation());
}

// The hook's children are the record of a catch; there is no separate flag to keep in step.
bool MiniFishingScene::isCarryingFish() const {
    for (Node* child : hook->getChildren())
        if (dynamic_cast<Fish*>(child)) return true;
    return false;
}

void MiniFishingScene::tick(float) {
    // Comes first, because the hook point and the reel times below are computed from the rope's
    // length.
    rope->setContentSize(Size(hook->getPositionX(), rope->getContentSize().height));
    if (phase == 2) {
        const Size win = winSize();
        const Vec2 p = currentHookPoint();
        // The throw tag makes this fire once per throw: the reel started here carries another tag.
        // The top edge is not tested.
        if (hook->getActionByTag(kThrowTag) && (p.x <= 0 || p.y < 0 || p.x >= win.width)) {
            hook->stopActionByTag(kThrowTag);
            reelBack(reelSeconds(rope->getContentSize().width, 1.0f), [this] {
                backToReady();
                stopRopeSound();
            });
        }
        // Also holds while an empty hook is being reeled in, so it can still catch a fish on the
        // way back.
        if (!isCarryingFish()) {
            const float side = hook->getContentSize().height;
            for (auto it = pausableNodes.rbegin(); it != pausableNodes.rend(); ++it) {
                auto* fish = dynamic_cast<Fish*>(it->get());
                if (!fish || fish->getIsFinishMove() || !fish->getParent()) continue;
                const Vec2 at = MiniGTools::toWorldPoint(fish);
                if (hookMeetsFish(p, side, at, fish->getContentSize().height)) {
                    // catchFish takes the fish out of pausableNodes, which can invalidate the
                    // iterator, so the loop must be left at once.
                    catchFish(fish);
                    break;
                }
            }
        }
    }
    // Going from the back keeps the indexes still to be visited valid after an erase.
    for (size_t i = pausableNodes.size(); i-- > 0;) {
        auto* fish = dynamic_cast<Fish*>(pausableNodes[i].get());
        if (fish && fish->getIsFinishMove()) {
            RefPtr<Node> keep = pausableNodes[i];
            fish->removeFromParent();
            pausableNodes.erase(pausableNodes.begin() + static_cast<long>(i));
        }
    }
}

void MiniFishingScene::catchFish(Fish* fish) {
    // Holds the fish while it has no parent between leaving the water and joining the hook.
    RefPtr<Fish> keep(fish);
    const FishLevelData& row = fishData(fish->getFishID());
    fish->removeFromParent();
    // Drops the animated time sign, which is the fish's child.
    fish->removeAllChildren();
    fish->setPosition(0, hook->getContentSize().height / 2);
    fish->setAnchorPoint(row.hookAnchor);
    // Undoes the mirroring given to fish that swim to the right.
    fish->setScaleX(1);
    fish->setRotation(row.hookRotation);
    hook->addChild(fish);
    removePausable(fish);
    // Ends the throw or empty reel in progress together with its closing callback; catchResult
    // takes over the return to the ready state.
    hook->stopAllActions();
    reelBack(reelSeconds(rope->getContentSize().width, row.reelFactor), [this] { catchResult(); });
}

void MiniFishingScene::catchResult() {
    Fish* fish = nullptr;
    for (Node* child : hook->getChildren())
        if ((fish = dynamic_cast<Fish*>(child))) break;
    if (fish) {
        RefPtr<Fish> keep(fish);
        const FishLevelData& row = fishData(fish->getFishID());
        // Taken while the fish still hangs on the hook, so it stays where it was on screen when
        // its parent changes.
        const Vec2 at = convertToNodeSpace(MiniGTools::toWorldPoint(fish));
        fish->removeFromParent();
        fish->setPosition(at);
        addChild(fish, 5);
        switch (row.kind) {
            case FISH_KIND_COINS:
                tools()->playEffect(EFFECT_MUSIC_COIN2);
                // Each coin pays 1 when its flight ends, so a fish worth 7 sends 7 coins and the
                // score climbs one at a time.
                for (int i = 0; i < row.value; ++i)
                    flyCoin(at, 0.2f, coinLabel, [this] { onAddCoinCallback(nullptr); });
                break;
            case FISH_KIND_ADDS_TIME: {
                const int seconds = row.value;
                flyTimeSign(at, seconds == 5 ? "fish_add_5s.png" : "fish_add_10s.png", Vec2(0.5f, 0.5f), 0.2f,
                            timeLabel, [this, seconds] { onAddTimeCallback(nullptr, seconds); });
                break;
            }
            case FISH_KIND_TAKES_TIME: {
                const Size win = winSize();
                Sprite* flash = Sprite::createWithSpriteFrameName(kFlashFrame);
                flash->setPosition(win.width / 2, win.height / 2);
                const Size size = flash->getContentSize();
                if (size.width > 0 && size.height > 0)
                    flash->setScale(win.width / size.width, win.height / size.height);
                addChild(flash, 10);
                flash->runAction(
                    Sequence::create(Repeat::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)), 3),
                                     RemoveSelf::create()));
                tools()->playEffect(EFFECT_MUSIC_DAMAGE);
                const int seconds = row.value;
                flyTimeSign(at, seconds == 5 ? "fish_sub_5s.png" : "fish_sub_10s.png", Vec2(0.5f, 0.5f), 0.2f,
                            timeLabel, [this, seconds] { onSubTimeCallback(nullptr, seconds); });
                break;
            }
            default: break;
        }
        fish->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        // The fish spins and shrinks on its way to the boat and removes itself after 1 second. The
        // next throw need not wait for it, since backToReady runs right away.
        fish->runAction(Sequence::create(
            Spawn::create(JumpTo::create(1, convertToNodeSpace(catchDrop), 200, 1), ScaleTo::create(1, 0)),
            CallFunc::create([this, fish] { removeFish(fish); })));
    }
    backToReady();
    stopRopeSound();
}

// ---------------------------------------------------------------- score and clock

void MiniFishingScene::onAddCoinCallback(Node*) {
    // Rewards arrive after a flight, so one may land when the round is already over; it must not
    // change the final score. The two time callbacks do the same.
    if (phase == kPhaseOver) return;
    score += 1;
    refresh();
    tools()->playEffect(EFFECT_MUSIC_COIN1);
}

void MiniFishingScene::onAddTimeCallback(Node*, int seconds) {
    if (phase == kPhaseOver) return;
    // Time never exceeds the starting clock: 115 plus 10 gives 120.
    timeLeft = std::min(timeLeft + seconds, kClockSeconds);
    refresh();
    tools()->playEffect(EFFECT_MUSIC_INCREASE_TIME);
}

void MiniFishingScene::onSubTimeCallback(Node*, int seconds) {
    if (phase == kPhaseOver) return;
    // Reaching 0 here does not end the round; the next cunDownTick does, as it is the one that
    // tests for 0.
    timeLeft = std::max(timeLeft - seconds, 0);
    refresh();
    tools()->playEffect(EFFECT_MUSIC_DECREASE_TIME);
}

void MiniFishingScene::cunDownTick(float) {
    timeLeft = std::max(timeLeft - 1, 0);
    refresh();
    if (timeLeft == 0) {
        unschedule(kWaveKey);
        unschedule(kClockKey);
        // Set before the panel opens, so that refresh holds the clock at 0 from then on.
        timeUp = true;
        showGameOverPanel();
    }
}

void MiniFishingScene::refresh() {
    if (timeLeft < 0 || timeUp) timeLeft = 0;
    MiniGTools::setLabelText(timeLabel, MiniGTools::intToTime(timeLeft));
    MiniGTools::setLabelText(coinLabel, std::to_string(score));
}

// A whole new scene replaces this one, so no field, fish or action of the old round has to be
// reset.
void MiniFishingScene::restartGame() {
    MiniBaseLayer::restartGame();
    Director::getInstance()->replaceScene(createScene());
}
