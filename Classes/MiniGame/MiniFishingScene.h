#pragma once
// Fishing: a rope swings from the boat; a tap throws the hook along it and a
// fish the hook touches is caught and reeled in. Ordinary fish pay coins,
// some take seconds off the 120-second clock, some add seconds.
//
// phase: 0 countdown, 1 ready to throw, 2 the hook is out or coming back,
// 6 over (and it stays 6: a reel-in that ends after the game-over panel
// opened changes nothing). The swimming fish are the pausable nodes.
#include <string>

#include "MiniGame/MiniBaseLayer.h"

namespace stage {
class Scale9Sprite;
class Sprite;
}  // namespace stage

class Fish;

struct FishLevelData {
    int id;
    const char* frame;
    float swimTime;  // seconds to cross the screen
    int kind;        // 0 coins, 1 takes time, 2 adds time
    int value;       // coins or seconds
    stage::Vec2 hookAnchor;
    float hookRotation;
    float reelFactor;
};

enum FISH_KIND : int { FISH_KIND_COINS = 0, FISH_KIND_TAKES_TIME = 1, FISH_KIND_ADDS_TIME = 2 };

class MiniFishingScene : public MiniBaseLayer {
public:
    static constexpr const char* kLayout = "Minigames/Mini_Game_Fishing.json";
    static constexpr int kFishCount = 9;
    static constexpr int kClockSeconds = 120;
    static constexpr int kThrowTag = 1000;
    static constexpr int kReelTag = 1001;
    static constexpr float kThrowLength = 800;
    static constexpr float kRestLength = 100;
    static constexpr float kSeaBand = 290;  // heights the fish swim in, above 100

    static stage::Scene* createScene();
    static MiniFishingScene* create();

    // ---- the rules
    static const FishLevelData& fishData(int id);
    // The kind of fish for a draw c of 0 to 99.
    static int fishIdForDraw(int c);
    // Fish in wave number waveCount (counted from 0); extra is a rand() draw.
    static int fishInWave(int waveCount, int extra);
    // Where the hook hangs: the rope's origin plus length + half the hook
    // along the rope's clockwise rotation.
    static stage::Vec2 hookPoint(const stage::Vec2& origin, float ropeLength, float hookHeight, float rotation);
    // The hook's square (side hookSide at the hook point) meets a fish's
    // square (side its height at its position).
    static bool hookMeetsFish(const stage::Vec2& hook, float hookSide, const stage::Vec2& fish, float fishSide);
    // A height line for a fish of height h, away from the last one; the
    // redraws are capped, so a band the last fish covers whole cannot hang it.
    static float drawHeightLine(float h, float lastY, float lastHalfHeight);
    // Seconds to reel from length back to the rest length.
    static float reelSeconds(float length, float factor);

    MiniFishingScene();
    ~MiniFishingScene() override;
    bool init() override;

    void restartGame() override;
    void refresh() override;

    void tick(float dt);
    void createWaveFish(float dt);
    void cunDownTick(float dt);
    void onFishFinishAction(Fish* fish);
    void removeFish(stage::Node* fish);
    void removePoolFish(Fish* fish);
    void onAddCoinCallback(stage::Node* sprite);
    void onAddTimeCallback(stage::Node* sprite, int seconds);
    void onSubTimeCallback(stage::Node* sprite, int seconds);

    // ---- read by tests
    int getTimeLeft() const { return timeLeft; }
    int getWaveCount() const { return waveCount; }
    bool isTimeUp() const { return timeUp; }
    stage::Scale9Sprite* getRope() const { return rope; }
    stage::Sprite* getHook() const { return hook; }
    const stage::Vec2& getRopeOrigin() const { return ropeOrigin; }
    // The hook point now (window coordinates).
    stage::Vec2 currentHookPoint() const;
    bool isCarryingFish() const;
    // The throw (the touch-began handler); false when refused.
    bool onThrow();

private:
    void buildLayout();
    void startGame();
    void onCountdownAdvance(int step) override;
    void reelBack(float seconds, std::function<void()> then);
    void startRopeSound();
    void stopRopeSound();
    void catchResult();
    void backToReady();
    void catchFish(Fish* fish);

    int timeLeft = 0;
    stage::Node* timeLabel = nullptr;
    stage::Node* coinLabel = nullptr;
    stage::Node* boat = nullptr;
    stage::Scale9Sprite* rope = nullptr;
    stage::Sprite* hook = nullptr;
    stage::Vec2 ropeOrigin;
    stage::Vec2 catchDrop;
    int waveCount = 0;
    int ropeSound = -1;
    float lastFishY = 0;
    float lastFishHalfHeight = 0;
    bool timeUp = false;
    bool _fishMissingLogged = false;
};
