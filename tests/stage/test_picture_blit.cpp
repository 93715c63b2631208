// The direct painting of scaled and turned pictures against cairo drawing
// the same picture with the same transform: the pixels must agree within
// two units per channel, over the frame's own pixels, for every way the
// renderer uses it (turned, magnified, shrunk, flipped, tinted, faded,
// added, cut by the frame's edge or its bounds).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stage/render/PictureBlit.h"
#include "test_surface.h"

namespace {

using pixeltest::premultiplied;
using pixeltest::Surface;
using stage::blit::Op;

// A picture with what skeleton parts have: an opaque middle, a soft rim,
// transparent corners, and a hard coloured pattern to show misplaced
// samples.
void paintPicture(Surface& p) {
    const int w = p.width(), h = p.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            const uint32_t a = r < 0.35 ? 255 : r < 0.5 ? static_cast<uint32_t>((0.5 - r) / 0.15 * 255) : 0;
            const bool check = ((x / 2) + (y / 3)) % 2 == 0;
            p.pixels()[y * p.stride() + x] =
                premultiplied(check ? 230 : 40, static_cast<uint32_t>(x * 255 / std::max(1, w - 1)),
                              static_cast<uint32_t>(y * 255 / std::max(1, h - 1)), a);
        }
    cairo_surface_mark_dirty(p.s);
}

// The frame's background, with some transparency so both blends show.
uint32_t background(int x, int y) {
    return premultiplied(static_cast<uint32_t>(x * 3 % 256), 90, static_cast<uint32_t>(y * 5 % 256),
                         (x + y) % 3 == 0 ? 160 : 255);
}

void paintFrame(Surface& f) {
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) f.pixels()[y * f.stride() + x] = background(x, y);
    cairo_surface_mark_dirty(f.s);
}

struct Case {
    std::string name;
    int srcW, srcH;
    double angle;   // degrees, clockwise on the frame
    double sx, sy;  // frame pixels per picture pixel (negative: flipped)
    double cx, cy;  // where the picture's centre lands
    uint8_t opacity = 255;
    uint8_t tint[3] = {255, 255, 255};
    Op op = Op::Over;
    int bounds[4] = {0, 0, 64, 48};  // the pixels the painting may change
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PictureBlit : public ::testing::TestWithParam<Case> {};

TEST_P(PictureBlit, AgreesWithCairo) {
    const Case& c = GetParam();
    Surface picture(c.srcW, c.srcH), direct(64, 48), reference(64, 48);
    paintPicture(picture);
    paintFrame(direct);
    paintFrame(reference);

    // Picture to frame: centre on (cx, cy), scaled, turned; the inverse
    // gives frame to picture, as the painter takes it.
    const double th = c.angle * M_PI / 180;
    cairo_matrix_t toFrame;
    cairo_matrix_init_translate(&toFrame, c.cx, c.cy);
    cairo_matrix_rotate(&toFrame, th);
    cairo_matrix_scale(&toFrame, c.sx, c.sy);
    cairo_matrix_translate(&toFrame, -c.srcW / 2.0, -c.srcH / 2.0);
    cairo_matrix_t toPicture = toFrame;
    ASSERT_EQ(cairo_matrix_invert(&toPicture), CAIRO_STATUS_SUCCESS);
    const bool upright = std::fmod(c.angle, 360.0) == 0;

    stage::blit::Params p;
    p.m[0] = toPicture.xx;
    p.m[1] = toPicture.yx;
    p.m[2] = toPicture.xy;
    p.m[3] = toPicture.yy;
    p.m[4] = toPicture.x0;
    p.m[5] = toPicture.y0;
    p.pad = upright;
    double x0 = 0, y0 = 0, x1 = c.srcW, y1 = c.srcH;
    cairo_matrix_transform_point(&toFrame, &x0, &y0);
    cairo_matrix_transform_point(&toFrame, &x1, &y1);
    p.box[0] = std::min(x0, x1);
    p.box[1] = std::min(y0, y1);
    p.box[2] = std::max(x0, x1);
    p.box[3] = std::max(y0, y1);
    p.opacity = c.opacity;
    p.tintR = c.tint[0];
    p.tintG = c.tint[1];
    p.tintB = c.tint[2];
    p.op = c.op;
    stage::blit::Target t{direct.pixels(), direct.stride(), c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]};
    stage::blit::Source s{picture.pixels(), picture.stride(), c.srcW, c.srcH};
    int touched[4];
    cairo_surface_flush(direct.s);
    stage::blit::draw(t, s, p, touched);
    cairo_surface_mark_dirty(direct.s);

