#include "stage/render/PictureBlit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace stage::blit {
namespace {

using Fixed = int64_t;  // 16.16, like the sampler it stands in for
constexpr Fixed kOne = 1 << 16;

Fixed toFixed(double v) { return static_cast<Fixed>(std::llround(v * 65536.0)); }

// x * a / 255 for each of the four channels, rounded.
inline uint32_t mulChannels(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((x >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return ag | rb;
}

// Saturating per-channel a + b.
inline uint32_t addChannels(uint32_t a, uint32_t b) {
    uint32_t rb = (a & 0x00ff00ffu) + (b & 0x00ff00ffu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    uint32_t ag = ((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return ((ag & 0x00ff00ffu) << 8) | (rb & 0x00ff00ffu);
}

inline uint32_t tintPixel(uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb) {
    auto mul = [](uint32_t c, uint32_t t) {
        uint32_t x = c * t + 0x80;
        return (x + (x >> 8)) >> 8;
    };
    return (p & 0xff000000u) | (mul((p >> 16) & 255, tr) << 16) | (mul((p >> 8) & 255, tg) << 8) | mul(p & 255, tb);
}

// The four neighbours weighted by 7-bit distances, rounded down.
#if defined(__SSE2__)
// The same, left in 16-bit lanes.
inline __m128i interpolate16(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx, int disty) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>((static_cast<uint64_t>(tr) << 32) | tl)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>((static_cast<uint64_t>(br) << 32) | bl)), zero);
    const __m128i column = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(128 - disty))),
                                         _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(disty))));
    // Down first (left four channels, then right four, 16 bits each), then
    // across: each channel's left and right side by side.
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32((distx << 16) | (128 - distx)));
    sum = _mm_srli_epi32(sum, 14);
    return _mm_packs_epi32(sum, zero);
}

inline uint32_t interpolate(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx, int disty) {
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(interpolate16(tl, tr, bl, br, distx, disty), _mm_setzero_si128())));
}
#else
inline uint32_t interpolate(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx, int disty) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (tl >> shift) & 255, b = (tr >> shift) & 255, c = (bl >> shift) & 255,
                       d = (br >> shift) & 255;
        const uint32_t left = a * (128 - disty) + c * disty, right = b * (128 - disty) + d * disty;
        out |= ((left * (128 - distx) + right * distx) >> 14) << shift;
    }
    return out;
}
#endif

struct Span {
    int from, to;  // [from, to)
};

// The pixel centres x = i + 0.5 of each row where lo < p x + q < hi, q
// moving by dq from one row to the next: the interval's ends move by a fixed
// step too, so a row costs two additions and two roundings.
class RowLimit {
public:
    RowLimit(double p, double q, double dq, double lo, double hi)
        : flat_(std::fabs(p) < 1e-12), q_(q), dq_(dq), lo_(lo), hi_(hi) {
        if (flat_) return;
        a_ = (lo - q) / p;
        b_ = (hi - q) / p;
        step_ = -dq / p;
        if (a_ > b_) std::swap(a_, b_);
    }
    // The part of `within` on the current row.
    Span cut(Span within) const {
        if (flat_) return (q_ > lo_ && q_ < hi_) ? within : Span{0, 0};
        // Past the span's ends nothing changes: clamp there first, so the
        // roundings stay in range (and a NaN gives the whole span).
        const double near = within.from - 8.0, far = within.to + 8.0;
        const double a = a_ >= near ? (a_ <= far ? a_ : far) : near;
        const double b = b_ >= near ? (b_ <= far ? b_ : far) : near;
        // Truncation rounds down above zero: shift there and back.
        constexpr double kShift = 1 << 24;
        // One pixel of slack each way: the sampler decides at the margin.
        const int from = static_cast<int>(a - 0.5 + kShift) - (1 << 24) - 1;
        const int to = (1 << 24) - static_cast<int>(kShift - (b - 0.5)) + 2;
        Span s{within.from, within.to};
        if (from > s.from) s.from = from > s.to ? s.to : from;
        if (to < s.to) s.to = to < s.from ? s.from : to;
        return s;
    }
    void next() {
        q_ += dq_;
        a_ += step_;
        b_ += step_;
    }

private:
    bool flat_;
    double q_, dq_, lo_, hi_;
    double a_ = 0, b_ = 0, step_ = 0;
};

