/*
 * Draws textures, shapes, text and kept pictures given in world units onto a cairo image surface,
 * under a stack of blends and a stack of clips. A node's transform is chained with worldToDevice_,
 * which flips y, and the drawing then goes through cr_ or, where blend and clips allow, straight
 * into the surface's pixels. Both ways write the same memory, so cairo is flushed before a direct
 * write and told of the touched box after it. A fill that covers the whole frame can wait in
 * background_, and settle() is called ahead of drawing so that the fill ends up underneath. The
 * static entry points give each context a scope of its own, because its destructor closes open
 * clips and flushes the surface before the pixels are used.
 */
#include "stage/render/RenderContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/render/FontFace.h"
#include "stage/render/Image.h"
#include "stage/render/PictureBlit.h"
#include "stage/render/TextLayout.h"
#include "stage/render/Texture2D.h"

namespace stage {
namespace {

constexpr const char* kTag = "Render";
// Counted for the tests.
uint64_t gPicturesPainted = 0, gBackgroundsPainted = 0;
// Upright pictures up to this many pixels take the direct path.
constexpr float kBlitUprightArea = 12000;
// Turned pictures up to this many source pixels are read from a framed
// copy: figures' parts are small, and a large picture that changes every
// frame (a render target shown turned) would be copied every frame.
constexpr int kFramedPixels = 256 * 256;

// The order matches cairo's xx, yx, xy, yy, x0, y0: x' = a x + c y + tx and y' = b x + d y + ty.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// A matrix without an inverse would put the cairo context into an error state that lasts, and all
// later drawing on it would be dropped, so callers test here first. NaN and infinite values fail
// the test as well.
bool invertible(const AffineTransform& t) {
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

enum class BlendKind { Over, Add, Replace, EraseBySource, Multiply, Nothing };

// Reduces a pair of GL factors to the few kinds the renderer can draw. Pairs not listed become
// Over, among them GL_SRC_ALPHA with GL_ONE_MINUS_SRC_ALPHA: the surfaces are premultiplied
// already, so both common alpha blends are the same operation here.
BlendKind classify(const BlendFunc& b) {
    if (b.src == GL_ZERO && b.dst == GL_ONE) return BlendKind::Nothing;
    if (b.src == GL_ONE && b.dst == GL_ZERO) return BlendKind::Replace;
    if ((b.src == GL_ONE || b.src == GL_SRC_ALPHA) && b.dst == GL_ONE) return BlendKind::Add;
    if (b.src == GL_ZERO && b.dst == GL_ONE_MINUS_SRC_ALPHA) return BlendKind::EraseBySource;
    if (b.src == GL_DST_COLOR && (b.dst == GL_ONE_MINUS_SRC_ALPHA || b.dst == GL_ZERO)) return BlendKind::Multiply;
    return BlendKind::Over;
}

// Straight RGBA rows from a premultiplied ARGB32 surface.
void surfaceToImage(cairo_surface_t* s, Image& out) {
    // Cairo may hold back drawing, so the surface must be flushed before its memory is read
    // directly.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The rows written below are straight alpha, so an image marked as premultiplied is set up
    // again even when its size fits.
    if (out.getWidth() != w || out.getHeight() != h || out.hasPremultipliedAlpha()) out.initWithSize(w, h);
    uint8_t* dst = out.getData();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x, dst += 4) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a != 0 && a != 255) {
                // Undoes the premultiplication with rounding: alpha 128 and red 64 give (64 * 255
                // + 64) / 128 = 128. A colour larger than its alpha is capped at 255. Alpha 0 is
                // left out because it would divide by zero, and 255 because nothing would change.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            dst[0] = static_cast<uint8_t>(r);
            dst[1] = static_cast<uint8_t>(g);
            dst[2] = static_cast<uint8_t>(b);
            dst[3] = static_cast<uint8_t>(a);
        }
    }
}

