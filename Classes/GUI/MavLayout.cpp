/*
 * Turns the window size into a design size and two scale factors kept in globals, and places nodes
 * against the window's edges or centre. Positions ask the Director on each call while the factors
 * are stored, so after a change of window size MavLayoutInit must run again before the two agree.
 */
#include "GUI/MavLayout.h"

#include <cmath>

#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"

using namespace stage;

float MAV_DEFAULT_W = 640;
float MAV_DEFAULT_H = 1280;
float MAV_SCALE_X = 0;
float MAV_SCALE_Y = 0;

namespace {

constexpr float kBaseW = 640.0f;
constexpr float kBaseH = 960.0f;

Size windowSize() { return Director::getInstance()->getWinSize(); }

// Zero marks factors not yet computed. MavLayoutInit yields factors of about 1 or more, so a real
// one is not mistaken for it.
bool nearZero(float v) { return v >= -0.01f && v <= 0.01f; }

}  // namespace

void MavLayout::MavLayoutInit() {
    Size win = windowSize();
    float w = win.width, h = win.height;
    // The negated comparisons also catch NaN, which would pass a plain test for values of 0 or
    // less.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        STAGE_LOG_WARN("layout", "MavLayout: window size %gx%g is empty; using 960x640", w, h);
        w = 960;
        h = 640;
    }
    float r = w / h;
    float designW, designH;
    // A 1920x1080 window has r of about 1.78 and gives 1706.7 x 960 with factors 2.67 and 1;
    // 1080x1920 gives 640 x 1137.8 with factors 1 and 1.19.
    if (r > 0.6666667f) {
        designW = r * kBaseH;
        designH = kBaseH;
    } else {
        designW = kBaseW;
        designH = (h / w) * kBaseW;
    }
    MAV_DEFAULT_W = designW;
    MAV_DEFAULT_H = designH;
    MAV_SCALE_X = designW / kBaseW;
    MAV_SCALE_Y = designH / kBaseH;
}

float MavLayout::MavGetScaleX() {
    if (!nearZero(MAV_SCALE_X)) return MAV_SCALE_X;
    MavLayoutInit();
    return MAV_SCALE_X;
}

float MavLayout::MavGetScaleY() {
    if (!nearZero(MAV_SCALE_Y)) return MAV_SCALE_Y;
    MavLayoutInit();
    return MAV_SCALE_Y;
}

float MavLayout::MavGetCenterX() { return windowSize().width / 2; }

float MavLayout::MavGetCenterY() { return windowSize().height / 2; }

Vec2 MavLayout::MavGetCenterXY() {
    Size win = windowSize();
    return Vec2(win.width / 2, win.height / 2);
}

// MAV_ALIGN_TOP_RIGHT is 8, so column 2 and row 2: in a 960x640 window the offset (-20, -30) lands
// at (940, 610).
Vec2 MavLayout::MavGetScreenPoint(float x, float y, MavAlignment a) {
    Size win = windowSize();
    int value = static_cast<int>(a);
    int column = value % 3;
    int row = value / 3;
    float px = x, py = y;
    if (column == 1)
        px = win.width / 2 + x;
    else if (column == 2)
        px = win.width + x;
    if (row == 1)
        py = win.height / 2 + y;
    else if (row == 2)
        py = win.height + y;
    return Vec2(px, py);
}

Vec2 MavLayout::MavGetScreenPoint(const Vec2& offset, MavAlignment a) {
    return MavGetScreenPoint(offset.x, offset.y, a);
}

void MavLayout::setRelativePos(Node* node, float x, float y, MavAlignment a, EMavScale s) {
    if (!node) return;
    node->setPosition(MavGetScreenPoint(x, y, a));
    switch (static_cast<int>(s)) {
        case EMavScaleX: node->setScaleX(MAV_SCALE_X); break;
        case EMavScaleY: node->setScaleY(MAV_SCALE_Y); break;
        case EMavScaleXY: node->setScale(MAV_SCALE_X, MAV_SCALE_Y); break;
        default: break;
    }
}

void MavLayout::setRelativePos(Node* node, const Vec2& offset, MavAlignment a, EMavScale s) {
    setRelativePos(node, offset.x, offset.y, a, s);
}
