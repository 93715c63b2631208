/*
 * Drives one traffic car with two timers: one shifts it along its lane and tests it for contact
 * with the van, the other decides on lane changes. The contact flag set by move() is read by AI(),
 * and _bMoving keeps a second decision from starting while a lane action runs. Until
 * setGameLayer() is called there is no van to meet, and changeTrack() does nothing.
 */
#include "Express/Car.h"

#include <cmath>

#include "Express/ExpressGameForm.h"
#include "Express/ExpressLevelData.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"

using namespace stage;

namespace {
constexpr const char* kTag = "car";
constexpr const char* kMoveKey = "Car::move";
constexpr const char* kAIKey = "Car::AI";
}  // namespace

Car* Car::create(int id) {
    auto* car = new Car();
    if (!car->init(id)) {
        car->release();
        return nullptr;
    }
    car->autorelease();
    return car;
}

bool Car::init(int id) {
    if (!ImageView::init()) return false;
    const ExpressLevelData* row = expressLevelData(id);
    if (!row) {
        STAGE_LOG_WARN(kTag, "no vehicle row %d; no car", id);
        return false;
    }
    _carId = id;
    loadTexture(row->image);
    if (!hasPicture()) return false;  // the caller says what was missing
    _track = 0;
    _dir = 1;
    _baseSpeed = _speed = row->speed;
    _aiInterval = row->aiInterval;
    _runTime = 0;
    _lastDecision = clockSeconds();
    schedule([this](float dt) { move(dt); }, kMoveKey);
    schedule([this](float dt) { AI(dt); }, kAIStep, kAIKey);
    return true;
}

// A hair over the frame sum, so 180 frames of 1/60 s make 3 whole seconds.
int Car::clockSeconds() const { return static_cast<int>(std::floor(_runTime + 1e-4)); }

void Car::move(float dt) {
    _runTime += dt;
    // Scales the per-frame pace to the time passed: a frame of 1/30 s gives twice _baseSpeed, so
    // the distance per second does not depend on the frame rate.
    _speed = dt / kFrame * _baseSpeed;
    Widget* van = _game ? _game->getCar() : nullptr;
    GTools* tools = GTools::getInstance();
    _bTouching = van && tools->toWorldRect(this).intersectsRect(tools->toWorldRect(van));
    if (_bTouching) return;
    setPositionX(getPositionX() + (_dir == 1 ? -_speed : _speed));
}

bool Car::blocked(int lane) const {
    if (!_game) return false;
    GTools* tools = GTools::getInstance();
    Rect probe = tools->toWorldRect(const_cast<Car*>(this));
    // Lower lane numbers lie higher on the screen, so a smaller target lane moves the probe up.
    probe.origin.y += lane < _track ? kLaneProbe : -kLaneProbe;
    for (const RefPtr<Car>& other : _game->getTraffic())
        if (other.get() != this && tools->toWorldRect(other.get()).intersectsRect(probe)) return true;
    return false;
}

void Car::AI(float) {
    const int now = clockSeconds();
    // Contact overrides both the interval and the enabled switch.
    const bool due = _bTouching || (_bAIEnabled && now - _lastDecision >= _aiInterval);
    if (!due || _bMoving) return;
    ++_decisions;
    // Noted before the refusals below, so a free car whose decision is given up waits a full
    // interval again.
    _lastDecision = now;
    int lane = _track;
    if (_track <= 0)
        lane = 1;
    else if (_track >= ExpressGameForm::kLanes - 1)
        lane = _track - 1;
    else
        lane = GTools::getInstance()->random(0, 2) == 0 ? _track - 1 : _track + 1;
    if (blocked(lane)) return;
    Widget* van = _game ? _game->getCar() : nullptr;
    // With the van at x 300, a car at 500 is only 200 ahead and stays; at 520 it may enter. A car
    // behind gives a negative gap and stays too.
    if (van && lane == van->getUserInt() && getPositionX() - van->getPositionX() < kAheadOfVan) return;
    changeTrack(lane);
}

void Car::changeTrack(int lane) {
    if (lane == _track || !_game) return;
    _bMoving = true;
    _track = lane;
    runAction(Sequence::create(MoveTo::create(kLaneMoveTime, Vec2(getPositionX(), _game->laneHeight(lane))),
                               CallFunc::create([this] { _bMoving = false; })));
    Widget* van = _game->getCar();
    const float vanX = van ? GTools::getInstance()->toWorldPoint(van).x : 0;
    if (getPositionX() - vanX > kHeardAhead && !_bSentAway) SoundManage::getInstance()->playSound(kLaneSound);
}

void Car::exit() {
    Widget* van = _game ? _game->getCar() : nullptr;
    if (van && getPositionX() >= van->getPositionX()) _dir = 0;
    _bSentAway = true;
}
