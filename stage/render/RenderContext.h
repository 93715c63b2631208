#pragma once
// The software renderer: a cairo context drawing into a premultiplied ARGB32
// surface that shows a rectangle of the world.
//
// World coordinates are y-up; world point (view.x, view.y) is the bottom-left
// corner of the viewport's bottom-left pixel. Whoever draws (the scene graph's
// nodes, through stage/scene/SceneRenderer.h) passes the calls below a
// node-to-world transform and shapes in its own space. Pictures are addressed
// by texture rectangles in pixels with a top-left origin, as they are stored.
// The context knows nothing of nodes: a tree is drawn into it from above.
//
// Blend state, filtering and clipping are stacks: a node that changes one
// restores it before returning.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/render/PicturePaint.h"
#include "stage/render/RenderTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class Image;
class Texture2D;
class TextLayout;

// A picture (or part of one) placed on a node-space rectangle.
struct TextureQuad {
    Texture2D* texture = nullptr;
    // Source in the texture, pixels, top-left origin. For a rotated atlas
    // region the size is the upright size (width and height swapped in the
    // texture: the region is stored turned 90 degrees clockwise).
    Rect texRect;
    bool rotated = false;
    // Destination in node space (y up).
    Rect dest;
    bool flipX = false, flipY = false;
    // Tile the texture rectangle across dest at its own size instead of
    // stretching it.
    bool repeat = false;
    TextureFilter filter = TextureFilter::LINEAR;
    Color3B color = Color3B::WHITE;
    uint8_t opacity = 255;
    // The colour stays from frame to frame (a figure's parts): the direct
    // path may keep a tinted copy instead of tinting every pixel it paints.
    bool steadyColor = false;
};

// A picture of a run of parts kept to be painted again: its pixels, its
// place on the frame (device pixels) and its rows' empty and opaque runs.
struct KeptPicture {
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    blit::PictureSpans spans;
    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
};

class RenderContext {
public:
    // Draws something through a context (a node tree, a stencil).
    using DrawCall = std::function<void(RenderContext&)>;

    // Draws into `surface` (ARGB32): `worldView` is shown in `viewport`
    // (pixels, top-left origin); a zero viewport means the whole surface.
    RenderContext(cairo_surface_t* surface, const Rect& worldView, const Rect& viewport = Rect::ZERO);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const Rect& getWorldView() const { return view_; }
    cairo_t* getCairo() const { return cr_; }

    // ---- kept pictures (see Node::visit)
    // This frame may paint unchanged runs of parts from pictures kept since
    // an earlier frame of the same drawing; `serial` names the frame (a new
    // number every frame).
    void keepPictures(uint64_t serial) { pictureSerial_ = serial; }
    bool keepsPictures() const { return pictureSerial_ != 0; }
    uint64_t pictureSerial() const { return pictureSerial_; }
    AffineTransform toDevice(const AffineTransform& nodeToWorld) const { return nodeToWorld.then(worldToDevice_); }
    // What `draw` draws into a clear frame of this size and view, cropped
    // to what it drew; null when it drew nothing.
    std::unique_ptr<KeptPicture> makePicture(const std::function<void(RenderContext&)>& draw);
    // Paints a picture at device pixel (x, y), normal blending.
    void paintPicture(cairo_surface_t* picture, int x, int y);
    // The same for a kept picture, counted. Where the quick painter may
    // write, it paints the picture itself (the same pixels as cairo).
    void paintKeptPicture(const KeptPicture& picture);
    // Kept pictures of runs painted so far by every context (tests).
    static uint64_t picturesPainted();
    // Window frames' first fills painted so far (tests).
    static uint64_t backgroundsPainted();
    // A new frame number for keepPictures.
    static uint64_t nextPictureSerial();

    // ---- state
    void pushBlendFunc(const BlendFunc& blend);
    void popBlendFunc();
    const BlendFunc& getBlendFunc() const { return blend_.back(); }

