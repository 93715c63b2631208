/*
 * Splits each row of a premultiplied picture into stretches to copy or to blend, then lays those
 * stretches over a frame as often as asked. build() records the stretches in spans_, with rows_
 * telling where each row's share begins, and paintOver() clips them to the target and hands them
 * to memcpy or to blendRun(). The pixels themselves are not kept, so paintOver() must be given the
 * same picture that build() saw. The box it reports covers the clipped stretches, including pixels
 * that a blend left unchanged.
 */
#include "stage/render/PicturePaint.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>

namespace stage::blit {
namespace {

// Empty stretches shorter than this inside a row are blended through (a
// blend of nothing leaves the frame as it is); shorter opaque stretches are
// blended too. Both keep the number of stretches down on ragged edges.
constexpr int kGap = 8;
constexpr int kOpaqueRun = 8;

// Only a pixel that is all zero leaves the frame alone under OVER.
inline bool empty(uint32_t p) { return p == 0; }
// Alpha is the top byte, so one comparison of the whole word tells whether it is 255, whatever the
// colour bytes hold.
inline bool solid(uint32_t p) { return p >= 0xff000000u; }

#if defined(__SSE2__)
// s + d * (255 - alpha(s)) / 255 for four pixels, rounded as cairo rounds.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    // For a byte, xor with 255 is 255 - alpha. The shift and or below copy it into both 16-bit
    // halves, so that after unpacking each of a pixel's four channels has its own factor.
    __m128i inv = _mm_xor_si128(_mm_srli_epi32(s, 24), _mm_set1_epi32(255));
    inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    const __m128i k0080 = _mm_set1_epi16(0x80), k0101 = _mm_set1_epi16(0x101);
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv, inv));
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv, inv));
    // Division by 255 without dividing: for d = 200 and inv = 127 the product is 25400, adding
    // 0x80 gives 25528, and the high half of 25528 * 257 is 100, the rounded value of 99.6. The
    // largest sum, 255 * 255 + 128 = 65153, still fits in 16 bits.
    lo = _mm_mulhi_epu16(_mm_adds_epu16(lo, k0080), k0101);
    hi = _mm_mulhi_epu16(_mm_adds_epu16(hi, k0080), k0101);
    // The saturating add holds a channel at 255 where the source colour is larger than its alpha,
    // instead of letting it wrap to dark.
    return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}

inline uint32_t over1(uint32_t s, uint32_t d) {
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(over4(_mm_cvtsi32_si128(static_cast<int>(s)), _mm_cvtsi32_si128(static_cast<int>(d)))));
}
#else
inline uint32_t over1(uint32_t s, uint32_t d) {
    const uint32_t inv = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t t = ((d >> shift) & 255) * inv + 0x80;
        // The same rounding as in over4: 25528 gives (99 + 25528) >> 8 = 100, so builds with and
        // without SSE2 agree.
        t = ((t >> 8) + t) >> 8;
        out |= std::min(255u, t + ((s >> shift) & 255)) << shift;
    }
    return out;
}
#endif

// d and s each hold n pixels and need no alignment. The shortcuts give what the full blend would
// give, so they change only the speed.
void blendRun(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), full)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(sv, dv));
    }
#endif
    // Takes the last one to three pixels after the groups of four, or the whole run where SSE2 is
    // absent.
    for (; i < n; ++i) {
        if (solid(s[i]))
            d[i] = s[i];
        else if (!empty(s[i]))
            d[i] = over1(s[i], d[i]);
    }
}

}  // namespace

void PictureSpans::build(const uint32_t* pixels, int stride, int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The leading 0 lets row r be read as rows_[r] to rows_[r + 1] even for the first row. There
    // are height_ + 1 entries, and an empty row repeats the number before it.
    rows_.assign(1, 0);
    spans_.clear();
    opaque_ = width_ > 0 && height_ > 0;
    auto add = [this](int x, int end, bool isOpaque) { spans_.push_back(Span{x, end - x, isOpaque}); };
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        int x = 0;
        while (x < width_) {
            while (x < width_ && empty(row[x])) ++x;
            // Getting past column 0 here means either that the row began with empty pixels or that
            // a gap ended the stretch before; both rule out an opaque picture.
            if (x > 0) opaque_ = false;
            if (x == width_) break;
            // A stretch that ends where kGap empty pixels begin.
            const int start = x;
            // end stays just behind the last pixel that is not empty, so the empty pixels counted
            // in zeros are left out of the stretch unless more picture follows within the gap.
            int end = x, zeros = 0;
            for (; x < width_; ++x) {
                if (!empty(row[x])) {
                    zeros = 0;
                    end = x + 1;
                } else if (++zeros == kGap) {
                    break;
                }
            }
            // Opaque runs long enough are copied; the rest is blended.
            int blendFrom = start;
            // For pixels 2 to 4 see-through and 5 to 14 opaque, i reaches 5 and j 15. The run of
            // 10 is long enough, so [2, 5) is added for blending and [5, 15) for copying. A
            // shorter opaque run leaves blendFrom alone and is blended with its neighbours.
            for (int i = start; i < end;) {
                if (!solid(row[i])) {
                    opaque_ = false;
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && solid(row[j])) ++j;
                if (j - i >= kOpaqueRun) {
                    if (blendFrom < i) add(blendFrom, i, false);
                    add(i, j, true);
                    blendFrom = j;
                }
                i = j;
            }
            if (blendFrom < end) add(blendFrom, end, false);
            if (end < width_) opaque_ = false;
        }
        rows_.push_back(static_cast<uint32_t>(spans_.size()));
    }
}

void PictureSpans::paintOver(const Target& target, const uint32_t* pixels, int stride, int x, int y,
                             int touched[4]) const {
    // Set first, so that each early return reports an empty box.
    touched[0] = touched[1] = touched[2] = touched[3] = 0;
    const int y0 = std::max(target.y0, y), y1 = std::min(target.y1, y + height_);
    const int x0 = std::max(target.x0, x), x1 = std::min(target.x1, x + width_);
    if (y0 >= y1 || x0 >= x1) return;
    int tx0 = INT_MAX, ty0 = INT_MAX, tx1 = INT_MIN, ty1 = INT_MIN;
    for (int ty = y0; ty < y1; ++ty) {
        const int r = ty - y;
        const uint32_t* src = pixels + static_cast<std::ptrdiff_t>(r) * stride;
        uint32_t* dst = target.pixels + static_cast<std::ptrdiff_t>(ty) * target.stride;
        bool any = false;
        for (uint32_t k = rows_[static_cast<size_t>(r)], end = rows_[static_cast<size_t>(r) + 1]; k < end; ++k) {
            const Span& s = spans_[k];
            const int a = std::max(x + s.x, x0), b = std::min(x + s.x + s.length, x1);
            if (a >= b) {
                // A row's stretches run from left to right, so once one starts beyond the right
                // bound the rest do too. One that merely ends before the left bound is skipped.
                if (x + s.x >= x1) break;
                continue;
            }
            if (s.opaque)
                std::memcpy(dst + a, src + (a - x), static_cast<size_t>(b - a) * 4);
            else
                blendRun(dst + a, src + (a - x), b - a);
            tx0 = std::min(tx0, a);
            tx1 = std::max(tx1, b);
            any = true;
        }
        if (any) {
            ty0 = std::min(ty0, ty);
            ty1 = ty + 1;
        }
    }
    if (tx0 >= tx1) return;
    touched[0] = tx0;
    touched[1] = ty0;
    touched[2] = tx1;
    touched[3] = ty1;
}

}  // namespace stage::blit