// Touched pixels, for the caller's dirty rectangle.
struct Bounds {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    void add(int from, int to, int row) {
        x0 = std::min(x0, from);
        x1 = std::max(x1, to);
        y0 = std::min(y0, row);
        y1 = std::max(y1, row + 1);
    }
    void write(int out[4]) const {
        if (x1 <= x0 || y1 <= y0) return;
        out[0] = x0;
        out[1] = y0;
        out[2] = x1;
        out[3] = y1;
    }
};

// One source pixel onto the target: tint, cover (0..255), combine.
template <Op kOp>
inline void put(uint32_t& dst, uint32_t px, bool tinted, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t cover) {
    if (px == 0) return;
    if (tinted) px = tintPixel(px, tr, tg, tb);
    if (cover != 255) {
        px = mulChannels(px, cover);
        if (px == 0) return;
    }
    if constexpr (kOp == Op::Over) {
        const uint32_t ia = 255 - (px >> 24);
        dst = ia == 0 ? px : addChannels(mulChannels(dst, ia), px);
    } else {
        dst = addChannels(dst, px);
    }
}

#if defined(__SSE2__)
// The same in 16-bit lanes: `mul` holds tint x cover for b, g, r and the
// cover for a (each 0..255).
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

template <Op kOp>
inline void put16(uint32_t& dst, __m128i px, __m128i mul, bool plain) {
    const __m128i zero = _mm_setzero_si128();
    if (!plain) px = div255(_mm_mullo_epi16(px, mul));
    if constexpr (kOp == Op::Over) {
        const __m128i alpha = _mm_shufflelo_epi16(px, 0xff);
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
        const __m128i out = _mm_add_epi16(div255(_mm_mullo_epi16(d, ia)), px);
        dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
    } else {
        const __m128i out = _mm_adds_epu8(_mm_packus_epi16(px, zero), _mm_cvtsi32_si128(static_cast<int>(dst)));
        dst = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
    }
}

// The same from two rows of two neighbouring pixels.
inline __m128i interpolatePairs(const uint32_t* top, const uint32_t* bottom, int distx, int disty) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i column = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(128 - disty))),
                                         _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(disty))));
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32((distx << 16) | (128 - distx))), 14);
    return _mm_packs_epi32(sum, zero);
}

inline __m128i multiplier(uint32_t tr, uint32_t tg, uint32_t tb, uint32_t cover) {
    auto scale = [cover](uint32_t c) { return static_cast<short>((c * cover + 127) / 255); };
    return _mm_setr_epi16(scale(tb), scale(tg), scale(tr), static_cast<short>(cover), 0, 0, 0, 0);
}

// Two pixels at a time. The weights of each 7-bit distance are kept ready
// in registers' shapes, so a sample loads its weights instead of building
// them.
struct Weights {
    alignas(16) int16_t stay[128][8];    // 128 - d, for the upper row
    alignas(16) int16_t move[128][8];    // d, for the lower row
    alignas(16) int32_t across[128][4];  // (d << 16) | (128 - d): left and right pairs
};

const Weights& weights() {
    static const Weights w = [] {
        Weights t{};
        for (int d = 0; d < 128; ++d) {
            for (int k = 0; k < 8; ++k) {
                t.stay[d][k] = static_cast<int16_t>(128 - d);
                t.move[d][k] = static_cast<int16_t>(d);
            }
            for (int k = 0; k < 4; ++k) t.across[d][k] = (d << 16) | (128 - d);
        }
        return t;
    }();
    return w;
}

