#pragma once
// Stand-in for the platform's drawing surface: a name, a frame size in
// pixels and the design resolution shown whole (letterboxed) in it.
#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy { SHOW_ALL, EXACT_FIT, NO_BORDER, FIXED_HEIGHT, FIXED_WIDTH };

class GLView : public Ref {
public:
    static GLView* create(const std::string& name, Size frameSize = Size(960, 640));
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return name_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(float w, float h);
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    bool hasDesignResolution() const { return hasDesign_; }
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Design units per frame pixel are 1/scale.
    float getScale() const { return scale_; }
    // Where the design area sits in the frame (pixels, top-left origin).
    Rect getViewportRect() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Frame pixel (top-left origin, y down) to design point (y up), and back.
    Vec2 framePointToDesign(Vec2 pixel) const;
    Vec2 designPointToFrame(Vec2 design) const;

private:
    GLView(std::string name, Size frame) : name_(std::move(name)), frame_(frame) {}
    void updateScale();
    std::string name_;
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    bool hasDesign_ = false;
    float scale_ = 1;
};

}  // namespace stage