    // Cairo: the tinted copy painted through the same matrix, bilinear,
    // padded and filled over its box when upright, ending at the picture's
    // edges when turned.
    Surface tinted(c.srcW, c.srcH);
    for (int y = 0; y < c.srcH; ++y)
        for (int x = 0; x < c.srcW; ++x) {
            const uint32_t px = picture.pixels()[y * picture.stride() + x];
            auto ch = [&](int shift, uint8_t k) { return (((px >> shift) & 255) * k + 127) / 255 << shift; };
            tinted.pixels()[y * tinted.stride() + x] =
                (px & 0xff000000u) | ch(16, c.tint[0]) | ch(8, c.tint[1]) | ch(0, c.tint[2]);
        }
    cairo_surface_mark_dirty(tinted.s);
    cairo_t* cr = cairo_create(reference.s);
    cairo_rectangle(cr, c.bounds[0], c.bounds[1], c.bounds[2] - c.bounds[0], c.bounds[3] - c.bounds[1]);
    cairo_clip(cr);
    cairo_set_operator(cr, c.op == Op::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(tinted.s);
    cairo_pattern_set_matrix(pat, &toPicture);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pat, upright ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pat);
    if (upright) {
        cairo_rectangle(cr, p.box[0], p.box[1], p.box[2] - p.box[0], p.box[3] - p.box[1]);
        cairo_clip(cr);
    }
    cairo_paint_with_alpha(cr, c.opacity / 255.0);
    cairo_pattern_destroy(pat);
    cairo_destroy(cr);
    cairo_surface_flush(reference.s);

    // A turned picture read from a copy with a transparent frame around it
    // (the rim sampled the quick way) gives the very same pixels; tinted in
    // the copy (as cairo's is), it agrees with cairo as closely.
    if (!upright) {
        const bool tintedCase = (c.tint[0] & c.tint[1] & c.tint[2]) != 255;
        Surface framed(c.srcW + 2, c.srcH + 2), viaFrame(64, 48);
        framed.fill([&](int x, int y) {
            const bool inside = x >= 1 && y >= 1 && x <= c.srcW && y <= c.srcH;
            return inside ? tinted.pixels()[(y - 1) * tinted.stride() + x - 1] : 0u;
        });
        paintFrame(viaFrame);
        stage::blit::Source fs{framed.pixels() + framed.stride() + 1, framed.stride(), c.srcW, c.srcH, 1};
        stage::blit::Target ft = t;
        ft.pixels = viaFrame.pixels();
        stage::blit::Params fp = p;
        fp.tintR = fp.tintG = fp.tintB = 255;
        int framedTouched[4];
        stage::blit::draw(ft, fs, fp, framedTouched);
        int differing = 0, framedWorst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t a = viaFrame.pixels()[y * viaFrame.stride() + x];
                differing += a != direct.pixels()[y * direct.stride() + x];
                const uint32_t b = reference.pixels()[y * reference.stride() + x];
                for (int shift = 0; shift < 32; shift += 8)
                    framedWorst = std::max(framedWorst, std::abs(static_cast<int>((a >> shift) & 255) -
                                                                 static_cast<int>((b >> shift) & 255)));
            }
        if (!tintedCase) {
            EXPECT_EQ(differing, 0) << c.name << ": framed copy";
        }
        EXPECT_LE(framedWorst, 2) << c.name << ": framed copy";
    }

    int worst = 0, changed = 0, outside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t a = direct.pixels()[y * direct.stride() + x];
            const uint32_t b = reference.pixels()[y * reference.stride() + x];
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst,
                                 std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
            const bool inBounds = x >= c.bounds[0] && x < c.bounds[2] && y >= c.bounds[1] && y < c.bounds[3];
            if (a != background(x, y)) {
                ++changed;
                if (!inBounds) ++outside;
                // Everything changed lies in what the painter reports.
                EXPECT_TRUE(x >= touched[0] && x < touched[2] && y >= touched[1] && y < touched[3])
                    << c.name << ": pixel " << x << "," << y << " changed outside the reported box";
            }
        }
    EXPECT_LE(worst, 2) << c.name;
    EXPECT_EQ(outside, 0) << c.name << ": pixels changed outside the bounds";
    EXPECT_GT(changed, 0) << c.name << ": nothing painted";
}

