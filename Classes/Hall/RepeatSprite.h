#pragma once
// A picture that tiles its texture over a larger rectangle: the wallpaper
// and the floor of the hall and the checkout.
//
// The base rectangle is the picture's own rectangle (one tile). Direction 2
// (both) tiles over the size given to setSize; directions 0 and 1 grow
// along the width or the height by setLength (or by placing the sprite
// between two points). Tiles start at the top-left corner and are sampled
// with nearest filtering, so neighbouring tiles meet without smoothing.
#include <string>

#include "stage/scene/Sprite.h"

enum RepeatDirection : int {
    REPEAT_DIRECTION_WIDTH = 0,
    REPEAT_DIRECTION_HEIGHT = 1,
    REPEAT_DIRECTION_BOTH = 2,
};

class RepeatSprite : public stage::Sprite {
public:
    // The sprite (autoreleased), or null when the picture cannot be loaded.
    static RepeatSprite* create(const std::string& file, RepeatDirection direction);

    RepeatSprite() = default;

    virtual bool initWithFile(const std::string& file, RepeatDirection direction);

    // Direction 2 only: the tiled rectangle becomes `size` (other directions
    // ignore it).
    void setSize(const stage::Size& size);
    // Swaps the repeated picture; the sprite shows one tile of it (the new
    // base rectangle) until setSize is called again. A picture that cannot
    // be had changes nothing (false).
    bool setRepeatTexture(const std::string& file);
    // Direction 0: the width becomes `length`; directions 1 and 2: the height.
    void setLength(float length);
    // Places the sprite between the begin and end points: the length is their
    // distance, the position the begin point, the rotation follows the line.
    void setBeginPos(const stage::Vec2& begin);
    void setEndPos(const stage::Vec2& end);

    RepeatDirection getDirection() const { return _direction; }
    const stage::Rect& getBaseRect() const { return _baseRect; }
    const stage::Vec2& getBeginPos() const { return _beginPos; }
    const stage::Vec2& getEndPos() const { return _endPos; }

private:
    void applyRepeat();
    void placeBetweenPoints();

    stage::Vec2 _beginPos;
    stage::Vec2 _endPos;
    RepeatDirection _direction = REPEAT_DIRECTION_BOTH;
    stage::Rect _baseRect;
};