// Made on first use and kept from then on. Frames and text pictures share these options, so text
// drawn into a picture has the same shapes as text drawn directly; without hinting, glyph widths
// don't jump as the scale changes.
cairo_font_options_t* textOptions() {
    static cairo_font_options_t* o = [] {
        cairo_font_options_t* f = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(f, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(f, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(f, CAIRO_ANTIALIAS_GRAY);
        return f;
    }();
    return o;
}

}  // namespace

RenderContext::RenderContext(cairo_surface_t* surface, const Rect& worldView, const Rect& viewport)
    : surface_(surface), view_(worldView) {
    // The surface must be an image surface; its size is the limit for the clip bounds and for
    // coversFrame().
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    viewport_ = (viewport.size.width > 0 && viewport.size.height > 0)
                    ? viewport
                    : Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    // An empty view counts as one unit wide or high, which keeps the divisions below finite.
    const float vw = view_.size.width > 0 ? view_.size.width : 1;
    const float vh = view_.size.height > 0 ? view_.size.height : 1;
    const float sx = viewport_.size.width / vw, sy = viewport_.size.height / vh;
    // World y points up and device y down. With a view of 100 x 50 at the origin and a viewport of
    // 200 x 100, both scales are 2 and the last entry is 100, so world (10, 10) lands on device
    // (20, 80).
    worldToDevice_ = AffineTransform{sx,
                                     0,
                                     0,
                                     -sy,
                                     viewport_.origin.x - view_.origin.x * sx,
                                     viewport_.origin.y + viewport_.size.height + view_.origin.y * sy};
    // The direct path writes the viewport's whole pixels (a letterbox edge
    // that splits a pixel is left to cairo).
    blitClip_ = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    if (blitClip_) {
        // The left and top edges round up and the right and bottom ones down, so a split pixel
        // stays out: 0.5 to 100.5 gives [1, 100). The thousandth absorbs float error, so an edge
        // at 2.0004 still counts as 2.
        blitX0_ = std::clamp(static_cast<int>(std::ceil(viewport_.origin.x - 1e-3f)), 0, width_);
        blitY0_ = std::clamp(static_cast<int>(std::ceil(viewport_.origin.y - 1e-3f)), 0, height_);
        blitX1_ = std::clamp(static_cast<int>(std::floor(viewport_.getMaxX() + 1e-3f)), 0, width_);
        blitY1_ = std::clamp(static_cast<int>(std::floor(viewport_.getMaxY() + 1e-3f)), 0, height_);
    }
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    // Remembered for paintKeptPicture(): when it holds, the direct bounds and cairo's viewport
    // clip describe the same pixels.
    viewportWhole_ = whole(viewport_.origin.x) && whole(viewport_.origin.y) && whole(viewport_.getMaxX()) &&
                     whole(viewport_.getMaxY());
    cr_ = cairo_create(surface);
    cairo_rectangle(cr_, viewport_.origin.x, viewport_.origin.y, viewport_.size.width, viewport_.size.height);
    cairo_clip(cr_);
    cairo_set_font_options(cr_, textOptions());
    // The bottom entry of the stack, which popBlendFunc() never removes, so blend_.back() is valid
    // for the whole life of the context.
    blend_.push_back(BlendFunc::ALPHA_PREMULTIPLIED);
    applyBlend();
}

// settle() comes first, so a frame on which nothing was drawn still gets its waiting fill. Clips
// left open are popped next, since a stencil clip's drawing sits in a group until then. The
// surface is not destroyed here; the flush leaves its pixels ready for whoever holds it.
RenderContext::~RenderContext() {
    settle();
    while (!clips_.empty()) popClip();
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
}

// ---------------------------------------------------------------- state

void RenderContext::pushBlendFunc(const BlendFunc& blend) {
    blend_.push_back(blend);
    applyBlend();
}

// A pop too many leaves the base blend in place. The operator is set again in either case.
void RenderContext::popBlendFunc() {
    if (blend_.size() > 1) blend_.pop_back();
    applyBlend();
}

// Brings cairo's operator and antialiasing in line with the top of the blend stack. It must run
// after each change of the stack and after any cairo_restore() that undoes a clip, because that
// brings back the operator of the time of the save.
void RenderContext::applyBlend() {
    cairo_antialias_t aa = CAIRO_ANTIALIAS_DEFAULT;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    switch (classify(blend_.back())) {
        case BlendKind::Over: op = CAIRO_OPERATOR_OVER; break;
        case BlendKind::Add: op = CAIRO_OPERATOR_ADD; break;
        // Whole pixels: a replaced edge is either replaced or kept.
        case BlendKind::Replace:
            op = CAIRO_OPERATOR_SOURCE;
            aa = CAIRO_ANTIALIAS_NONE;
            break;
        // DEST_OUT keeps the frame's pixel times one minus the source alpha and ignores the source
        // colour.
        case BlendKind::EraseBySource: op = CAIRO_OPERATOR_DEST_OUT; break;
        case BlendKind::Multiply: op = CAIRO_OPERATOR_MULTIPLY; break;
        case BlendKind::Nothing: op = CAIRO_OPERATOR_DEST; break;
    }
    cairo_set_operator(cr_, op);
    cairo_set_antialias(cr_, aa);
}

void RenderContext::setSourceColor(const Color4F& c) {
    cairo_set_source_rgba(cr_, std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                          std::clamp(c.a, 0.f, 1.f));
}

// Replaces the matrix instead of adding to it, so the transform of an earlier drawing does not
// carry over.
void RenderContext::setTransform(const AffineTransform& nodeToWorld) {
    cairo_matrix_t m = toCairo(nodeToWorld.then(worldToDevice_));
    cairo_set_matrix(cr_, &m);
}

// Opens a drawing in node units. After true, the caller owes one cairo_restore(); after false,
// nothing was saved and the caller must just leave. The waiting fill is settled only once the
// transform is known to be usable.
bool RenderContext::beginDrawing(const AffineTransform& nodeToWorld) {
    if (!invertible(nodeToWorld.then(worldToDevice_))) return false;
    settle();
    cairo_save(cr_);
    setTransform(nodeToWorld);
    return true;
}

// Needs at least one point, which callers check. Cairo converts points as they are added, so the
// node's matrix must be set before this runs.
void RenderContext::tracePoints(const Vec2* points, size_t count, bool closed) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr_);
}

// ---------------------------------------------------------------- shapes

void RenderContext::drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& q) {
    drawTexture(nodeToWorld, q, nullptr, 0);
}

