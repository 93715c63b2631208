#pragma once
// The delivery game (window 66): a delivery order is driven to the customer
// before the star marking and the checkout. It takes the place of eating for
// a customer whose demand is a delivery; the boxing step asks for it.
//
// The van drives along a four-lane road that scrolls from right to left
// while traffic comes towards it. A touch released more than 30 px above or
// below the van moves it one lane that way (a car in the way gives a bump
// instead). Each car passed untouched fills the progress bar by 5, each car
// touched empties it by 5. At 100 the traffic leaves, the parking spots
// blink on the road and the van parks over one; the order is then scored as
// an eaten one and Next leads to the star marking and the checkout.
//
// States: 0 intro (countdown, then the van drives in), 1 driving, 2 parking,
// 3 parked. Layers: road (z 0), traffic (z 1), front (z 2); the HUD at z 10.
// The road is two copies of the 3200-wide map side by side, and two more in
// front of the traffic show only its sky part.
//
// The pause button opens the pause panel while driving: the form and every
// car stand still, the panel takes every touch; Resume goes on, Home asks
// the navigation bar to go back.
//
// Bad data: a missing map or map without parking spots parks the van where
// it is when the progress is full; a car that cannot be built makes its
// wave a free pass; a missing HUD leaves a plain swipe area over the window.
#include <vector>

#include "GUI/Form.h"
#include "stage/base/Ref.h"

class Car;
namespace stage {
class Layer;
class Touch;
namespace ui {
class LoadingBar;
class Widget;
}  // namespace ui
}  // namespace stage

class ExpressGameForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_EXPRESS;
    static constexpr const char* kHudLayout = "ui/UI_ExpressUI.csb";
    static constexpr const char* kMapLayout = "ui/UI_ExpressMap.csb";
    static constexpr const char* kCountdownLayout = "ui/UI_Match_CutDown_Ani.csb";
    static constexpr const char* kPauseLayout = "ui/UI_Match_GamePause.csb";
    static constexpr const char* kCountdownClip = "animation0";
    static constexpr const char* kFinishParticle = "particle/effect_wancheng_star.plist";
    static constexpr const char* kHitFont = "fonts/ARLRDBD.TTF";

    enum State : int { STATE_INTRO = 0, STATE_DRIVING = 1, STATE_PARKING = 2, STATE_PARKED = 3 };

    static constexpr float kMapWidth = 3200;
    static constexpr int kLanes = 4;
    static constexpr int kVanStartLane = 1;
    static constexpr float kVanStartX = -150;
    static constexpr float kVanX = 200;
    static constexpr float kVanEntryTime = 1;
    static constexpr float kRoadSpeed = 4;
    static constexpr float kRoadSpeedTouching = 2.8f;
    static constexpr float kWaveInterval = 2;
    static constexpr float kSpawnBeyond = 200;
    static constexpr float kCarGone = -100;
    static constexpr int kProgressStep = 5;
    static constexpr int kProgressFull = 100;
    static constexpr float kSwipeMin = 30;
    static constexpr float kLaneProbe = 120;
    static constexpr float kLaneMoveTime = 0.3f;
    static constexpr float kBump = 20;
    static constexpr float kBumpTime = 0.2f;
    static constexpr float kGameOverDelay = 1;
    static constexpr float kPauseOpenDelay = 0.3f;
    static constexpr float kButtonLock = 0.5f;
    static constexpr float kStarMarkingDelay = 0.2f;
    static constexpr int kHudZOrder = 10;
    static constexpr int kHitZOrder = 99;
    static constexpr int kMusic = 550;
    static constexpr int kStartSound = 551;
    static constexpr int kHitSound = 554;
    static constexpr int kButtonSound = 50;
    static constexpr int kPopupSound = 51;
    static constexpr int kCheckoutMusic = 3;
    static constexpr const char* kTickKey = "ExpressGameForm::tick";
    static constexpr const char* kWaveKey = "ExpressGameForm::wave";

    ExpressGameForm();
    ~ExpressGameForm() override;
    static ExpressGameForm* createInst() { return stage::createAuto<ExpressGameForm>(); }
    bool init() override;

    bool createUI();
    void playEnterGameAnimation();
    void startGame();
    void tick(float dt);
    void wave(float dt);
    void showPauseLayer(stage::Ref* sender);
    void showGameOver();
    void refresh(stage::Ref* sender) override;

    virtual stage::ui::Widget* getCar() const { return _van; }
    virtual void setCar(stage::ui::Widget* van) { _van = van; }

    // A car of row id (1 to 4) on the lane, just beyond the right edge,
    // driven by this form; null when it cannot be built.
    Car* spawnCar(int id, int lane);
    // Progress, kept within 0 to 100; the bar follows.
    void setProgress(int progress);
    // A touch released at `end` (world space): a lane move, a bump or nothing.
    void swipeTo(const stage::Vec2& end);
    // The world y of lane 0 (top) to 3; lane numbers outside are clamped.
    float laneHeight(int lane) const;
    const std::vector<stage::RefPtr<Car>>& getTraffic() const { return _traffic; }

    // ---- read by tests
    int getState() const { return _state; }
    int getProgress() const { return _progress; }
    float getRoadSpeed() const { return _roadSpeed; }
    bool isLaneChanging() const { return _bLaneChanging; }
    int getSpawnCount() const { return _spawned; }
    int getLastLane() const { return _lastLane; }
    stage::Node* getPauseLayer() const { return _pauseLayer; }
    stage::Node* getHud() const { return _hud; }
    stage::ui::LoadingBar* getProgressBar() const { return _bar; }
    const std::vector<stage::Node*>& getMaps() const { return _maps; }
    const std::vector<stage::Node*>& getParkingMarkers() const { return _parking; }
    stage::Layer* getTrafficLayer() const { return _trafficLayer; }
    // The marker the van parked on; -1 when none (or parked without one).
    int getParkedMarker() const { return _parkedMarker; }
    bool isGameOver() const { return _bGameOver; }

private:
    void buildHud();
    void buildRoad();
    void onPausePressed(stage::ui::Widget* button, int type);
    void resumeGame();
    void leaveToMenu();
    void showHitText();
    void beginParking();
    void parkOn(int marker);
    void openStarMarking();
    void pauseTraffic(bool pause);

    stage::Node* _hud = nullptr;
    stage::ui::LoadingBar* _bar = nullptr;
    stage::ui::Widget* _pauseButton = nullptr;
    stage::Layer* _roadLayer = nullptr;
    stage::Layer* _trafficLayer = nullptr;
    stage::Layer* _frontLayer = nullptr;
    std::vector<stage::Node*> _maps;  // A, B, C, D
    float _lanes[kLanes] = {0, 0, 0, 0};
    stage::ui::Widget* _van = nullptr;
    std::vector<stage::Node*> _parking;
    stage::Node* _pauseLayer = nullptr;
    int _progress = 0;
    int _state = STATE_INTRO;
    float _roadSpeed = 0;
    bool _bLaneChanging = false;
    std::vector<stage::RefPtr<Car>> _traffic;
    int _lastLane = 0;
    int _spawned = 0;
    int _parkedMarker = -1;
    bool _bGameOver = false;
    unsigned _missingCars = 0;  // bit per car id already logged
};
