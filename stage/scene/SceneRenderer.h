#pragma once
// The renderer's entry points: draws a node tree handed to it through a
// RenderContext (each node's visit draws itself, then its children in z
// order).
#include <string>

#include "stage/base/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class GLView;
class Image;
class Node;
class Scene;
class Texture2D;

class SceneRenderer {
public:
    // Draws the tree into `target` (its current size; empty targets are
    // left alone) showing `worldView`; replaces the target's pixels.
    static void renderNodeTree(Image& target, Node* root, Rect worldView);
    // Draws into a texture's surface (kept pixels: no clear), world = texture pixels, y up.
    static void renderNodeTree(Texture2D* target, Node* root, const AffineTransform& parentToWorld);
    // Draws the scene letterboxed as the view shows it (design area into the
    // view's viewport of its frame; black borders) into a frame-sized ARGB32 surface.
    static void renderScene(cairo_surface_t* frame, Scene* scene, const GLView* view);
};

// Writes a frame of the running scene to a PNG file: width x height pixels,
// the design area letterboxed in it like the show-all view. False and one
// log line on failure (no running scene, bad size, unwritable file).
bool captureScene(const std::string& pngPath, int width, int height);

}  // namespace stage