inline __m128i load(const int16_t* v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v)); }
inline __m128i load(const int32_t* v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v)); }
inline __m128i loadPair(const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Vertical step of one pixel: two neighbouring pixels of the upper row and
// of the lower row (8 bits each) to the left and right columns (16 bits).
inline __m128i columns(__m128i top, __m128i bottom, __m128i stay, __m128i move) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), stay),
                         _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), move));
}

// Horizontal step of two pixels' columns: both samples in 16-bit lanes,
// the first pixel low. The same sums and shifts as interpolatePairs.
inline __m128i across2(__m128i col0, __m128i col1, __m128i wx0, __m128i wx1) {
    const __m128i left = _mm_unpacklo_epi64(col0, col1), right = _mm_unpackhi_epi64(col0, col1);
    const __m128i s0 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(left, right), wx0), 14);
    const __m128i s1 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(left, right), wx1), 14);
    return _mm_packs_epi32(s0, s1);
}

inline bool transparent(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff;
}

// put16 for two neighbouring pixels; `mul` holds the multipliers twice.
template <Op kOp>
inline void put2(uint32_t* dst, __m128i px, __m128i mul, bool plain) {
    const __m128i zero = _mm_setzero_si128();
    if (!plain) px = div255(_mm_mullo_epi16(px, mul));
    const __m128i packed = _mm_packus_epi16(px, zero);
    if constexpr (kOp == Op::Over) {
        const uint64_t bits = static_cast<uint64_t>(_mm_cvtsi128_si64(packed));
        constexpr uint64_t kAlphas = 0xff000000ff000000ull;
        // Opaque: the frame's pixels do not show through.
        if ((bits & kAlphas) == kAlphas) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), packed);
            return;
        }
        if (bits == 0) return;
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xff), 0xff);
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)), zero);
        const __m128i out = _mm_add_epi16(div255(_mm_mullo_epi16(d, ia)), px);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(out, zero));
    } else {
        const __m128i out = _mm_adds_epu8(packed, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), out);
    }
}
#endif

// 8-bit coverage of pixel [i, i + 1) by [lo, hi).
inline uint32_t coverage(int i, double lo, double hi) {
    const double c = std::min<double>(i + 1, hi) - std::max<double>(i, lo);
    return c >= 1 ? 255u : c <= 0 ? 0u : static_cast<uint32_t>(c * 255 + 0.5);
}

// Source positions of pixel centres along one axis: 16.16, first centre
// `start`, one `step` a pixel.
struct Axis {
    std::vector<int> a, b;      // the two neighbours, clamped to the picture
    std::vector<uint8_t> dist;  // 7-bit weight of b
};

void sampleAxis(Fixed start, Fixed step, int count, int size, bool bilinear, Axis* out) {
    out->a.resize(static_cast<size_t>(count));
    out->b.resize(static_cast<size_t>(count));
    out->dist.resize(static_cast<size_t>(count));
    Fixed u = start;
    for (int i = 0; i < count; ++i, u += step) {
        if (bilinear) {
            const Fixed x = u - kOne / 2;
            const int x0 = static_cast<int>(x >> 16);
            const int a = std::clamp(x0, 0, size - 1), b = std::clamp(x0 + 1, 0, size - 1);
            out->a[static_cast<size_t>(i)] = a;
            out->b[static_cast<size_t>(i)] = b;
            // Past an edge both neighbours are the edge pixel: its weight
            // does not matter, and 0 lets a sampler read any right-hand one.
            out->dist[static_cast<size_t>(i)] = a == b ? 0 : static_cast<uint8_t>((x >> 9) & 0x7f);
        } else {
            const int x0 = std::clamp(static_cast<int>((u - 1) >> 16), 0, size - 1);
            out->a[static_cast<size_t>(i)] = out->b[static_cast<size_t>(i)] = x0;
            out->dist[static_cast<size_t>(i)] = 0;
        }
    }
}

