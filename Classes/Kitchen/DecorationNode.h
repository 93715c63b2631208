#pragma once
// One topping or herb piece lying on the pizza while the player arranges it.
// A new piece starts selected, with a ring around it. A selected piece takes
// every touch: a tap deselects it, a drag from inside the ring hands the
// piece to its owner to be dragged, a drag from outside turns and resizes it
// (scale 0.5 to 1.5). An unselected piece takes touches within its ring:
// the owner drags it (callback), and a tap selects it.
//
// Turning and resizing act on the picture and the ring, not on the node:
// getScale() and getRotation() report the picture's, which is what the
// owner stores in the order.
#include <functional>
#include <string>

#include "stage/scene/Sprite.h"

namespace stage {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace stage

class DecorationNode : public stage::Sprite {
public:
    // Touch event values given to the callback (as the widgets' touch events).
    enum Event { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2 };
    using Callback = std::function<void(DecorationNode*, int)>;

    static constexpr const char* kRing = "imgs/common/ui_decoration_circle1.png";
    // The names a script finds a placed piece and its ring by.
    static constexpr const char* kName = "Img_Placed";
    static constexpr const char* kRingName = "Img_PieceRing";

    static DecorationNode* create();

    // The material and its class; chooses the picture. Call before the node
    // enters the scene. A material without a picture leaves the node empty
    // and deaf to touches (logged).
    void setItemID(int id, int type);
    void addTouchEventListener(Callback callback) { _callback = std::move(callback); }
    void setStatus(int status);
    int getStatus() const { return _status; }

    // The picture's uniform scale and rotation (degrees, clockwise).
    float getScale() const;
    float getScaleX() const { return getScale(); }
    float getScaleY() const { return getScale(); }
    float getRotation() const;

    int getItemID() const { return _itemId; }
    int getType() const { return _type; }
    const std::string& getFile() const { return _file; }
    // The touch last handed to the callback (not owned).
    stage::Touch* getTouch() const { return _touch; }

    // Off: the piece claims no touch at all (set by the owner).
    bool _bTouchEnabled = true;
    bool _bIsMoving = false;

    void onEnter() override;

private:
    DecorationNode() = default;
    void build();
    // Distance from the node's centre to the touch, in node space.
    float distanceTo(stage::Touch* t) const;
    float hitRadius() const { return _ringRadius * getScale(); }
    void resizeTo(float scale);

    bool onBegan(stage::Touch* t);
    void onMoved(stage::Touch* t);
    void onEnded(stage::Touch* t);

    stage::Touch* _touch = nullptr;
    int _status = 0;
    stage::Sprite* _picture = nullptr;
    stage::Sprite* _ring = nullptr;
    float _ringRadius = 0;
    float _startRotation = 0;
    float _lastAngle = 0;  // the finger's angle around the centre at the last move, degrees
    float _turned = 0;     // how far the finger has turned since the turn began
    float _startDistance = 0;
    float _startScale = 1;
    bool _ringGrab = false;
    bool _built = false;
    Callback _callback;
    stage::Size _baseSize;
    int _itemId = 0;
    int _type = 0;
    std::string _file;
};

// A piece a step has put on the pizza: its material class and id, and its
// node (owned by the pizza picture's display sprite).
struct DecorationData {
    int type = 0;
    int id = 0;
    DecorationNode* node = nullptr;
};
