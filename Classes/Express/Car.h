#pragma once
// One car of the delivery game's traffic: a picture that drives along a lane
// towards the van, now and then moves to a neighbouring lane, stands still
// while it touches the van and leaves the road when parking begins.
//
// Two timers of its own: move every frame and AI every 0.5 s; pausing the
// car stops both, removing it cancels them.
//
// Decisions: a car that touches the van tries a lane change at every AI
// tick; with its decisions switched on, a free car tries one every
// aiInterval seconds. A decision goes down from lane 0, up from lane 3 and
// either way (one random bit) from the lanes between; it is given up when
// another car stands in the target lane, and the van's lane is entered only
// 220 px or more ahead of the van. The pace is counted in whole seconds of
// the car's own running time, so a pause holds it and the wall clock plays
// no part.
#include "stage/ui/ImageView.h"

class ExpressGameForm;

class Car : public stage::ui::ImageView {
public:
    static constexpr float kAIStep = 0.5f;
    static constexpr float kLaneMoveTime = 0.3f;
    // The blocking test looks this far up or down.
    static constexpr float kLaneProbe = 120;
    // The van's lane only this far ahead of the van.
    static constexpr float kAheadOfVan = 220;
    // Lane moves this far ahead of the van are heard.
    static constexpr float kHeardAhead = 50;
    static constexpr int kLaneSound = 553;
    static constexpr float kFrame = 1.0f / 60;

    // Null when the row's picture cannot be loaded (or the id has no row).
    static Car* create(int id);
    virtual bool init(int id);

    void move(float dt);
    void AI(float dt);
    void changeTrack(int lane);
    // Level with or ahead of the van: turns and drives off to the right;
    // behind it: drives on. Either way its lane moves are no longer heard.
    void exit();

    // ---- in slot order
    virtual int getCarID() const { return _carId; }
    virtual void setCarID(int id) { _carId = id; }
    virtual int getTrack() const { return _track; }
    virtual void setTrack(int lane) { _track = lane; }
    virtual float getCarSpeed() const { return _speed; }
    virtual void setCarSpeed(float speed) { _speed = speed; }
    virtual int getMoveDir() const { return _dir; }
    virtual void setMoveDir(int dir) { _dir = dir; }
    virtual ExpressGameForm* getGameLayer() const { return _game; }
    virtual void setGameLayer(ExpressGameForm* game) { _game = game; }
    virtual bool getIsMoving() const { return _bMoving; }
    virtual void setIsMoving(bool moving) { _bMoving = moving; }
    virtual bool getIsAIEnabeled() const { return _bAIEnabled; }
    virtual void setIsAIEnabeled(bool enabled) { _bAIEnabled = enabled; }
    virtual float getAIInterval() const { return _aiInterval; }
    virtual void setAIInterval(float seconds) { _aiInterval = seconds; }
    // Counted as passed.
    virtual bool getIsDirty() const { return _bPassed; }
    virtual void setIsDirty(bool passed) { _bPassed = passed; }
    // Touching the van this frame.
    virtual bool getIsCollision() const { return _bTouching; }
    virtual void setIsCollision(bool touching) { _bTouching = touching; }
    // Hit by the van.
    virtual bool getHasCollision() const { return _bHit; }
    virtual void setHasCollision(bool hit) { _bHit = hit; }
    // Sent away when parking began.
    virtual bool getIsDead() const { return _bSentAway; }
    virtual void setIsDead(bool sent) { _bSentAway = sent; }

    // ---- read by tests
    float getBaseSpeed() const { return _baseSpeed; }
    // Whole seconds the car has run (its decision clock).
    int clockSeconds() const;
    int lastDecisionSecond() const { return _lastDecision; }
    int decisionsTaken() const { return _decisions; }

private:
    bool blocked(int lane) const;

    int _carId = 0;
    int _track = 0;
    float _speed = 0;
    int _dir = 1;
    ExpressGameForm* _game = nullptr;  // not owned
    bool _bMoving = false;
    bool _bAIEnabled = false;
    float _aiInterval = 10;
    bool _bPassed = false;
    bool _bTouching = false;
    bool _bHit = false;
    bool _bSentAway = false;
    int _lastDecision = 0;
    float _baseSpeed = 0;
    double _runTime = 0;
    int _decisions = 0;
};