#if defined(__SSE2__)
// The upper and lower rows' `count` pixels weighted down, one column of four
// 16-bit channels each.
inline void verticalPass(const uint32_t* top, const uint32_t* bottom, int count, __m128i stay, __m128i move,
                         uint64_t* out) {
    int x = 0;
    for (; x + 1 < count; x += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         columns(loadPair(top + x), loadPair(bottom + x), stay, move));
    if (x < count)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                         columns(_mm_cvtsi32_si128(static_cast<int>(top[x])),
                                 _mm_cvtsi32_si128(static_cast<int>(bottom[x])), stay, move));
}
#endif

// An upright picture (no turn): the column of a pixel fixes where it samples
// across, its row where it samples down.
template <Op kOp>
void drawUpright(const Target& t, const Source& s, const Params& p, int rowFrom, int rowTo, int touched[4]) {
    const double bx0 = std::round(p.box[0] * 256) / 256, by0 = std::round(p.box[1] * 256) / 256;
    const double bx1 = std::round(p.box[2] * 256) / 256, by1 = std::round(p.box[3] * 256) / 256;
    const int colFrom = std::max(t.x0, static_cast<int>(std::floor(bx0)));
    const int colTo = std::min(t.x1, static_cast<int>(std::ceil(bx1)));
    rowFrom = std::max(rowFrom, static_cast<int>(std::floor(by0)));
    rowTo = std::min(rowTo, static_cast<int>(std::ceil(by1)));
    if (colFrom >= colTo || rowFrom >= rowTo) return;
    const Fixed m0 = toFixed(p.m[0]), m3 = toFixed(p.m[3]), m4 = toFixed(p.m[4]), m5 = toFixed(p.m[5]);
    thread_local Axis across, down;
    const int cols = colTo - colFrom, rows = rowTo - rowFrom;
    sampleAxis(((m0 * (static_cast<Fixed>(colFrom) * kOne + kOne / 2) + kOne / 2) >> 16) + m4, m0, cols, s.width,
               p.bilinear, &across);
    sampleAxis(((m3 * (static_cast<Fixed>(rowFrom) * kOne + kOne / 2) + kOne / 2) >> 16) + m5, m3, rows, s.height,
               p.bilinear, &down);
    const uint32_t tr = p.tintR, tg = p.tintG, tb = p.tintB;
    const bool tinted = (tr & tg & tb) != 255;
    // A single column's cover holds both of the box's edges.
    const uint32_t firstCover = coverage(colFrom, bx0, bx1);
    const uint32_t lastCover = colTo - colFrom > 1 ? coverage(colTo - 1, bx0, bx1) : 255;
#if defined(__SSE2__)
    // The columns whose cover is the row's.
    const int pairFrom = firstCover != 255 ? 1 : 0, pairTo = std::max(pairFrom, lastCover != 255 ? cols - 1 : cols);
    const Weights& wt = weights();
    // A picture shown at least half its size is sampled down once per
    // source column and row, then across (the same sums in the same order).
    const int* const a = across.a.data();
    const uint8_t* const dist = across.dist.data();
    const int lo = std::min(a[0], a[cols - 1]), hi = std::max(across.b[0], across.b[static_cast<size_t>(cols) - 1]);
    const bool separable = hi - lo + 1 <= 2 * cols;
    thread_local std::vector<uint64_t> columnStore;
    if (separable && columnStore.size() < static_cast<size_t>(hi - lo + 2))
        columnStore.resize(static_cast<size_t>(hi - lo + 2));
    uint64_t* const column = columnStore.data();
    if (separable) column[hi - lo + 1] = 0;  // read with weight 0 past the last column
    auto edgeCover = [&](uint32_t rowCover, int c) {
        uint32_t cover = rowCover;
        if (c == 0 && firstCover != 255) cover = (cover * firstCover + 127) / 255;
        if (c == cols - 1 && lastCover != 255) cover = (cover * lastCover + 127) / 255;
        return cover;
    };
#endif
    for (int r = 0; r < rows; ++r) {
        const int j = rowFrom + r;
        const uint32_t rowCover = (coverage(j, by0, by1) * p.opacity + 127) / 255;
        if (rowCover == 0) continue;
        const uint32_t* ra = s.pixels + static_cast<std::ptrdiff_t>(down.a[static_cast<size_t>(r)]) * s.stride;
        const uint32_t* rb = s.pixels + static_cast<std::ptrdiff_t>(down.b[static_cast<size_t>(r)]) * s.stride;
        const int dy = down.dist[static_cast<size_t>(r)];
        uint32_t* out = t.pixels + static_cast<std::ptrdiff_t>(j) * t.stride + colFrom;
#if defined(__SSE2__)
        if (p.bilinear && separable) {
            const __m128i mul = multiplier(tr, tg, tb, rowCover), mul2 = _mm_unpacklo_epi64(mul, mul);
            const bool plain = !tinted && rowCover == 255;
            // Down first, once per source column this row reaches...
            verticalPass(ra + lo, rb + lo, hi - lo + 1, load(wt.stay[dy]), load(wt.move[dy]), column);
            // ...then across, two pixels at a time where the cover is the row's.
            auto sample = [&](int c) {
                const __m128i lr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + (a[c] - lo)));
                return _mm_srli_epi32(
                    _mm_madd_epi16(_mm_unpacklo_epi16(lr, _mm_srli_si128(lr, 8)), load(wt.across[dist[c]])), 14);
            };
            int c = 0;
            for (; c < pairFrom; ++c)
                put16<kOp>(out[c], _mm_packs_epi32(sample(c), _mm_setzero_si128()),
                           multiplier(tr, tg, tb, edgeCover(rowCover, c)), false);
            for (; c + 1 < pairTo; c += 2) put2<kOp>(out + c, _mm_packs_epi32(sample(c), sample(c + 1)), mul2, plain);
            for (; c < cols; ++c) {
                const uint32_t cover = edgeCover(rowCover, c);
                put16<kOp>(out[c], _mm_packs_epi32(sample(c), _mm_setzero_si128()), multiplier(tr, tg, tb, cover),
                           cover == 255 && !tinted);
            }
            continue;
        }
        if (p.bilinear) {
            const __m128i mul = multiplier(tr, tg, tb, rowCover), mul2 = _mm_unpacklo_epi64(mul, mul);
            const bool plain = !tinted && rowCover == 255;
            const __m128i stay = load(wt.stay[dy]), move = load(wt.move[dy]);
            for (int c = 0; c < cols; ++c) {
                const int xa = across.a[static_cast<size_t>(c)], xb = across.b[static_cast<size_t>(c)];
                // Two pixels with whole neighbour pairs and full cover: one step.
                if (c >= pairFrom && c + 1 < pairTo && xb == xa + 1 &&
                    across.b[static_cast<size_t>(c) + 1] == across.a[static_cast<size_t>(c) + 1] + 1) {
                    const int xc = across.a[static_cast<size_t>(c) + 1];
                    const __m128i ta = loadPair(ra + xa), ba = loadPair(rb + xa);
                    const __m128i tc = loadPair(ra + xc), bc = loadPair(rb + xc);
                    if (!transparent(ta, ba, tc, bc))
                        put2<kOp>(out + c,
                                  across2(columns(ta, ba, stay, move), columns(tc, bc, stay, move),
                                          load(wt.across[across.dist[static_cast<size_t>(c)]]),
                                          load(wt.across[across.dist[static_cast<size_t>(c) + 1]])),
                                  mul2, plain);
                    ++c;
                    continue;
                }
                __m128i px;
                if (xb == xa + 1) {
                    px = interpolatePairs(ra + xa, rb + xa, across.dist[static_cast<size_t>(c)], dy);
                } else {
                    const uint32_t a = ra[xa], b = ra[xb], cc = rb[xa], d = rb[xb];
                    if ((a | b | cc | d) == 0) continue;
                    px = interpolate16(a, b, cc, d, across.dist[static_cast<size_t>(c)], dy);
                }
                if ((c == 0 && firstCover != 255) || (c == cols - 1 && lastCover != 255)) {
                    uint32_t cover = rowCover;
                    if (c == 0) cover = (cover * firstCover + 127) / 255;
                    if (c == cols - 1) cover = (cover * lastCover + 127) / 255;
                    put16<kOp>(out[c], px, multiplier(tr, tg, tb, cover), false);
                } else {
                    put16<kOp>(out[c], px, mul, plain);
                }
            }
            continue;
        }
