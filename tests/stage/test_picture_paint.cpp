// Painting a kept picture by its rows' empty, opaque and see-through runs
// against cairo painting the same picture at the same whole pixels: the
// pixels must be the same, wherever the picture lies and whatever cuts it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stage/render/PicturePaint.h"
#include "test_surface.h"

namespace {

using pixeltest::premultiplied;
using pixeltest::Surface;

// Pictures with what kept runs have: wide empty stretches, short gaps,
// opaque runs long and short, soft edges.
uint32_t ragged(int x, int y) {
    // The pattern repeats after 40 columns and shifts by 3 with each row, so runs start and end at
    // different columns from row to row. In row 0, columns 0 to 8 are empty, 9 to 11 dotted, 12 to
    // 25 opaque, 26 clear and 27 to 39 see-through.
    const int band = (x + 3 * y) % 40;
    if (band < 9) return 0;                                                                 // a long empty stretch
    if (band < 12) return (x % 2) ? 0 : premultiplied(200, 30, 30, 255);                    // opaque dots, short gaps
    if (band < 26) return premultiplied(40, static_cast<uint32_t>(x * 7 % 256), 200, 255);  // an opaque run
    if (band == 26) return 0;                                                               // a one-pixel gap
    // The alpha climbs in steps of 19 from 1 at band 27 to 229 at band 39, so these pixels are
    // never fully clear or fully opaque.
    return premultiplied(250, 200, static_cast<uint32_t>(y * 9 % 256), static_cast<uint32_t>(band * 19 % 256));
}
uint32_t solidGreen(int, int) { return premultiplied(10, 220, 40, 255); }
uint32_t nothing(int, int) { return 0; }
uint32_t oneHole(int x, int y) { return x == 5 && y == 3 ? 0 : premultiplied(90, 90, 200, 255); }
// Alpha runs from 0 to 3, where a rounding difference in the blending shows most easily.
uint32_t faint(int x, int y) { return premultiplied(255, 255, 255, static_cast<uint32_t>((x + y) % 4)); }

// The frame under the picture: partly transparent, so blending shows.
uint32_t background(int x, int y) {
    // Alpha goes from 120 to 255, so the picture is blended over both see-through and opaque frame
    // pixels.
    return premultiplied(static_cast<uint32_t>(x * 3 % 256), 90, static_cast<uint32_t>(y * 5 % 256),
                         static_cast<uint32_t>(120 + (x + y) % 136));
}

// x and y place the picture's top left corner on the frame and may be negative. The bounds are
// left, top, right and bottom, with right and bottom just outside the area.
struct Case {
    std::string name;
    int pw, ph;
    uint32_t (*picture)(int, int);
    int x, y;
    int bounds[4];  // the target's bounds; the frame is 64 x 48
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PicturePaint : public ::testing::TestWithParam<Case> {};

TEST_P(PicturePaint, SameAsCairo) {
    const Case& c = GetParam();
    constexpr int kW = 64, kH = 48;
    Surface picture(c.pw, c.ph), mine(kW, kH), cairos(kW, kH);
    picture.fill(c.picture);
    mine.fill(background);
    cairos.fill(background);

    stage::blit::PictureSpans spans;
    // The runs are worked out from the picture first; paintOver is then handed the same pixels
    // again, so they must not change in between.
    spans.build(picture.pixels(), picture.stride(), c.pw, c.ph);
    stage::blit::Target t;
    t.pixels = mine.pixels();
    t.stride = mine.stride();
    t.x0 = c.bounds[0];
    t.y0 = c.bounds[1];
    t.x1 = c.bounds[2];
    t.y1 = c.bounds[3];
    int touched[4];
    spans.paintOver(t, picture.pixels(), picture.stride(), c.x, c.y, touched);

    cairo_t* cr = cairo_create(cairos.s);
    // The clip gives cairo the same limits as the target: bounds 10, 7, 37, 29 become a rectangle
    // 27 wide and 22 high.
    cairo_rectangle(cr, c.bounds[0], c.bounds[1], c.bounds[2] - c.bounds[0], c.bounds[3] - c.bounds[1]);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture.s, c.x, c.y);
    cairo_rectangle(cr, c.x, c.y, c.pw, c.ph);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so it has to be flushed before the pixels are read directly.
    cairo_surface_flush(cairos.s);

