#pragma once
// Painting a picture over the frame, unturned and unscaled at whole pixels,
// many times as it is (the kept picture of a run of parts that stays the
// same). Its rows are split once into stretches that are empty, opaque or
// partly see-through, so a paint skips the empty pixels, copies the opaque
// ones and blends only the rest, with the sums cairo's OVER uses: the
// pixels come out the same as painting the picture with cairo.
#include <cstdint>
#include <vector>

#include "stage/render/PictureBlit.h"

namespace stage::blit {

class PictureSpans {
public:
    // Splits the rows of a width x height premultiplied picture (stride in
    // pixels).
    void build(const uint32_t* pixels, int stride, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Every pixel opaque.
    bool opaque() const { return opaque_; }
    // The picture's pixels (as built) laid over the target with their
    // top-left pixel at (x, y), only inside the target's bounds. The box of
    // pixels written goes to `touched` (x0, y0, x1, y1; empty when x0 >= x1).
    void paintOver(const Target& target, const uint32_t* pixels, int stride, int x, int y, int touched[4]) const;

private:
    struct Span {
        int x = 0, length = 0;
        bool opaque = false;
    };
    std::vector<uint32_t> rows_;  // the spans of row r: [rows_[r], rows_[r + 1])
    std::vector<Span> spans_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
};

}  // namespace stage::blit