#endif
        for (int c = 0; c < cols; ++c) {
            const int xa = across.a[static_cast<size_t>(c)], xb = across.b[static_cast<size_t>(c)];
            const uint32_t px =
                p.bilinear ? interpolate(ra[xa], ra[xb], rb[xa], rb[xb], across.dist[static_cast<size_t>(c)], dy)
                           : ra[xa];
            uint32_t cover = rowCover;
            if (c == 0 && firstCover != 255) cover = (cover * firstCover + 127) / 255;
            if (c == cols - 1 && lastCover != 255) cover = (cover * lastCover + 127) / 255;
            put<kOp>(out[c], px, tinted, tr, tg, tb, cover);
        }
    }
    touched[0] = colFrom;
    touched[1] = rowFrom;
    touched[2] = colTo;
    touched[3] = rowTo;
}

// The four neighbours of (x0, y0) and (x0 + 1, y0 + 1), transparent
// outside the picture: tl, tr, bl, br. False when all are transparent.
inline bool neighbours(const Source& s, int x0, int y0, uint32_t q[4]) {
    q[0] = q[1] = q[2] = q[3] = 0;
    if (x0 < -1 || x0 >= s.width || y0 < -1 || y0 >= s.height) return false;
    const bool left = x0 >= 0, right = x0 + 1 < s.width;
    if (y0 >= 0) {
        const uint32_t* row = s.pixels + static_cast<std::ptrdiff_t>(y0) * s.stride;
        if (left) q[0] = row[x0];
        if (right) q[1] = row[x0 + 1];
    }
    if (y0 + 1 < s.height) {
        const uint32_t* row = s.pixels + static_cast<std::ptrdiff_t>(y0 + 1) * s.stride;
        if (left) q[2] = row[x0];
        if (right) q[3] = row[x0 + 1];
    }
    return (q[0] | q[1] | q[2] | q[3]) != 0;
}

