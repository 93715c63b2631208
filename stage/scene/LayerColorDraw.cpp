#include "stage/scene/Scene.h"

namespace stage {

// Drawn by the renderer; nothing to draw without one.
void LayerColor::draw(RenderContext&, const AffineTransform&) {}

}  // namespace stage
