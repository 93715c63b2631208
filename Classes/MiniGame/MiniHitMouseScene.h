#pragma once
// Hit the mouse: mice run from the left along four lanes into the house on
// the right; a tap on a lane moves the hammer there and strikes. A mouse in
// the lane's strike zone is hit and pays coins; one that reaches the house
// takes seconds off the 120-second clock.
//
// phase: 0 from the start, 2 from the countdown's "go", 6 over. The running
// mice are the pausable nodes.
#include <vector>

#include "MiniGame/MiniBaseLayer.h"

namespace stage {
class Armature;
class ParticleBatchNode;
}  // namespace stage

class Mouse;

class MiniHitMouseScene : public MiniBaseLayer {
public:
    static constexpr const char* kLayout = "Minigames/Mini_Game_HitMouse.json";
    static constexpr const char* kArmature = "HitMouseAni";
    static constexpr int kClockSeconds = 120;
    static constexpr int kLanes = 4;
    static constexpr float kZoneX = 650;
    static constexpr float kZoneWidth = 100;

    static stage::Scene* createScene();
    static MiniHitMouseScene* create();

    // ---- the rules
    // The lane of a tap at height y, or -1 outside the lanes (edges bottom to top).
    static int laneOf(float y, const float edges[kLanes + 1]);
    // A mouse's box against a lane's zone; touching edges count.
    static bool inZone(const stage::Rect& zone, const stage::Rect& mouse);
    // Mice in wave number waves (from 0); extra is a rand() draw.
    static int miceInWave(int waves, int extra);
    // The kind for a draw b of 0 to 99 in wave number waves.
    static int kindForDraw(int b, int waves);

    MiniHitMouseScene();
    ~MiniHitMouseScene() override;
    bool init() override;

    void restartGame() override;
    void refresh() override;

    void tick(float dt);
    void createMouseWave(float dt);
    void onMouseFinishAction(Mouse* mouse);
    void movementCallback(stage::Armature* armature, int eventType, const std::string& movementName);
    void removeMouse(Mouse* mouse);
    void hitCheck();
    // The tap (touch began): always taken.
    bool onTap(const stage::Vec2& worldPoint);

    // ---- read by tests
    int getTimeLeft() const { return timeLeft; }
    int getWaveCount() const { return waveCount; }
    int getHitLane() const { return hitLane; }
    float getStreetWidth() const { return streetWidth; }
    float laneCentre(int lane) const { return laneCentres[lane]; }
    float laneEdge(int i) const { return laneEdges[i]; }
    const stage::Rect& hitZone(int lane) const { return hitZones[lane]; }
    stage::Armature* getHammer() const { return hammer; }

private:
    void buildLayout();
    void startGame();
    void onCountdownPicture(int step) override;
    void onCountdownAdvance(int step) override;

    float streetWidth = 0;
    float laneHeight = 0;
    float laneEdges[kLanes + 1] = {0, 0, 0, 0, 0};
    float laneCentres[kLanes] = {0, 0, 0, 0};
    stage::Rect hitZones[kLanes];
    int waveCount = 0;
    int hitLane = -1;
    int timeLeft = 0;
    std::vector<int> waveLanes;
    stage::Armature* hammer = nullptr;
    stage::ParticleBatchNode* burstBatch = nullptr;
    stage::ParticleBatchNode* starBatch = nullptr;
    stage::Node* timeLabel = nullptr;
    stage::Node* coinLabel = nullptr;
};