#if defined(__SSE2__)
// One bilinear pixel of a turned picture sampled at (u, v), transparent
// outside; quicker when all four neighbours are inside.
template <Op kOp>
inline void turnedBilinear(uint32_t& dst, Fixed u, Fixed v, const Source& s, __m128i mul, bool plain) {
    const Fixed x = u - kOne / 2, y = v - kOne / 2;
    const int x0 = static_cast<int>(x >> 16), y0 = static_cast<int>(y >> 16);
    const int dx = static_cast<int>((x >> 9) & 0x7f), dy = static_cast<int>((y >> 9) & 0x7f);
    if (static_cast<unsigned>(x0 + s.margin) < static_cast<unsigned>(s.width - 1 + 2 * s.margin) &&
        static_cast<unsigned>(y0 + s.margin) < static_cast<unsigned>(s.height - 1 + 2 * s.margin)) {
        const uint32_t* row = s.pixels + static_cast<std::ptrdiff_t>(y0) * s.stride + x0;
        put16<kOp>(dst, interpolatePairs(row, row + s.stride, dx, dy), mul, plain);
        return;
    }
    uint32_t q[4];
    if (neighbours(s, x0, y0, q)) put16<kOp>(dst, interpolate16(q[0], q[1], q[2], q[3], dx, dy), mul, plain);
}
#endif

