#pragma once
// Layout toolkit for a portrait design of 640 x 960: its own design size and
// scale factors from the window, and placement of a node at one of nine
// anchors of the window with an offset, optionally scaled. The game itself
// lays out with the landscape globals of GameLayout.h and GTools.
//
// Design size: r = window width / height; r above two thirds gives
// (r * 960, 960), otherwise (640, 640 * h / w). On a landscape window the X
// factor is therefore above 1.5 and the Y factor 1.
#include "stage/base/Geometry.h"

namespace stage {
class Node;
}

// Written only by MavLayout. At load: 640, 1280, 0, 0.
extern float MAV_DEFAULT_W;
extern float MAV_DEFAULT_H;
extern float MAV_SCALE_X;  // MAV_DEFAULT_W / 640
extern float MAV_SCALE_Y;  // MAV_DEFAULT_H / 960

// Column = value % 3 (left, centre, right); row = value / 3 (bottom, middle, top).
enum MavAlignment : int {
    MAV_ALIGN_BOTTOM_LEFT = 0,
    MAV_ALIGN_BOTTOM_CENTER = 1,
    MAV_ALIGN_BOTTOM_RIGHT = 2,
    MAV_ALIGN_MIDDLE_LEFT = 3,
    MAV_ALIGN_CENTER = 4,
    MAV_ALIGN_MIDDLE_RIGHT = 5,
    MAV_ALIGN_TOP_LEFT = 6,
    MAV_ALIGN_TOP_CENTER = 7,
    MAV_ALIGN_TOP_RIGHT = 8,
};

// Which scale factors setRelativePos applies; any other value scales nothing.
enum EMavScale : int {
    EMavScaleNone = 0,
    EMavScaleX = 1,
    EMavScaleY = 2,
    EMavScaleXY = 3,
};

class MavLayout {
public:
    // Computes the design size from the window and writes the four globals.
    // An empty window size is logged and taken as 960 x 640.
    static void MavLayoutInit();
    // The factor, initialising first while it is still (about) 0.
    static float MavGetScaleX();
    static float MavGetScaleY();

    // Window centre.
    static float MavGetCenterX();
    static float MavGetCenterY();
    static stage::Vec2 MavGetCenterXY();

    // The anchor point of a in the window plus the offset.
    static stage::Vec2 MavGetScreenPoint(float x, float y, MavAlignment a);
    static stage::Vec2 MavGetScreenPoint(const stage::Vec2& offset, MavAlignment a);

    // Puts the node at MavGetScreenPoint and applies the scale choice with the
    // globals as they stand (initialise first; before that they are 0).
    // A null node is ignored.
    static void setRelativePos(stage::Node* node, float x, float y, MavAlignment a, EMavScale s);
    static void setRelativePos(stage::Node* node, const stage::Vec2& offset, MavAlignment a, EMavScale s);
};
