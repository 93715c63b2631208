#pragma once
// Dragging a piece with the finger: the one way a screen moves a widget by
// touch (the chores' tools and dishes, the kitchen's plain pieces).
//
// The form keeps its own touch switch and calls the piece from it:
//
//   case BEGAN:    _drag.pickUp(w);  ...            // then the form's own start
//   case MOVED:    _drag.follow(w);  if (_drag.hits(w, target, ...)) ...
//   case ENDED:
//   case CANCELED: _drag.glideHome(this, w);
//                  _drag.settle(this, w, 0.3f, [this] { showGuide(nullptr); });
//
// pickUp stops what the piece was doing (a glide home is cut short), hides
// its shadow, puts it under the finger and plays the pick sound. follow keeps
// it under the finger. glideHome sends it back to its home point (the point
// kept in its text slot, setHome) in the glide time. settle brings the
// shadow back after a delay and then runs the form's continuation; the
// widget is kept alive until then. A piece dropped on its target simply
// stays there (the form hides it, moves it or turns its touch off).
#include <functional>
#include <string>

#include "Entity/Sound.h"
#include "stage/base/Geometry.h"

class Form;

namespace stage {
class Node;
}
namespace stage::ui {
class Widget;
}

class DragDrop {
public:
    // The shadow of a piece (hidden while it is held), or null when it has none.
    using ShadowLookup = std::function<stage::Node*(stage::ui::Widget*)>;
    // How a piece meets a target.
    enum class Hit {
        PIECE_HOLDS_TARGET_POINT,  // the piece's world box holds the target's position
        TARGET_HOLDS_PIECE_POINT,  // the target's world box holds the piece's position
        BOXES_OVERLAP,             // the two world boxes overlap
    };

    static constexpr float kGlideHome = 0.2f;

    // Pieces whose shadow is their child of that name ("" for none).
    explicit DragDrop(const std::string& shadowChild = "", RES_SOUND_ID pickSound = 0, float glideTime = kGlideHome);
    // Pieces whose shadow is found by the form.
    DragDrop(ShadowLookup shadow, RES_SOUND_ID pickSound, float glideTime = kGlideHome);

    void pickUp(stage::ui::Widget* piece) const;
    void follow(stage::ui::Widget* piece) const;
    void glideHome(Form* form, stage::ui::Widget* piece) const;
    // Shadow back after delay seconds (0: at once), then `then` (may be empty).
    void settle(Form* form, stage::ui::Widget* piece, float delay, std::function<void()> then = nullptr) const;
    void showShadow(stage::ui::Widget* piece, bool visible) const;

    // Whether the piece meets the target by the rule (null nodes never meet).
    static bool hits(stage::Node* piece, stage::Node* target, Hit rule);
    // The piece's position now becomes its home point.
    static void setHome(stage::Node* piece);

private:
    ShadowLookup _shadow;
    RES_SOUND_ID _pickSound;
    float _glideTime;
};
