#include "stage/render/RenderContext.h"
#include "stage/scene/Scene.h"

namespace stage {

// Fills the content box with the displayed colour and opacity.
void LayerColor::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    const Size& s = getContentSize();
    const uint8_t a = getDisplayedOpacity();
    if (a == 0 || s.width <= 0 || s.height <= 0) return;
    const Color3B& c = getDisplayedColor();
    ctx.fillRect(nodeToWorld, Rect(0, 0, s.width, s.height), Color4F(Color4B(c, a)));
}

}  // namespace stage