void RenderContext::drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& q, const Vec2* clip,
                                size_t clipCount) {
    // A clip polygon with fewer than three points encloses no area, so nothing shows. A null clip
    // means no clipping at all.
    if (clip && clipCount < 3) return;
    if (!q.texture || !q.texture->getSurface() || q.opacity == 0) return;
    if (q.dest.size.width <= 0 || q.dest.size.height <= 0) return;
    const AffineTransform toDevice = nodeToWorld.then(worldToDevice_);
    if (!invertible(toDevice)) return;

    // The stored region in the texture (turned regions are stored w/h swapped).
    const float upW = q.texRect.size.width, upH = q.texRect.size.height;
    // A picture that is 30 wide and 50 high when upright, stored turned, takes up 50 x 30 pixels
    // in the texture.
    const float storedW = q.rotated ? upH : upW, storedH = q.rotated ? upW : upH;
    int sx = static_cast<int>(std::lround(q.texRect.origin.x));
    int sy = static_cast<int>(std::lround(q.texRect.origin.y));
    int sw = static_cast<int>(std::lround(storedW)), sh = static_cast<int>(std::lround(storedH));
    const int tw = q.texture->getPixelsWide(), th = q.texture->getPixelsHigh();
    // The origin is clamped before the size, so tw - sx and th - sy can't be negative. A region
    // wholly outside the texture shrinks to zero and is dropped.
    sx = std::clamp(sx, 0, tw);
    sy = std::clamp(sy, 0, th);
    sw = std::clamp(sw, 0, tw - sx);
    sh = std::clamp(sh, 0, th - sy);
    if (sw <= 0 || sh <= 0) return;
    // Comes after all the early returns, so a picture that draws nothing leaves the background
    // waiting, and before both drawing paths, since either one may write pixels.
    settle();

    // The direct path knows neither polygon clips nor tiling. When it returns false it has not
    // written any pixels, so the cairo path below draws the picture in full.
    if (!clip && !q.repeat && blitTexture(toDevice, q, sx, sy, sw, sh)) return;

    cairo_surface_t* src = nullptr;
    bool ownSrc = false;
    if (!(q.color == Color3B::WHITE)) {
        // The tinted surface already starts at the region's corner, so it is used from (0, 0) like
        // the other two sources. It is not destroyed at the end; only the sub-surface made below
        // is.
        src = q.texture->getTintedSurface(q.color, sx, sy, sw, sh);
    } else if (sx == 0 && sy == 0 && sw == tw && sh == th) {
        src = q.texture->getSurface();
    } else {
        // A view of the region that shares the texture's pixels. It carries a reference of its
        // own, which ownSrc has released after drawing.
        src = cairo_surface_create_for_rectangle(q.texture->getSurface(), sx, sy, sw, sh);
        ownSrc = true;
    }
    if (!src) return;

    const float dx = q.dest.origin.x, dy = q.dest.origin.y, dw = q.dest.size.width, dh = q.dest.size.height;
    AffineTransform toSource;
    if (q.repeat && !q.rotated) {
        // One source pixel per node unit, tiles from the top-left corner.
        AffineTransform t{1, 0, 0, -1, -dx, dy + dh};
        if (q.flipX) t = t.then(AffineTransform{-1, 0, 0, 1, static_cast<float>(sw), 0});
        if (q.flipY) t = t.then(AffineTransform{1, 0, 0, -1, 0, static_cast<float>(sh)});
        toSource = t;
    } else {
        toSource = nodeToSource(q, sw, sh);
    }

    cairo_save(cr_);
    cairo_matrix_t m = toCairo(toDevice);
    cairo_set_matrix(cr_, &m);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
    // A pattern's matrix leads from user space to the picture, the opposite direction to the
    // drawing matrix, hence toSource and not its inverse.
    cairo_matrix_t pm = toCairo(toSource);
    cairo_pattern_set_matrix(pat, &pm);
    // Upright pictures fill their rectangle with clamped edges, so pieces
    // laid side by side (nine-slice parts, split backgrounds) meet without
    // seams. Turned ones paint a pattern that ends at the picture's edges:
    // much cheaper in pixman than filling a turned rectangle, and the soft
    // edge stands in for antialiasing. The replace blend is unbounded in
    // cairo, so it always fills.
    const bool upright = (std::fabs(toDevice.b) < 1e-6f && std::fabs(toDevice.c) < 1e-6f) ||
                         (std::fabs(toDevice.a) < 1e-6f && std::fabs(toDevice.d) < 1e-6f);
    const bool fillRect = q.repeat || upright || cairo_get_operator(cr_) == CAIRO_OPERATOR_SOURCE;
    cairo_pattern_set_extend(pat, q.repeat ? CAIRO_EXTEND_REPEAT : fillRect ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pat, q.filter == TextureFilter::NEAREST ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // Cairo ties the pattern to the matrix in force at this call, so the node's matrix has to be
    // set already.
    cairo_set_source(cr_, pat);
    if (clip) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, clip[0].x, clip[0].y);
        for (size_t i = 1; i < clipCount; ++i) cairo_line_to(cr_, clip[i].x, clip[i].y);
        cairo_close_path(cr_);
        // Narrows the clip for this picture only; the cairo_restore() at the end takes it back.
        cairo_clip(cr_);
    }
    if (fillRect) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, dx, dy, dw, dh);
        if (q.opacity == 255) {
            cairo_fill(cr_);
        } else {
            // cairo_fill() has no opacity, so the rectangle becomes a clip and the faded paint
            // fills it.
            cairo_clip(cr_);
            cairo_paint_with_alpha(cr_, q.opacity / 255.0);
        }
    } else if (q.opacity == 255) {
        // Paints the whole clip area, but with CAIRO_EXTEND_NONE the pattern is transparent beyond
        // the picture, so no outline is needed.
        cairo_paint(cr_);
    } else {
        cairo_paint_with_alpha(cr_, q.opacity / 255.0);
    }
    // The context keeps its own reference to the pattern until the restore, so this one can be
    // dropped here.
    cairo_pattern_destroy(pat);
    cairo_restore(cr_);
    if (ownSrc) cairo_surface_destroy(src);
}

// Node space -> unit square (s right, t up), flips, then into the stored
// region's pixels (top-left origin, y down).
AffineTransform RenderContext::nodeToSource(const TextureQuad& q, int sw, int sh) {
    const float dx = q.dest.origin.x, dy = q.dest.origin.y, dw = q.dest.size.width, dh = q.dest.size.height;
    // Divides by the size of dest, which must not be zero; drawTexture() has ruled that out.
    AffineTransform n{1 / dw, 0, 0, 1 / dh, -dx / dw, -dy / dh};
    if (q.flipX) n = n.then(AffineTransform{-1, 0, 0, 1, 1, 0});
    if (q.flipY) n = n.then(AffineTransform{1, 0, 0, -1, 0, 1});
    // W and H are the upright size, so a turned region swaps its stored sides back.
    const float W = static_cast<float>(q.rotated ? sh : sw), H = static_cast<float>(q.rotated ? sw : sh);
    // For a region stored as 50 x 30 and turned, W = 30 and H = 50, and (s, t) goes to (50 t, 30
    // s): the upright top-left corner (0, 1) is found at the stored top-right (50, 0). Unturned,
    // the same corner goes to (0, 0).
    AffineTransform r = q.rotated ? AffineTransform{0, W, H, 0, 0, 0} : AffineTransform{W, 0, 0, -H, 0, H};
    return n.then(r);
}

