/*
 * Fits a design area into a frame and converts points between the two. Changing either size
 * recomputes one shared scale, which the viewport and both conversions then read. Until a design
 * size is set, points only have their y axis flipped.
 */
#include "stage/app/GLView.h"

#include <algorithm>

namespace stage {
namespace {
GLContextAttrs gAttrs;
}

GLView* GLView::create(const std::string& name, Size frameSize) {
    auto* v = new GLView(name, frameSize);
    v->autorelease();
    return v;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { gAttrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return gAttrs; }

void GLView::setFrameSize(float w, float h) {
    frame_ = Size(w, h);
    updateScale();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (w <= 0 || h <= 0) return;
    design_ = Size(w, h);
    policy_ = policy;
    hasDesign_ = true;
    updateScale();
}

void GLView::updateScale() {
    if (!hasDesign_ || design_.width <= 0 || design_.height <= 0) {
        scale_ = 1;
        return;
    }
    // Every policy but show-all behaves as show-all here; the game uses only that one.
    scale_ = std::min(frame_.width / design_.width, frame_.height / design_.height);
    // An empty frame would give scale 0, and framePointToDesign divides by it.
    if (scale_ <= 0) scale_ = 1;
}

// The leftover space is split evenly: a 480x640 design in a 960x640 frame gets scale min(2, 1) = 1
// and starts at x = (960 - 480) / 2 = 240.
Rect GLView::getViewportRect() const {
    if (!hasDesign_) return Rect(0, 0, frame_.width, frame_.height);
    float w = design_.width * scale_, h = design_.height * scale_;
    return Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const { return hasDesign_ ? design_ : frame_; }

Vec2 GLView::framePointToDesign(Vec2 p) const {
    if (!hasDesign_) return Vec2(p.x, frame_.height - p.y);
    Rect vp = getViewportRect();
    return Vec2((p.x - vp.origin.x) / scale_, design_.height - (p.y - vp.origin.y) / scale_);
}

Vec2 GLView::designPointToFrame(Vec2 d) const {
    if (!hasDesign_) return Vec2(d.x, frame_.height - d.y);
    Rect vp = getViewportRect();
    return Vec2(vp.origin.x + d.x * scale_, vp.origin.y + (design_.height - d.y) * scale_);
}

}  // namespace stage