    int differing = 0, outsideTouched = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t a = mine.pixels()[y * mine.stride() + x], b = cairos.pixels()[y * cairos.stride() + x];
            // The counter goes up for each differing pixel, but only the first three are printed,
            // so a broken case doesn't flood the output.
            if (a != b && differing++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " painted " << a << " cairo " << b;
            const bool inTouched = x >= touched[0] && x < touched[2] && y >= touched[1] && y < touched[3];
            // One-sided on purpose: the reported box may be larger than what changed, but no
            // change may lie outside it.
            if (a != background(x, y) && !inTouched) ++outsideTouched;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outsideTouched, 0) << "changed pixels outside the reported box";
}

// The bounds 11 to 13 cut a two-pixel strip out of an opaque run reaching from 3 to 53. In the
// last case the picture ends at column 22, before the bounds begin at 30, so nothing may be
// painted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePaint,
    ::testing::Values(Case{"ragged inside", 50, 30, ragged, 7, 9, {0, 0, 64, 48}},
                      Case{"ragged past the top left", 50, 30, ragged, -13, -11, {0, 0, 64, 48}},
                      Case{"ragged past the bottom right", 50, 30, ragged, 40, 35, {0, 0, 64, 48}},
                      Case{"larger than the frame", 90, 70, ragged, -9, -5, {0, 0, 64, 48}},
                      Case{"cut by the bounds", 50, 30, ragged, 3, 4, {10, 7, 37, 29}},
                      Case{"bounds that cut opaque runs", 50, 30, solidGreen, 3, 4, {11, 9, 13, 30}},
                      Case{"opaque", 20, 10, solidGreen, 30, 20, {0, 0, 64, 48}},
                      Case{"opaque but one pixel", 20, 10, oneHole, 30, 20, {0, 0, 64, 48}},
                      Case{"nearly clear", 33, 17, faint, 1, 2, {0, 0, 64, 48}},
                      Case{"empty", 20, 10, nothing, 5, 5, {0, 0, 64, 48}},
                      Case{"one pixel", 1, 1, ragged, 63, 47, {0, 0, 64, 48}},
                      Case{"outside the frame", 20, 10, ragged, 70, 5, {0, 0, 64, 48}},
                      Case{"outside the bounds", 20, 10, ragged, 2, 2, {30, 30, 60, 40}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so case names must contain no
        // punctuation besides the spaces replaced here.
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(PictureSpans, ToldOpaqueOnlyWhenEveryPixelIs) {
    struct Row {
        const char* what;
        int w, h;
        uint32_t (*picture)(int, int);
        bool opaque;
    };
    const Row rows[] = {{"opaque", 20, 10, solidGreen, true},
                        {"one clear pixel", 20, 10, oneHole, false},
                        {"empty", 20, 10, nothing, false},
                        {"soft", 20, 10, faint, false},
                        {"one opaque pixel", 1, 1, solidGreen, true}};
    // A single clear pixel among 200 must be enough to turn the answer to false, since a picture
    // wrongly taken for opaque would cover what lies beneath it.
    for (const Row& r : rows) {
        Surface s(r.w, r.h);
        s.fill(r.picture);
        stage::blit::PictureSpans spans;
        spans.build(s.pixels(), s.stride(), r.w, r.h);
        EXPECT_EQ(spans.opaque(), r.opaque) << r.what;
        EXPECT_EQ(spans.width(), r.w);
        EXPECT_EQ(spans.height(), r.h);
    }
}

}  // namespace