// Returns true when the picture has been dealt with and false when cairo should draw it. Each
// refusal comes before the first write to the frame.
bool RenderContext::blitTexture(const AffineTransform& toDevice, const TextureQuad& q, int sx, int sy, int sw, int sh) {
    // Straight into the frame: normal and additive drawing of bilinear
    // pictures that are turned, or small and scaled (where cairo's set-up
    // costs more than the pixels). Pictures at their own size on whole
    // pixels and large upright ones go to cairo, which is faster at those.
    if (stencilClips_ > 0 || !blitClip_ || q.filter != TextureFilter::LINEAR) return false;
    // Only these two kinds have a counterpart in blit::Op.
    const BlendKind kind = classify(blend_.back());
    if (kind != BlendKind::Over && kind != BlendKind::Add) return false;
    const double a = toDevice.a, b = toDevice.b, c = toDevice.c, d = toDevice.d;
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;
    // Source -> node -> device, inverted in double: device -> source.
    const AffineTransform ns = nodeToSource(q, sw, sh);
    // The inverse of a 2 x 2 matrix. For a = 2, d = -2 and an offset of (0, 100), det is -4, ia =
    // 0.5, id = -0.5 and ity = 50, so device (20, 80) goes back to node (10, 10).
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double itx = -(ia * toDevice.tx + ic * toDevice.ty), ity = -(ib * toDevice.tx + id * toDevice.ty);
    blit::Params p;
    // Chains device to node with node to source by hand. AffineTransform works in floats, and at
    // large offsets its rounding would move the sample points by a visible part of a pixel.
    p.m[0] = ia * ns.a + ib * ns.c;
    p.m[1] = ia * ns.b + ib * ns.d;
    p.m[2] = ic * ns.a + id * ns.c;
    p.m[3] = ic * ns.b + id * ns.d;
    p.m[4] = itx * ns.a + ity * ns.c + ns.tx;
    p.m[5] = itx * ns.b + ity * ns.d + ns.ty;
    const bool upright = std::fabs(b) < 1e-6 && std::fabs(c) < 1e-6;
    // Turned a quarter: cairo fills it as an upright rectangle.
    if (!upright && std::fabs(a) < 1e-6 && std::fabs(d) < 1e-6) return false;
    p.pad = upright;
    if (upright) {
        // Upright sampling expects exact zeros here; what the tolerance above let through is
        // dropped.
        p.m[1] = p.m[2] = 0;
        const Rect box = toDevice.applyRect(q.dest);
        p.box[0] = box.getMinX();
        p.box[1] = box.getMinY();
        p.box[2] = box.getMaxX();
        p.box[3] = box.getMaxY();
        auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-4; };
        // Unit scale in both directions. m[3] is +1 and not -1 because device and source both
        // count rows downward. A tinted picture at its own size still goes on, as the painter can
        // tint while it samples.
        const bool unit = std::fabs(p.m[0] - 1) < 1e-6 && std::fabs(p.m[3] - 1) < 1e-6 && std::fabs(p.m[1]) < 1e-9 &&
                          std::fabs(p.m[2]) < 1e-9;
        if (unit && whole(p.m[4]) && whole(p.m[5]) && whole(p.box[0]) && whole(p.box[1]) && whole(p.box[2]) &&
            whole(p.box[3]) && q.color == Color3B::WHITE)
            return false;
        // Cairo's scaled upright path is quicker per pixel, this one per picture.
        if (box.size.width * box.size.height > kBlitUprightArea) return false;
    }
    p.opacity = q.opacity;
    p.tintR = q.color.r;
    p.tintG = q.color.g;
    p.tintB = q.color.b;
    p.op = kind == BlendKind::Add ? blit::Op::Add : blit::Op::Over;

    blit::Source src;
    src.width = sw;
    src.height = sh;
    // A picture whose colour stays comes from a tinted copy (as cairo draws
    // it), so the painter has no colour to apply. A turned picture samples
    // past its edges: from a copy framed with transparent pixels it takes
    // the quick way there too.
    const bool white = q.color == Color3B::WHITE;
    // A colour that keeps changing must not be baked into a copy, as each shade would need a new
    // one. The copy then stays white and the painter applies the tint.
    const Color3B copyTint = q.steadyColor ? q.color : Color3B::WHITE;
    const bool framed = !upright && sw * sh <= kFramedPixels;
    // The outcome is one of three: a framed copy for a small turned picture, a tinted copy for a
    // steady colour, or null, which means the texture is read in place.
    cairo_surface_t* copy = framed                    ? q.texture->getFramedSurface(copyTint, sx, sy, sw, sh)
                            : !white && q.steadyColor ? q.texture->getTintedSurface(q.color, sx, sy, sw, sh)
                                                      : nullptr;
    if (copy) {
        const int margin = framed ? 1 : 0, cstride = cairo_image_surface_get_stride(copy) / 4;
        // Steps over the frame's first row and first column, so the pointer stands on the
        // picture's own corner: with a stride of 34 and a margin of 1 that is pixel 35. The
        // painter may then read one pixel outward on every side.
        src.pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(copy)) + margin * cstride + margin;
        src.stride = cstride;
        src.margin = margin;
        // The copy holds the colour already; applying it a second time would darken the picture.
        // With a changing colour the tint stays in the parameters.
        if (q.steadyColor) p.tintR = p.tintG = p.tintB = 255;
    } else {
        // Read in place, the region may border on other pictures in the same texture. The margin
        // therefore stays 0, which keeps the painter from sampling them.
        cairo_surface_t* tex = q.texture->getSurface();
        cairo_surface_flush(tex);
        const int tstride = cairo_image_surface_get_stride(tex) / 4;
        src.pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(tex)) +
                     static_cast<std::ptrdiff_t>(sy) * tstride + sx;
        src.stride = tstride;
    }
    // Cairo's pending drawing must be in memory before the painter blends on top of it.
    cairo_surface_flush(surface_);
    blit::Target t;
    t.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    t.stride = cairo_image_surface_get_stride(surface_) / 4;
    t.x0 = blitX0_;
    t.y0 = blitY0_;
    t.x1 = blitX1_;
    t.y1 = blitY1_;
    int touched[4];
    blit::draw(t, src, p, touched);
    // Tells cairo which pixels changed behind its back, so that it doesn't go on with an older
    // idea of them. An empty box needs no call.
    if (touched[2] > touched[0])
        cairo_surface_mark_dirty_rectangle(surface_, touched[0], touched[1], touched[2] - touched[0],
                                           touched[3] - touched[1]);
    return true;
}

