/*
 * Turns a node tree into pixels by handing RenderContext a callback that visits the root; the
 * target is an image, a texture, a frame surface or a PNG file. The two whole-scene paths,
 * renderScene and captureScene, share viewOf, which picks the design area and the viewport it
 * lands in. captureScene makes a temporary view of the requested size, so the same mapping serves
 * a picture whose size has nothing to do with the window.
 */
#include "stage/scene/SceneRenderer.h"

#include "stage/app/GLView.h"
#include "stage/base/Log.h"
#include "stage/render/RenderContext.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

namespace stage {
namespace {

constexpr const char* kTag = "Render";

// The design area and where it shows in the view's frame.
void viewOf(const GLView* view, Rect& worldView, Rect& viewport) {
    // The window size is only the fallback for a missing view, and the viewport then stays zero. A
    // view without a design resolution shows its whole frame size.
    Size design = Director::getInstance()->getWinSize();
    viewport = Rect::ZERO;
    if (view) {
        viewport = view->getViewportRect();
        design = view->hasDesignResolution() ? view->getDesignResolutionSize() : view->getFrameSize();
    }
    worldView = Rect(0, 0, design.width, design.height);
}

}  // namespace

void SceneRenderer::renderNodeTree(Image& target, Node* root, Rect worldView) {
    RenderContext::drawToImage(target, worldView, [root](RenderContext& ctx) {
        if (root) root->visit(ctx, AffineTransform::identity());
    });
}

void SceneRenderer::renderNodeTree(Texture2D* target, Node* root, const AffineTransform& parentToWorld) {
    if (!root) return;
    RenderContext::drawToTexture(target,
                                 [root, &parentToWorld](RenderContext& ctx) { root->visit(ctx, parentToWorld); });
}

void SceneRenderer::renderScene(cairo_surface_t* frame, Scene* scene, const GLView* view) {
    Rect worldView, viewport;
    // Without a scene both rectangles keep their default values and the callback draws nothing,
    // but drawFrame still runs on the surface.
    if (scene) viewOf(view, worldView, viewport);
    RenderContext::drawFrame(frame, worldView, viewport, [scene](RenderContext& ctx) {
        if (scene) scene->visit(ctx, AffineTransform::identity());
    });
}

bool captureScene(const std::string& pngPath, int width, int height) {
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    if (!scene) {
        STAGE_LOG_ERROR(kTag, "screenshot %s: no running scene", pngPath.c_str());
        return false;
    }
    // Each side must be from 1 to 8192, so 8192 x 8192 passes and 8193 x 1 is refused.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        STAGE_LOG_ERROR(kTag, "screenshot %s: bad size %d x %d", pngPath.c_str(), width, height);
        return false;
    }
    RefPtr<GLView> view = GLView::create("capture", Size(static_cast<float>(width), static_cast<float>(height)));
    Size design = d->getWinSize();
    ResolutionPolicy policy =
        d->getOpenGLView() ? d->getOpenGLView()->getResolutionPolicy() : ResolutionPolicy::SHOW_ALL;
    view->setDesignResolutionSize(design.width, design.height, policy);
    Rect worldView, viewport;
    viewOf(view.get(), worldView, viewport);
    return RenderContext::drawFrameToPNG(pngPath, width, height, worldView, viewport, [scene](RenderContext& ctx) {
        scene->visit(ctx, AffineTransform::identity());
    });
}

}  // namespace stage
