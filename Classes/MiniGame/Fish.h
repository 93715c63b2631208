#pragma once
// One fish of the fishing game: a sprite with its kind, its swimming
// direction and whether its swim has ended.
#include <string>

#include "stage/scene/Sprite.h"

enum FISH_DIRECTION : int { FISH_DIRECTION_LEFT = 0, FISH_DIRECTION_RIGHT = 1 };

class Fish : public stage::Sprite {
public:
    // Null when the sprite frame is not in the frame cache.
    static Fish* create(const std::string& frame, int id);

    virtual int getFishID() const { return _fishID; }
    virtual void setFishID(int id) { _fishID = id; }
    virtual int getDirection() const { return _direction; }
    virtual void setDirection(int direction) { _direction = direction; }
    virtual bool getIsFinishMove() const { return _isFinishMove; }
    virtual void setIsFinishMove(bool finished) { _isFinishMove = finished; }

private:
    int _fishID = 0;
    int _direction = FISH_DIRECTION_LEFT;
    bool _isFinishMove = false;
};