// One pixel of a turned picture sampled at (u, v), transparent outside.
template <Op kOp>
inline void turnedPixel(uint32_t& dst, Fixed u, Fixed v, const Source& s, const Params& p) {
    const uint32_t tr = p.tintR, tg = p.tintG, tb = p.tintB;
    uint32_t px32;
    if (p.bilinear) {
        const Fixed x = u - kOne / 2, y = v - kOne / 2;
        uint32_t q[4];
        if (!neighbours(s, static_cast<int>(x >> 16), static_cast<int>(y >> 16), q)) return;
        px32 =
            interpolate(q[0], q[1], q[2], q[3], static_cast<int>((x >> 9) & 0x7f), static_cast<int>((y >> 9) & 0x7f));
    } else {
        const int x0 = static_cast<int>((u - 1) >> 16), y0 = static_cast<int>((v - 1) >> 16);
        if (x0 < 0 || x0 >= s.width || y0 < 0 || y0 >= s.height) return;
        px32 = s.pixels[static_cast<std::ptrdiff_t>(y0) * s.stride + x0];
    }
    put<kOp>(dst, px32, (tr & tg & tb) != 255, tr, tg, tb, p.opacity);
}

#if defined(__SSE2__)
// Pixels [from, to) of one row of a turned bilinear picture, the first
// sampled at (u, v) and each next one (du, dv) further. Pixels whose four
// neighbours are inside go two at a time, the rest one at a time.
template <Op kOp>
void turnedRow(uint32_t* out, int from, int to, Fixed u, Fixed v, Fixed du, Fixed dv, const Source& s, __m128i mul,
               bool plain) {
    const uint32_t* const pixels = s.pixels;
    const std::ptrdiff_t stride = s.stride;
    // Pairs whose neighbours are all readable (the margin holds transparent pixels).
    const int margin = s.margin;
    const unsigned lastX = static_cast<unsigned>(s.width - 1 + 2 * margin);
    const unsigned lastY = static_cast<unsigned>(s.height - 1 + 2 * margin);
    const __m128i mul2 = _mm_unpacklo_epi64(mul, mul);
    const Weights& wt = weights();
    int i = from;
    for (; i + 1 < to; i += 2, u += 2 * du, v += 2 * dv) {
        const Fixed xa = u - kOne / 2, ya = v - kOne / 2, xb = xa + du, yb = ya + dv;
        const int xa0 = static_cast<int>(xa >> 16), ya0 = static_cast<int>(ya >> 16);
        const int xb0 = static_cast<int>(xb >> 16), yb0 = static_cast<int>(yb >> 16);
        if (static_cast<unsigned>(xa0 + margin) >= lastX || static_cast<unsigned>(ya0 + margin) >= lastY ||
            static_cast<unsigned>(xb0 + margin) >= lastX || static_cast<unsigned>(yb0 + margin) >= lastY) {
            turnedBilinear<kOp>(out[i], u, v, s, mul, plain);
            turnedBilinear<kOp>(out[i + 1], u + du, v + dv, s, mul, plain);
            continue;
        }
        const uint32_t* ra = pixels + static_cast<std::ptrdiff_t>(ya0) * stride + xa0;
        const uint32_t* rb = pixels + static_cast<std::ptrdiff_t>(yb0) * stride + xb0;
        const __m128i ta = loadPair(ra), ba = loadPair(ra + stride);
        const __m128i tb = loadPair(rb), bb = loadPair(rb + stride);
        if (transparent(ta, ba, tb, bb)) continue;
        const int dya = static_cast<int>((ya >> 9) & 0x7f), dyb = static_cast<int>((yb >> 9) & 0x7f);
        const int dxa = static_cast<int>((xa >> 9) & 0x7f), dxb = static_cast<int>((xb >> 9) & 0x7f);
        put2<kOp>(out + i,
                  across2(columns(ta, ba, load(wt.stay[dya]), load(wt.move[dya])),
                          columns(tb, bb, load(wt.stay[dyb]), load(wt.move[dyb])), load(wt.across[dxa]),
                          load(wt.across[dxb])),
                  mul2, plain);
    }
    if (i < to) turnedBilinear<kOp>(out[i], u, v, s, mul, plain);
}
#endif