void RenderContext::fillRect(const AffineTransform& nodeToWorld, const Rect& r, const Color4F& color) {
    const Vec2 pts[4] = {
        {r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
    // Only the colour is remembered in this case. The pixels are written later, or not at all if
    // something opaque hides them first.
    if (takeAsBackground(nodeToWorld.then(worldToDevice_), r, color)) return;
    drawPolygon(nodeToWorld, pts, 4, color);
}

// Swaps the waiting fill for this one if this one would hide it completely: opaque, plainly
// blended, unclipped and covering the whole frame. Several such fills in a row thus cost a single
// paint. An alpha of NaN is refused because the comparison is negated.
bool RenderContext::takeAsBackground(const AffineTransform& t, const Rect& r, const Color4F& color) {
    if (!backgroundPending_ || !(color.a >= 1) || !unclipped()) return false;
    const BlendFunc& blend = blend_.back();
    if (!(blend == BlendFunc::ALPHA_PREMULTIPLIED || blend == BlendFunc::ALPHA_NON_PREMULTIPLIED)) return false;
    // A quarter turn is accepted as well, since a rectangle stays one and applyRect() then gives
    // its exact box.
    const bool upright =
        (std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f) || (std::fabs(t.a) < 1e-6f && std::fabs(t.d) < 1e-6f);
    if (!upright || !invertible(t)) return false;
    const Rect box = t.applyRect(r);
    if (!coversFrame(box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY())) return false;
    background_ = Color4F(color.r, color.g, color.b, 1);
    return true;
}

bool RenderContext::coversFrame(float x0, float y0, float x1, float y1) const {
    // Within a thousandth of a pixel, as the direct path's bounds take it.
    constexpr float kSlack = 1e-3f;
    // On a frame 800 pixels wide, a right edge at 799.9995 still counts as reaching the end.
    return x0 <= kSlack && y0 <= kSlack && x1 >= static_cast<float>(width_) - kSlack &&
           y1 >= static_cast<float>(height_) - kSlack;
}

// True when neither a pushed clip nor a letterboxed viewport keeps drawing away from part of the
// frame. Without this test, a fill could be taken for the whole frame while only a part of it
// would show.
bool RenderContext::unclipped() const {
    return clips_.empty() &&
           coversFrame(viewport_.origin.x, viewport_.origin.y, viewport_.getMaxX(), viewport_.getMaxY());
}

void RenderContext::paintBackground() {
    // Cleared before painting, so the fill can be painted only once for each time it was set
    // waiting.
    backgroundPending_ = false;
    ++gBackgroundsPainted;
    cairo_save(cr_);
    // The fill belongs to the whole frame, letterbox bars included, so the viewport's clip has to
    // go. A rectangle clip may be active too, because pushClipRect() does not settle. The
    // cairo_restore() below brings the clips back.
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    // SOURCE overwrites what the frame held before, whatever blend is current.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setSourceColor(background_);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void RenderContext::drawPolygon(const AffineTransform& nodeToWorld, const Vec2* points, size_t count,
                                const Color4F& fill, float borderWidth, const Color4F& border) {
    if (!points || count < 3) return;
    if (!beginDrawing(nodeToWorld)) return;
    tracePoints(points, count, true);
    setSourceColor(fill);
    if (borderWidth > 0) {
        // Keeps the path for the border. The stroke is centred on the outline, so half of its
        // width lies over the fill, and it is measured in node units because the node's matrix is
        // still set.
        cairo_fill_preserve(cr_);
        cairo_set_line_width(cr_, borderWidth);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        setSourceColor(border);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
}

void RenderContext::strokePolyline(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, bool closed,
                                   float width, const Color4F& color) {
    if (!points || count < 2 || width <= 0) return;
    if (!beginDrawing(nodeToWorld)) return;
    tracePoints(points, count, closed);
    cairo_set_line_width(cr_, width);
    setSourceColor(color);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void RenderContext::fillCircle(const AffineTransform& nodeToWorld, const Vec2& center, float radius,
                               const Color4F& color) {
    if (radius <= 0) return;
    if (!beginDrawing(nodeToWorld)) return;
    // Without a new path, cairo would join any current point to the start of the arc with a line.
    cairo_new_path(cr_);
    // Traced in node units, so a node stretched in one direction shows an ellipse.
    cairo_arc(cr_, center.x, center.y, radius, 0, 2 * M_PI);
    cairo_close_path(cr_);
    setSourceColor(color);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void RenderContext::drawSoftDot(const AffineTransform& nodeToWorld, float radius, const Color4F& color) {
    if (radius <= 0 || color.a <= 0) return;
    const AffineTransform t = nodeToWorld.then(worldToDevice_);
    // The root of the area factor, an average scale that doesn't change with rotation. At radius 5
    // and scale 2 the dot is 20 pixels across.
    const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    if (!std::isfinite(scale) || scale <= 0) return;
    // One picture per whole-pixel diameter on the frame.
    const int diameter = std::clamp(static_cast<int>(std::ceil(2 * radius * scale)), 1, 256);
    // Shared by all contexts and filled as sizes come up. The diameter is clamped to 1 to 256, so
    // 257 entries cover every index.
    static std::vector<RefPtr<Texture2D>> dots(257);
    RefPtr<Texture2D>& dot = dots[static_cast<size_t>(diameter)];
    if (!dot) {
        dot = Texture2D::create(diameter, diameter);
        if (!dot) return;
        cairo_t* cr = cairo_create(dot->getSurface());
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        // Three discs add a third each: alpha is about 1/3 from the rim to 0.7 of the radius, 2/3
        // from there to 0.4, and 1 inside that. The dot is white so that any colour can be had by
        // tinting.
        cairo_set_source_rgba(cr, 1, 1, 1, 1.0 / 3);
        const double c = diameter / 2.0;
        for (double f : {1.0, 0.7, 0.4}) {
            cairo_new_path(cr);
            cairo_arc(cr, c, c, c * f, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // The pixels were drawn straight onto the texture's surface, so the texture has to be
        // told.
        dot->markDirty();
    }
    TextureQuad q;
    q.texture = dot.get();
    q.texRect = Rect(0, 0, static_cast<float>(diameter), static_cast<float>(diameter));
    // The destination uses the real radius, so rounding the diameter up, or stopping it at 256,
    // changes only the sharpness and not the size.
    q.dest = Rect(-radius, -radius, 2 * radius, 2 * radius);
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    q.color = Color3B(channel(color.r), channel(color.g), channel(color.b));
    q.opacity = channel(color.a);
    drawTexture(nodeToWorld, q);
}

void RenderContext::drawSegment(const AffineTransform& nodeToWorld, const Vec2& from, const Vec2& to, float radius,
                                const Color4F& color) {
    if (radius <= 0) return;
    if (!beginDrawing(nodeToWorld)) return;
    const Vec2 ends[2] = {from, to};
    tracePoints(ends, 2, false);
    cairo_set_line_width(cr_, radius * 2);
    // The ends reach radius beyond both points. When the two points are equal, cairo draws a round
    // dot with this cap.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    setSourceColor(color);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

namespace {

// Text laid out by `layout` on `cr` (whose matrix is node to device).
void traceText(cairo_t* cr, const TextLayout& layout, const Vec2& origin, const Color4F& color, float outlineWidth,
               const Color4F& outline) {
    auto source = [cr](const Color4F& c) {
        cairo_set_source_rgba(cr, std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                              std::clamp(c.a, 0.f, 1.f));
    };
    cairo_save(cr);
    // Text space: y down from the top of the laid-out box.
    cairo_translate(cr, origin.x, origin.y + layout.getSize().height);
    // The node's y points up. Turning it over makes lines run downward and keeps the glyphs from
    // standing on their heads.
    cairo_scale(cr, 1, -1);
    cairo_set_font_face(cr, layout.getFace()->cairoFace());
    cairo_set_font_size(cr, layout.getFontSize());
    const float lh = layout.getLineHeight();
    // Centre the font's own box in each line.
    const float baseline0 = (lh - (layout.getAscent() + layout.getDescent())) / 2 + layout.getAscent();
    // With a line height of 30, an ascent of 18 and a descent of 6, the first baseline is (30 -
    // 24) / 2 + 18 = 21 below the top of the box.
    float y = baseline0;
    for (const auto& line : layout.getLines()) {
        if (!line.text.empty()) {
            cairo_new_path(cr);
            cairo_move_to(cr, line.x, y);
            if (outlineWidth > 0) {
                cairo_text_path(cr, line.text.c_str());
                source(outline);
                // A stroke lies half inside the glyph, where the fill covers it afterwards. Twice
                // the width therefore leaves outlineWidth showing outside.
                cairo_set_line_width(cr, outlineWidth * 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                // The outline goes first and the path is kept, so the fill lies on top and the
                // letters keep their full weight.
                cairo_stroke_preserve(cr);
                source(color);
                cairo_fill(cr);
            } else {
                source(color);
                cairo_show_text(cr, line.text.c_str());
            }
        }
        // Empty lines move the baseline too, so blank lines in a text keep their height.
        y += lh;
    }
    cairo_restore(cr);
}

}  // namespace

void RenderContext::drawText(const AffineTransform& nodeToWorld, const TextLayout& layout, const Vec2& origin,
                             const Color4F& color, float outlineWidth, const Color4F& outline) {
    if (layout.getLines().empty() || !layout.getFace()) return;
    if (!beginDrawing(nodeToWorld)) return;
    traceText(cr_, layout, origin, color, outlineWidth, outline);
    cairo_restore(cr_);
}

// Draws all passes into one surface just large enough for them and cut to the frame. The caller
// gets the surface and must destroy it; outX and outY, the place of its top-left pixel in the
// frame, are set only when a surface is returned.
cairo_surface_t* RenderContext::makeTextPicture(const AffineTransform& nodeToWorld, const TextLayout& layout,
                                                const TextPass* passes, size_t count, int* outX, int* outY,
                                                bool* clipped) {
    if (layout.getLines().empty() || !layout.getFace() || count == 0) return nullptr;
    const AffineTransform toDevice = nodeToWorld.then(worldToDevice_);
    if (!invertible(toDevice)) return nullptr;
    // The laid-out box of every pass, with room for outlines and for glyphs
    // that reach past their line.
    const Size box = layout.getSize();
    // Half the font size, but at least 4 units: a font of 20 gets 10 on each side, and each pass
    // adds its outline width to that.
    const float margin = std::max(4.0f, layout.getFontSize() * 0.5f);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < count; ++i) {
        const float m = margin + std::max(0.0f, passes[i].outlineWidth);
        // The box of a turned text is the upright rectangle around it, so the picture can be
        // larger than the text but doesn't cut it.
        const Rect r = toDevice.applyRect(
            Rect(passes[i].origin.x - m, passes[i].origin.y - m, box.width + 2 * m, box.height + 2 * m));
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
    }
    // Written as negations so that a box with NaN in it is turned away too.
    if (!(minX < maxX) || !(minY < maxY)) return nullptr;
    const double fx0 = std::floor(minX), fy0 = std::floor(minY), fx1 = std::ceil(maxX), fy1 = std::ceil(maxY);
    // Clamped while still a double, because converting a value beyond the range of int is
    // undefined.
    const int x0 = static_cast<int>(std::clamp(fx0, 0.0, static_cast<double>(width_)));
    const int y0 = static_cast<int>(std::clamp(fy0, 0.0, static_cast<double>(height_)));
    const int x1 = static_cast<int>(std::clamp(fx1, 0.0, static_cast<double>(width_)));
    const int y1 = static_cast<int>(std::clamp(fy1, 0.0, static_cast<double>(height_)));
    *clipped = x0 != fx0 || y0 != fy0 || x1 != fx1 || y1 != fy1;
    if (x1 <= x0 || y1 <= y0) return nullptr;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    // Cairo reports failure through a surface in an error state and not through null. That surface
    // has to be released like any other.
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    cairo_t* cr = cairo_create(picture);
    cairo_set_font_options(cr, textOptions());
    // Shifts by whole pixels only, so glyphs keep their position within a pixel: with x0 = 40, a
    // device x of 52.5 becomes 12.5.
    cairo_matrix_t m =
        toCairo(toDevice.then(AffineTransform{1, 0, 0, 1, static_cast<float>(-x0), static_cast<float>(-y0)}));
    cairo_set_matrix(cr, &m);
    // Later passes are painted over earlier ones, so a shadow has to come before its text.
    for (size_t i = 0; i < count; ++i)
        traceText(cr, layout, passes[i].origin, passes[i].color, passes[i].outlineWidth, passes[i].outline);
    cairo_destroy(cr);
    cairo_surface_flush(picture);
    *outX = x0;
    *outY = y0;
    return picture;
}

void RenderContext::drawPlaceholder(const AffineTransform& nodeToWorld, const Size& size, const std::string& caption,
                                    uint8_t opacity) {
    if (size.width <= 0 || size.height <= 0 || opacity == 0) return;
    const float a = opacity / 255.f;
    // The fill and lines each open and close their own drawing, so no state has to be kept between
    // them. All colours are scaled by the same opacity.
    fillRect(nodeToWorld, Rect(0, 0, size.width, size.height), Color4F(0.55f, 0.55f, 0.6f, 0.75f * a));
    const Vec2 box[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    strokePolyline(nodeToWorld, box, 4, true, 2, Color4F(0.9f, 0.2f, 0.6f, a));
    const Vec2 d1[2] = {{0, 0}, {size.width, size.height}};
    const Vec2 d2[2] = {{0, size.height}, {size.width, 0}};
    strokePolyline(nodeToWorld, d1, 2, false, 1, Color4F(0.9f, 0.2f, 0.6f, 0.5f * a));
    strokePolyline(nodeToWorld, d2, 2, false, 1, Color4F(0.9f, 0.2f, 0.6f, 0.5f * a));
    if (caption.empty()) return;
    // The file name without folders, small enough to fit the width.
    std::string name = caption;
    size_t slash = name.find_last_of('/');
    // "a/b.png" becomes "b.png". A name that ends in a slash is kept whole, as cutting it would
    // leave nothing.
    if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
    // A fifth of the height within 6 and 18: a height of 60 gives 12, while 200 stops at 18.
    float fontSize = std::clamp(size.height / 5, 6.f, 18.f);
    TextLayout layout;
    layout.layout(name, "", fontSize, size.width, TextHAlignment::CENTER, true);
    if (layout.getSize().height > size.height) return;
    // A caption wider than the box is centred by starting left of it: a width of 100 and a layout
    // of 120 give x = -10. Otherwise x is 0 and the layout does the centring.
    drawText(nodeToWorld, layout,
             Vec2((size.width - std::max(size.width, layout.getSize().width)) / 2,
                  (size.height - layout.getSize().height) / 2),
             Color4F(1, 1, 1, a));
}

// ---------------------------------------------------------------- kept pictures

uint64_t RenderContext::nextPictureSerial() {
    // Counts up before returning, so the first serial is 1 and 0 is never handed out.
    static uint64_t serial = 0;
    return ++serial;
}

// The kept picture owns its surface, so it must not be destroyed anywhere else.
KeptPicture::~KeptPicture() {
    if (surface) cairo_surface_destroy(surface);
}

// Lets draw paint into a clear frame with this context's view and viewport, then cuts out the box
// that holds pixels. Null means that nothing was drawn or that memory ran out. draw must not come
// back here while it runs, because the scratch frame is shared by all calls.
std::unique_ptr<KeptPicture> RenderContext::makePicture(const std::function<void(RenderContext&)>& draw) {
    // One clear frame reused for every picture of this size; only the box
    // the last picture was cut from needs clearing again.
    static cairo_surface_t* scratch = nullptr;
    static int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    if (!scratch || cairo_image_surface_get_width(scratch) != width_ ||
        cairo_image_surface_get_height(scratch) != height_) {
        if (scratch) cairo_surface_destroy(scratch);
        scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
        // A new surface starts out clear, so there is no box to clean.
        dirtyX0 = dirtyY0 = dirtyX1 = dirtyY1 = 0;
        if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(scratch);
            scratch = nullptr;
            return nullptr;
        }
    }
    cairo_surface_flush(scratch);
    unsigned char* data = cairo_image_surface_get_data(scratch);
    const int stride = cairo_image_surface_get_stride(scratch);
    // The box was the bounds of all pixels that were not zero, so clearing it makes the whole
    // frame clear again.
    for (int y = dirtyY0; y < dirtyY1; ++y)
        std::fill_n(data + static_cast<size_t>(y) * stride + static_cast<size_t>(dirtyX0) * 4,
                    static_cast<size_t>(dirtyX1 - dirtyX0) * 4, 0);
    cairo_surface_mark_dirty(scratch);
    {
        // The inner scope matters: the context's destructor folds open clip groups into the frame,
        // and the scan below must see the finished pixels.
        RenderContext sub(scratch, view_, viewport_);
        draw(sub);
    }
    cairo_surface_flush(scratch);
    // The box of what was drawn: empty rows are told by one pass that ORs
    // the row together.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint32_t any = 0;
        for (int x = 0; x < width_; ++x) any |= row[x];
        if (!any) continue;
        // The row has at least one pixel that is not zero, so both searches stop inside it.
        int first = 0, last = width_ - 1;
        while (!row[first]) ++first;
        while (!row[last]) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < x0 || y1 < y0) {
        dirtyX0 = dirtyY0 = dirtyX1 = dirtyY1 = 0;
        return nullptr;
    }
    // Stored with exclusive ends, and before the picture is created: if that fails, the next call
    // still knows what to clean.
    dirtyX0 = x0;
    dirtyY0 = y0;
    dirtyX1 = x1 + 1;
    dirtyY1 = y1 + 1;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    unsigned char* out = cairo_image_surface_get_data(picture);
    const int outStride = cairo_image_surface_get_stride(picture);
    // Copied row by row, since the two surfaces have different strides.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(y0 + y) * stride + static_cast<size_t>(x0) * 4,
                    static_cast<size_t>(w) * 4, out + static_cast<size_t>(y) * outStride);
    cairo_surface_mark_dirty(picture);
    auto kept = std::make_unique<KeptPicture>();
    kept->surface = picture;
    kept->x = x0;
    kept->y = y0;
    // The spans describe exactly the pixels in the surface, so the surface must stay unchanged for
    // as long as the picture is kept.
    kept->spans.build(reinterpret_cast<const uint32_t*>(out), outStride / 4, w, h);
    return kept;
}

uint64_t RenderContext::picturesPainted() { return gPicturesPainted; }
uint64_t RenderContext::backgroundsPainted() { return gBackgroundsPainted; }

// Lays the picture down at the place in the frame where it was made, always with OVER whatever
// blend is current. It goes through its spans where possible and through cairo otherwise.
void RenderContext::paintKeptPicture(const KeptPicture& p) {
    ++gPicturesPainted;
    const int w = p.spans.width(), h = p.spans.height();
    // An opaque picture over the whole frame hides the waiting fill.
    if (backgroundPending_ && p.spans.opaque() && unclipped() && p.x <= 0 && p.y <= 0 && p.x + w >= width_ &&
        p.y + h >= height_)
        backgroundPending_ = false;
    settle();
    // The picture was cut to the viewport when it was made: only the clips
    // pushed since cut it again. Those are whole pixels, and so are the
    // direct path's bounds unless a viewport's edge splits a pixel.
    const bool inside = p.x >= blitX0_ && p.y >= blitY0_ && p.x + w <= blitX1_ && p.y + h <= blitY1_;
    // Cairo takes over in three cases: a stencil clip has sent drawing to a group, the surface is
    // not ARGB32, or a rectangle clip is active, the viewport splits pixels and the picture
    // reaches beyond the direct bounds.
    if (stencilClips_ > 0 || !blitClip_ || !(clips_.empty() || viewportWhole_ || inside)) {
        paintPicture(p.surface, p.x, p.y);
        return;
    }
    cairo_surface_flush(surface_);
    blit::Target t;
    t.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    t.stride = cairo_image_surface_get_stride(surface_) / 4;
    // Without clips the bounds open up to the whole frame. For a viewport starting at 10.5,
    // blitX0_ is 11, yet the picture may hold a half-covered column 10, which would be lost.
    t.x0 = clips_.empty() ? 0 : blitX0_;
    t.y0 = clips_.empty() ? 0 : blitY0_;
    t.x1 = clips_.empty() ? width_ : blitX1_;
    t.y1 = clips_.empty() ? height_ : blitY1_;
    int touched[4];
    p.spans.paintOver(t, reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(p.surface)),
                      cairo_image_surface_get_stride(p.surface) / 4, p.x, p.y, touched);
    if (touched[2] > touched[0])
        cairo_surface_mark_dirty_rectangle(surface_, touched[0], touched[1], touched[2] - touched[0],
                                           touched[3] - touched[1]);
}

void RenderContext::paintPicture(cairo_surface_t* picture, int x, int y) {
    settle();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // The picture was blended when it was made, so it is laid on plainly. The restore brings back
    // the current operator.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr_, picture, x, y);
    cairo_rectangle(cr_, x, y, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture));
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// ---------------------------------------------------------------- clipping

void RenderContext::pushClip(const DrawCall& drawStencil, float alphaThreshold, bool inverted) {
    // Must come before the group is opened, or a waiting fill would be painted into the group and
    // cut by the mask.
    settle();
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (drawStencil) {
        // The same view and viewport make the stencil's pixels line up with the frame's. Without a
        // stencil drawing the mask stays clear, so nothing shows, or everything if inverted.
        RenderContext sub(mask, view_, viewport_);
        drawStencil(sub);
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // A threshold of 0.5 gives floor(127.5) = 127, so alpha 128 and up passes. At 0 or below, and
    // at 1 or above, any pixel with some alpha passes.
    const unsigned limit = alphaThreshold >= 1   ? 0u
                           : alphaThreshold <= 0 ? 0u
                                                 : static_cast<unsigned>(std::floor(alphaThreshold * 255.f));
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const bool in = (row[x] >> 24) > limit;
            // The mask is all or nothing, so popClip() keeps or drops whole pixels and adds no
            // soft edge.
            row[x] = (in != inverted) ? 0xff000000u : 0u;
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // From here cairo draws into a group off the frame, which popClip() lays down through the
    // mask. While stencilClips_ is above zero the direct paths stay off, since they write to
    // surface_ and would bypass the group.
    cairo_push_group(cr_);
    // The entry takes over the mask and remembers the direct bounds, and popClip() deals with
    // both.
    clips_.push_back(Clip{mask, blitX0_, blitY0_, blitX1_, blitY1_});
    ++stencilClips_;
    applyBlend();
}

void RenderContext::pushClipRect(const AffineTransform& nodeToWorld, const Rect& rect) {
    const AffineTransform t = nodeToWorld.then(worldToDevice_);
    const bool upright =
        (std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f) || (std::fabs(t.a) < 1e-6f && std::fabs(t.d) < 1e-6f);
    if (!upright || !invertible(t)) {
        // A turned rectangle can't be described by whole-pixel bounds, so it becomes a stencil.
        // The threshold of 1 lets every pixel with some coverage through.
        pushClip([&](RenderContext& sub) { sub.fillRect(nodeToWorld, rect, Color4F(1, 1, 1, 1)); }, 1.0f, false);
        return;
    }
    // The stencil would take every pixel the rectangle covers at all; a
    // sliver thinner than its rounding would not count.
    // An empty rectangle shows nothing wherever it is.
    const Rect box = rect.size.width > 0 && rect.size.height > 0 ? t.applyRect(rect) : Rect(-2, -2, 0, 0);
    constexpr double kSliver = 1.0 / 256;
    // Keeps far-off coordinates within one pixel of the frame, so that they convert to int without
    // overflow.
    auto pixel = [](double v, double limit) { return std::clamp(v, -1.0, limit + 1); };
    // A box from 10.3 to 20.6 becomes [10, 21). An edge at 10.999 covers less than 1/256 of column
    // 10 and starts at 11.
    const double x0 = std::floor(pixel(box.getMinX() + kSliver, width_));
    const double y0 = std::floor(pixel(box.getMinY() + kSliver, height_));
    const double x1 = std::max(x0, std::ceil(pixel(box.getMaxX() - kSliver, width_)));
    const double y1 = std::max(y0, std::ceil(pixel(box.getMaxY() - kSliver, height_)));
    // The null mask marks a rectangle clip for popClip(). Nothing is drawn here, so a waiting
    // background may go on waiting.
    clips_.push_back(Clip{nullptr, blitX0_, blitY0_, blitX1_, blitY1_});
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr_);
    // The bounds can only shrink, so nested clips intersect. The outer max keeps the end from
    // falling below the start when the clips don't overlap.
    blitX0_ = std::max(blitX0_, static_cast<int>(x0));
    blitY0_ = std::max(blitY0_, static_cast<int>(y0));
    blitX1_ = std::max(blitX0_, std::min(blitX1_, static_cast<int>(x1)));
    blitY1_ = std::max(blitY0_, std::min(blitY1_, static_cast<int>(y1)));
    applyBlend();
}

void RenderContext::popClip() {
    if (clips_.empty()) return;
    Clip c = clips_.back();
    clips_.pop_back();
    // Puts back the bounds as they were at the push, for both kinds of clip.
    blitX0_ = c.blitX0;
    blitY0_ = c.blitY0;
    blitX1_ = c.blitX1;
    blitY1_ = c.blitY1;
    if (!c.mask) {
        cairo_restore(cr_);
        // The restore brought back the operator saved at the push, and the blend stack may have
        // changed since.
        applyBlend();
        return;
    }
    --stencilClips_;
    // Undoes pushClip() in reverse: the group closes and becomes the source, is laid down through
    // the mask, and then the save is undone.
    cairo_pop_group_to_source(cr_);
    cairo_identity_matrix(cr_);
    // The blends took effect inside the group, so the result goes onto the frame with plain OVER.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_mask_surface(cr_, c.mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(c.mask);
    applyBlend();
}

// ---------------------------------------------------------------- targets

void RenderContext::drawToImage(Image& target, const Rect& worldView, const DrawCall& draw, bool keepPictures) {
    // Draws on a fresh, transparent surface and then replaces all of the image's pixels, so its
    // earlier contents don't show through. If the surface can't be made, the image stays as it
    // was.
    if (target.isEmpty()) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.getWidth(), target.getHeight());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        STAGE_LOG_ERROR(kTag, "cannot make a %d x %d frame", target.getWidth(), target.getHeight());
        cairo_surface_destroy(s);
        return;
    }
    if (draw) {
        // The context must be gone before the conversion below, since its destructor finishes the
        // frame.
        RenderContext ctx(s, worldView);
        if (keepPictures) ctx.keepPictures(nextPictureSerial());
        draw(ctx);
    }
    surfaceToImage(s, target);
    cairo_surface_destroy(s);
}

void RenderContext::drawToTexture(Texture2D* target, const DrawCall& draw) {
    if (!target || !target->getSurface() || !draw) return;
    {
        // One world unit per pixel, with y up. The texture isn't cleared, so the drawing goes on
        // top of what it holds.
        RenderContext ctx(target->getSurface(), Rect(0, 0, static_cast<float>(target->getPixelsWide()),
                                                     static_cast<float>(target->getPixelsHigh())));
        draw(ctx);
    }
    // Called after the context has ended, when the surface holds the finished drawing.
    target->markDirty();
}

void RenderContext::drawFrame(cairo_surface_t* frame, const Rect& worldView, const Rect& viewport,
                              const DrawCall& draw) {
    if (!frame) return;
    RenderContext ctx(frame, worldView, viewport);
    // Black first, painted once something is drawn over it (see settle).
    ctx.background_ = Color4F(0, 0, 0, 1);
    ctx.backgroundPending_ = true;
    // Even without a draw call the frame turns black, because the context's destructor settles the
    // waiting fill.
    if (!draw) return;
    // Frames of the window (and screenshots) keep pictures of what stays.
    ctx.keepPictures(nextPictureSerial());
    draw(ctx);
}

bool RenderContext::drawFrameToPNG(const std::string& pngPath, int width, int height, const Rect& worldView,
                                   const Rect& viewport, const DrawCall& draw) {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(frame) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(frame);
        STAGE_LOG_ERROR(kTag, "screenshot %s: cannot make the frame", pngPath.c_str());
        return false;
    }
    // The context inside has ended when this returns, so the frame is complete and can be
    // converted.
    drawFrame(frame, worldView, viewport, draw);
    Image img;
    surfaceToImage(frame, img);
    cairo_surface_destroy(frame);
    return img.saveToPNG(pngPath, true);
}

}  // namespace stage
