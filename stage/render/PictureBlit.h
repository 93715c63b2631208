#pragma once
// Paints a transformed picture straight into a premultiplied ARGB32 frame:
// the renderer's fast path for scaled and turned pictures (skeleton parts,
// particles, moving sprites). It samples like the cairo path it stands in
// for (bilinear, pixel centres, 7-bit weights), so the pixels agree with
// cairo's to a unit or two; for each destination row it visits only the
// pixels the picture can reach, and it tints while it samples, so no tinted
// copy of the picture is made.
#include <cstdint>

namespace stage::blit {

// Premultiplied ARGB32 pixels; strides in pixels.
struct Target {
    uint32_t* pixels = nullptr;
    int stride = 0;
    // The pixels that may change: [x0, x1) x [y0, y1).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Source {
    const uint32_t* pixels = nullptr;  // the region's top-left pixel
    int stride = 0;
    int width = 0, height = 0;
    // Transparent pixels that may be read around the region (0 or 1): with
    // one, a turned picture's rim is sampled the quick way too.
    int margin = 0;
};

enum class Op { Over, Add };

struct Params {
    // Device to source, both in pixels, y down: a destination pixel centre
    // (x, y) samples the source at (m[0] x + m[2] y + m[4], m[1] x + m[3] y + m[5]).
    double m[6] = {1, 0, 0, 1, 0, 0};
    // true: an upright picture (m[1] = m[2] = 0) whose edge pixels extend
    // outward, the drawing covering `box` (device pixels, antialiased
    // edges); false: transparent outside the picture, so turned edges come
    // out soft.
    bool pad = false;
    double box[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
    bool bilinear = true;
    uint8_t opacity = 255;
    uint8_t tintR = 255, tintG = 255, tintB = 255;
    Op op = Op::Over;
};

// The bounding rows and columns touched are written to `touched` (x0, y0,
// x1, y1; empty when x0 >= x1).
void draw(const Target& target, const Source& source, const Params& params, int touched[4]);

}  // namespace stage::blit