// A turned picture, transparent outside: each row visits only the pixels
// whose samples can reach the picture.
template <Op kOp>
void drawTurned(const Target& t, const Source& s, const Params& p, int rowFrom, int rowTo, int touched[4]) {
    const Fixed m0 = toFixed(p.m[0]), m1 = toFixed(p.m[1]), m2 = toFixed(p.m[2]), m3 = toFixed(p.m[3]);
    const Fixed m4 = toFixed(p.m[4]), m5 = toFixed(p.m[5]);
    const int w = s.width, h = s.height;
#if defined(__SSE2__)
    const __m128i mul = multiplier(p.tintR, p.tintG, p.tintB, p.opacity);
    const bool plain = (p.tintR & p.tintG & p.tintB) == 255 && p.opacity == 255;
#endif
    // Where the samples fall inside the picture (half a pixel out).
    const double yc = rowFrom + 0.5;
    RowLimit across(p.m[0], p.m[2] * yc + p.m[4], p.m[2], -0.5, w + 0.5);
    RowLimit down(p.m[1], p.m[3] * yc + p.m[5], p.m[3], -0.5, h + 0.5);
    Bounds bounds;
    for (int j = rowFrom; j < rowTo; ++j, across.next(), down.next()) {
        const Span span = down.cut(across.cut(Span{t.x0, t.x1}));
        if (span.from >= span.to) continue;
        const Fixed px = static_cast<Fixed>(span.from) * kOne + kOne / 2, py = static_cast<Fixed>(j) * kOne + kOne / 2;
        Fixed u = ((m0 * px + m2 * py + kOne / 2) >> 16) + m4;
        Fixed v = ((m1 * px + m3 * py + kOne / 2) >> 16) + m5;
        uint32_t* out = t.pixels + static_cast<std::ptrdiff_t>(j) * t.stride;
#if defined(__SSE2__)
        if (p.bilinear) {
            turnedRow<kOp>(out, span.from, span.to, u, v, m0, m1, s, mul, plain);
            bounds.add(span.from, span.to, j);
            continue;
        }
#endif
        for (int i = span.from; i < span.to; ++i, u += m0, v += m1) turnedPixel<kOp>(out[i], u, v, s, p);
        bounds.add(span.from, span.to, j);
    }
    bounds.write(touched);
}

template <Op kOp>
void drawWith(const Target& t, const Source& s, const Params& p, int from, int to, int touched[4]) {
    if (p.pad)
        drawUpright<kOp>(t, s, p, from, to, touched);
    else
        drawTurned<kOp>(t, s, p, from, to, touched);
}

}  // namespace

void draw(const Target& t, const Source& s, const Params& p, int touched[4]) {
    touched[0] = touched[1] = touched[2] = touched[3] = 0;
    if (!t.pixels || !s.pixels || s.width <= 0 || s.height <= 0 || p.opacity == 0) return;
    if (t.x0 >= t.x1 || t.y0 >= t.y1) return;
    if (p.pad && (p.m[1] != 0 || p.m[2] != 0)) return;
    int from = t.y0, to = t.y1;
    if (p.pad) {
        from = std::max(from, static_cast<int>(std::floor(p.box[1])));
        to = std::min(to, static_cast<int>(std::ceil(p.box[3])));
    } else {
        // The rows the source's corners (half a pixel out) reach.
        const double det = p.m[0] * p.m[3] - p.m[1] * p.m[2];
        if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;
        // Source to device: the inverse of m (only its y row is needed).
        const double ib = -p.m[1] / det, id = p.m[0] / det;
        const double ity = -(ib * p.m[4] + id * p.m[5]);
        double lo = 1e30, hi = -1e30;
        const double us[2] = {-0.5, s.width + 0.5}, vs[2] = {-0.5, s.height + 0.5};
        for (double u : us)
            for (double v : vs) {
                const double y = ib * u + id * v + ity;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        if (!(lo < hi)) return;
        from = std::max(from, static_cast<int>(std::floor(std::max(-1e9, lo - 1))));
        to = std::min(to, static_cast<int>(std::ceil(std::min(1e9, hi + 1))));
    }
    if (from >= to) return;
    if (p.op == Op::Add)
        drawWith<Op::Add>(t, s, p, from, to, touched);
    else
        drawWith<Op::Over>(t, s, p, from, to, touched);
}

}  // namespace stage::blit