    // ---- shapes (node space, colours straight, opacity multiplies alpha)
    void drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& quad);
    // Only the part inside the node-space polygon.
    void drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& quad, const Vec2* clipPolygon,
                     size_t clipCount);
    void fillRect(const AffineTransform& nodeToWorld, const Rect& r, const Color4F& color);
    // Closed polygon; a border width > 0 strokes it (centred on the edges).
    void drawPolygon(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, const Color4F& fill,
                     float borderWidth = 0, const Color4F& border = Color4F(0, 0, 0, 0));
    // Open or closed polyline of the given width.
    void strokePolyline(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, bool closed, float width,
                        const Color4F& color);
    void fillCircle(const AffineTransform& nodeToWorld, const Vec2& center, float radius, const Color4F& color);
    // A soft round dot (three discs whose alphas add up towards the centre)
    // of the colour; painted from a picture kept per size on the frame.
    void drawSoftDot(const AffineTransform& nodeToWorld, float radius, const Color4F& color);
    // A thick segment with round ends (radius = half its width).
    void drawSegment(const AffineTransform& nodeToWorld, const Vec2& from, const Vec2& to, float radius,
                     const Color4F& color);
    // Text laid out by TextLayout; origin = the layout box's bottom-left in node space.
    void drawText(const AffineTransform& nodeToWorld, const TextLayout& layout, const Vec2& origin,
                  const Color4F& color, float outlineWidth = 0, const Color4F& outline = Color4F(0, 0, 0, 0));
    // A picture of text passes as drawText draws them at nodeToWorld, for
    // painting with paintPicture at (x, y); null when none of it is on the
    // frame. `clipped`: the frame's edge cut it.
    struct TextPass {
        Vec2 origin;
        Color4F color;
        float outlineWidth = 0;
        Color4F outline;
    };
    cairo_surface_t* makeTextPicture(const AffineTransform& nodeToWorld, const TextLayout& layout,
                                     const TextPass* passes, size_t count, int* x, int* y, bool* clipped);
    // Grey box with a frame and a caption: stands in for a missing picture.
    void drawPlaceholder(const AffineTransform& nodeToWorld, const Size& size, const std::string& caption,
                         uint8_t opacity = 255);

    // ---- clipping
    // Everything drawn until popClip() shows only where `drawStencil` (given
    // a context of the same view) drew with alpha above alphaThreshold
    // (threshold >= 1: anywhere it drew), or only where it did not when
    // inverted. A null call draws no stencil. Clips nest.
    void pushClip(const DrawCall& drawStencil, float alphaThreshold, bool inverted);
    // The same for the node-space rectangle `rect` as the stencil: every
    // pixel it covers at all shows. Upright on the frame (the usual scroll
    // view or panel) it is a plain rectangle clip, which costs nothing and
    // leaves the quick picture painting on; turned, it is drawn as a stencil.
    void pushClipRect(const AffineTransform& nodeToWorld, const Rect& rect);
    void popClip();

    // ---- targets
    // Runs `draw` on a fresh transparent frame of the target's current size
    // showing `worldView`; the frame replaces the target's pixels. Empty
    // targets are left alone.
    // With keepPictures the frame may paint kept pictures, as window frames do.
    static void drawToImage(Image& target, const Rect& worldView, const DrawCall& draw, bool keepPictures = false);
    // Runs `draw` on a texture's surface (kept pixels: no clear), world =
    // texture pixels, y up.
    static void drawToTexture(Texture2D* target, const DrawCall& draw);
    // Paints an ARGB32 frame black, then runs `draw` showing `worldView` in
    // `viewport` (pixels, top-left origin; zero: the whole frame).
    static void drawFrame(cairo_surface_t* frame, const Rect& worldView, const Rect& viewport, const DrawCall& draw);
    // drawFrame on a fresh width x height frame, written to a PNG file. False
    // and one log line on failure (no frame of that size, unwritable file).
    static bool drawFrameToPNG(const std::string& pngPath, int width, int height, const Rect& worldView,
                               const Rect& viewport, const DrawCall& draw);

private:
    // The frame's first fill (black, or a plain opaque colour over all of
    // it) waits until something is drawn over it, so that an opaque picture
    // that covers the frame makes it unneeded.
    void settle() {
        if (backgroundPending_) paintBackground();
    }
    void paintBackground();
    // A plain colour over the whole frame taken as the waiting fill.
    bool takeAsBackground(const AffineTransform& toDevice, const Rect& r, const Color4F& color);
    // The device box holds the whole frame.
    bool coversFrame(float x0, float y0, float x1, float y1) const;
    // Nothing clips the frame (no clip pushed, the viewport is the frame).
    bool unclipped() const;
    void applyBlend();
    void setSourceColor(const Color4F& c);
    // Device transform of a node-space drawing.
    void setTransform(const AffineTransform& nodeToWorld);
    // Saves the state and sets the node's transform; false (nothing saved)
    // when the transform squashes the drawing to nothing.
    bool beginDrawing(const AffineTransform& nodeToWorld);
    // A new path through the points (count >= 1).
    void tracePoints(const Vec2* points, size_t count, bool closed);
    static AffineTransform nodeToSource(const TextureQuad& q, int storedW, int storedH);
    // The picture painted by the direct path; false when it is cairo's to draw.
    bool blitTexture(const AffineTransform& toDevice, const TextureQuad& q, int sx, int sy, int sw, int sh);

    cairo_t* cr_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    Rect view_;
    Rect viewport_;
    AffineTransform worldToDevice_;
    std::vector<BlendFunc> blend_;
    struct Clip {
        cairo_surface_t* mask;               // null: a rectangle clip
        int blitX0, blitY0, blitX1, blitY1;  // the direct path's bounds before it
    };
    std::vector<Clip> clips_;
    // Stencil clips in clips_: while there are any, cairo draws everything.
    int stencilClips_ = 0;
    // Where the direct path may write (the viewport and the rectangle
    // clips), when it may.
    bool blitClip_ = false;
    uint64_t pictureSerial_ = 0;
    bool backgroundPending_ = false;
    Color4F background_;
    // The viewport's edges are whole pixels: the direct path's bounds are
    // exactly cairo's clip.
    bool viewportWhole_ = false;
    int blitX0_ = 0, blitY0_ = 0, blitX1_ = 0, blitY1_ = 0;
};

}  // namespace stage