Case make(std::string name, int w, int h, double angle, double sx, double sy, double cx, double cy) {
    Case c;
    c.name = std::move(name);
    c.srcW = w;
    c.srcH = h;
    c.angle = angle;
    c.sx = sx;
    c.sy = sy;
    c.cx = cx;
    c.cy = cy;
    return c;
}

std::vector<Case> cases() {
    std::vector<Case> v = {
        make("turned", 24, 18, 33, 1, 1, 32.3, 24.7),
        make("turned magnified", 12, 10, 121, 2.6, 2.2, 30.5, 22.25),
        make("turned shrunk", 40, 36, -70, 0.55, 0.6, 31.1, 23.9),
        make("turned flipped", 20, 16, 15, -1.3, 1.1, 33, 25),
        make("turned past the frame's corner", 30, 30, 45, 1.5, 1.5, 2, 3),
        make("turned one pixel wide", 1, 14, 20, 3, 2, 30, 24),
        make("upright magnified", 16, 16, 0, 3.25, 2.6, 31.4, 23.8),
        make("upright magnified on whole pixels", 10, 8, 0, 4, 4, 32, 24),
        make("upright shrunk a little", 40, 30, 0, 0.7, 0.8, 32.6, 24.2),
        make("upright shrunk a lot", 60, 60, 0, 0.2, 0.25, 30.3, 20.1),
        make("upright flipped both ways", 14, 12, 0, -2.2, -1.7, 33.3, 22.6),
        make("upright one pixel", 1, 1, 0, 9.5, 7.25, 30, 20),
        make("upright past the frame's edge", 20, 20, 0, 2.5, 2.5, 60.2, 1.7),
    };
    Case tinted = make("turned, tinted and faded", 24, 20, 200, 1.4, 1.4, 31, 24);
    tinted.opacity = 140;
    tinted.tint[0] = 250;
    tinted.tint[1] = 120;
    tinted.tint[2] = 30;
    v.push_back(tinted);
    Case upTinted = make("upright, tinted and faded", 16, 12, 0, 2.7, 2.9, 31.5, 24.5);
    upTinted.opacity = 90;
    upTinted.tint[1] = 60;
    v.push_back(upTinted);
    Case added = make("turned, added", 20, 20, 75, 1.8, 1.8, 30, 26);
    added.op = Op::Add;
    v.push_back(added);
    Case upAdded = make("upright, added and faded", 12, 12, 0, 3.1, 3.1, 30.2, 24.6);
    upAdded.op = Op::Add;
    upAdded.opacity = 200;
    v.push_back(upAdded);
    auto bounded = [](Case c, int x0, int y0, int x1, int y1) {
        c.bounds[0] = x0;
        c.bounds[1] = y0;
        c.bounds[2] = x1;
        c.bounds[3] = y1;
        return c;
    };
    v.push_back(bounded(make("turned, inside bounds", 30, 26, 28, 1.6, 1.6, 32, 24), 10, 7, 41, 30));
    v.push_back(bounded(make("upright, inside bounds", 16, 16, 0, 2.4, 2.4, 32, 24), 19, 13, 37, 35));
    // Bounds that leave one half-covered column: its cover counts once.
    v.push_back(bounded(make("upright, cut to its first column", 16, 16, 0, 1.5, 1.5, 40.5, 24), 0, 0, 29, 48));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureBlit, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
