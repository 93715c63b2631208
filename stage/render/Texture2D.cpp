/*
 * Holds a picture as a premultiplied cairo image surface and makes other forms of it on demand. A
 * texture is filled at once from a size or an Image, or is given a file that getSurface decodes on
 * first use. Changes go through markDirty, which raises version_; the straight-alpha Image and the
 * tinted or framed copies each remember the version they were made from and are rebuilt when it no
 * longer matches. Code here that writes pixels through the raw pointer flushes the surface first
 * and marks it dirty afterwards, as cairo requires.
 */
#include "stage/render/Texture2D.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "stage/base/Log.h"
#include "stage/render/Image.h"

namespace stage {

// Tinted copies by region and colour (the slots of one skeleton share a
// page in many colours), and framed ones by region. Dropped whole when the
// texture changes or when they hold more pixels than kTintPixels.
struct Texture2D::Tint {
    // The rectangle is stored after clamping, so requests that clamp to the same area share one
    // copy.
    struct Key {
        int x, y, w, h;
        uint32_t rgb;  // with kFramed for a framed copy
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // The casts to uint32_t keep a negative int from spreading sign bits over the upper
            // half. The last shift mixes high bits into the low ones, which pick the bucket.
            uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(k.x)) << 32) ^ static_cast<uint32_t>(k.y);
            v = v * 0x9E3779B97F4A7C15ull ^
                ((static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 32) | static_cast<uint32_t>(k.h));
            v = v * 0x9E3779B97F4A7C15ull ^ k.rgb;
            return static_cast<size_t>(v ^ (v >> 29));
        }
    };
    // Owns one reference to each surface, released in clear().
    std::unordered_map<Key, cairo_surface_t*, KeyHash> copies;
    // Sum of the copies' areas, frames included; compared with kTintPixels before a copy is added.
    size_t pixels = 0;
    // The texture version the copies were made from.
    uint64_t version = 0;
    void clear() {
        for (auto& [key, surface] : copies) cairo_surface_destroy(surface);
        copies.clear();
        pixels = 0;
    }
    ~Tint() { clear(); }
};

namespace {

constexpr const char* kTag = "Texture2D";
constexpr int kMaxSide = 8192;
// 4,194,304 pixels, which is 16 MiB at four bytes each.
constexpr size_t kTintPixels = 4u << 20;
// Marks a framed copy's key among the tinted ones (no colour has it).
constexpr uint32_t kFramed = 1u << 24;

// Matches cairo's ARGB32, a native-endian 32-bit word with alpha in the top byte. The colours must
// already be multiplied by alpha.
inline uint32_t packPremultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

}  // namespace

// Null on a bad size or a failed allocation. The result is autoreleased, so a caller that keeps it
// must take its own reference.
Texture2D* Texture2D::create(int width, int height) {
    auto* t = new Texture2D();
    if (!t->initWithSize(width, height)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The new surface is made before the old one is dropped, so a failure leaves the texture as it
// was. Clearing pending_ cancels a decode still waiting, which would otherwise replace the new
// surface.
bool Texture2D::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        STAGE_LOG_ERROR(kTag, "bad texture size %d x %d", width, height);
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        STAGE_LOG_ERROR(kTag, "cannot make a %d x %d texture", width, height);
        cairo_surface_destroy(s);
        return false;
    }
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = s;
    pending_.clear();
    width_ = width;
    height_ = height;
    markDirty();
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) return false;
    if (!initWithSize(image->getWidth(), image->getHeight())) return false;
    cairo_surface_flush(surface_);
    unsigned char* dst = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const uint8_t* src = image->getData();
    const bool pre = image->hasPremultipliedAlpha();
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride);
        const uint8_t* s = src + static_cast<size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x, s += 4) {
            uint8_t a = s[3];
            // Straight colours are multiplied by alpha with rounding: 200 at alpha 128 gives
            // (25600 + 127) / 255 = 100. Opaque pixels need no change.
            if (pre || a == 255)
                row[x] = packPremultiplied(s[0], s[1], s[2], a);
            else
                row[x] = packPremultiplied(static_cast<uint8_t>((s[0] * a + 127) / 255),
                                           static_cast<uint8_t>((s[1] * a + 127) / 255),
                                           static_cast<uint8_t>((s[2] * a + 127) / 255), a);
        }
    }
    cairo_surface_mark_dirty(surface_);
    if (!image->getFilePath().empty()) path_ = image->getFilePath();
    // initWithSize has already raised the version, but the pixels were written after that, so it
    // is raised again.
    markDirty();
    return true;
}

// Only records the file and its size; the file is not opened here, so true does not mean that it
// can be decoded. A surface from before is dropped at once.
bool Texture2D::initWithFile(const std::string& fullPath, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || fullPath.empty()) return false;
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = width;
    height_ = height;
    pending_ = fullPath;
    path_ = fullPath;
    markDirty();
    return true;
}

// Runs from getSurface while a file is pending. Either way of filling the surface raises version_,
// so code that compares versions must call getSurface first.
cairo_surface_t* Texture2D::decode() const {
    // Taken into a local because the init calls below clear pending_, while the name is still
    // needed for the log and path_. Emptying it first also means that a failed decode is not tried
    // again.
    const std::string file = std::move(pending_);
    pending_.clear();
    auto* self = const_cast<Texture2D*>(this);
    Image image;
    const int w = width_, h = height_;
    // The size was given out before decoding, so a picture of another size counts as a failure and
    // does not resize the texture.
    if (image.initWithImageFile(file) && image.getWidth() == w && image.getHeight() == h) {
        self->initWithImage(&image);
    } else {
        STAGE_LOG_WARN(kTag, "picture %s could not be decoded; it shows transparent", file.c_str());
        self->initWithSize(w, h);
    }
    self->path_ = file;
    return surface_;
}

void Texture2D::markDirty() { ++version_; }

// Undoes the premultiplication with rounding: a stored 100 at alpha 128 gives (25500 + 64) / 128 =
// 199. As 200 is stored as 100 at that alpha, a round trip can be off by a little.
Color4B Texture2D::getPixel(int x, int y) const {
    if (!getSurface() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
    unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    if (a == 0) return Color4B(0, 0, 0, 0);
    if (a == 255) return Color4B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
    // The cap covers a stored channel larger than its alpha, which would otherwise wrap when cut
    // to a byte.
    auto un = [a](unsigned c) { return static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return Color4B(un(r), un(g), un(b), static_cast<uint8_t>(a));
}

// Does not return null: without a surface the caller gets an Image that was never given a size,
// and still owns it.
Image* Texture2D::newImage() const {
    auto* img = new Image();
    if (!getSurface()) return img;
    img->initWithSize(width_, height_);
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint8_t* out = img->getData();
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x, out += 4) {
            const uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Colour is lost at alpha 0, and this branch also avoids dividing by zero.
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return img;
}

Image* Texture2D::getImage() const {
    if (!image_ || imageVersion_ != version_) {
        image_ = RefPtr<Image>::adopt(newImage());
        // version_ is read after newImage(), which may decode the file and raise it. A value saved
        // earlier would make the next call build the image again.
        imageVersion_ = version_;
    }
    return image_.get();
}

cairo_surface_t* Texture2D::getTintedSurface(const Color3B& tint, int x, int y, int w, int h) const {
    return derivedSurface((static_cast<uint32_t>(tint.r) << 16) | (static_cast<uint32_t>(tint.g) << 8) | tint.b, x, y,
                          w, h);
}

// The flag sits just above the 24 colour bits, so a framed and a plain copy with the same colour
// and rectangle have different keys.
cairo_surface_t* Texture2D::getFramedSurface(const Color3B& tint, int x, int y, int w, int h) const {
    return derivedSurface(
        kFramed | (static_cast<uint32_t>(tint.r) << 16) | (static_cast<uint32_t>(tint.g) << 8) | tint.b, x, y, w, h);
}

// Finds or makes the copy for one rectangle and kind. The cache owns the result, and a later call
// may destroy it, so a caller that holds on to it needs its own cairo reference. Null when there
// is no surface or the clamped rectangle is empty.
cairo_surface_t* Texture2D::derivedSurface(uint32_t kind, int x, int y, int w, int h) const {
    if (!getSurface()) return nullptr;
    // Each size is limited to what remains past its origin: in a texture 100 wide, x = 90 and w =
    // 30 leave w = 10.
    x = std::clamp(x, 0, width_);
    y = std::clamp(y, 0, height_);
    w = std::clamp(w, 0, width_ - x);
    h = std::clamp(h, 0, height_ - y);
    if (w == 0 || h == 0) return nullptr;
    if (!tint_) tint_ = std::make_unique<Tint>();
    // Must follow the getSurface() call above, since decoding raises version_ and would make
    // copies built before it stale.
    if (tint_->version != version_) {
        tint_->clear();
        tint_->version = version_;
    }
    const Tint::Key key{x, y, w, h, kind};
    if (auto it = tint_->copies.find(key); it != tint_->copies.end()) return it->second;
    const int margin = (kind & kFramed) ? 1 : 0;
    const int cw = w + 2 * margin, ch = h + 2 * margin;
    // The whole cache is dropped when the new copy would pass the limit. A copy larger than the
    // limit is still made and kept, alone, until the next one is added.
    if (tint_->pixels + static_cast<size_t>(cw) * ch > kTintPixels) tint_->clear();
    // A new image surface is transparent: the frame stays so.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    tint_->copies.emplace(key, copy);
    tint_->pixels += static_cast<size_t>(cw) * ch;
    cairo_surface_flush(surface_);
    cairo_surface_flush(copy);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    const int sstride = cairo_image_surface_get_stride(surface_);
    unsigned char* dst = cairo_image_surface_get_data(copy);
    const int dstride = cairo_image_surface_get_stride(copy);
    const unsigned tr = (kind >> 16) & 255, tg = (kind >> 8) & 255, tb = kind & 255;
    // The AND is 255 only when all three channels are 255; the tint then changes nothing and rows
    // can be copied as they are.
    const bool white = (tr & tg & tb) == 255;
    for (int j = 0; j < h; ++j) {
        auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y + j) * sstride) + x;
        // The margin shifts both row and column: a framed 10 x 4 copy is 12 x 6 and its first
        // source pixel lands at (1, 1).
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(j + margin) * dstride) + margin;
        if (white) {
            std::copy_n(s, w, d);
            continue;
        }
        for (int i = 0; i < w; ++i) {
            uint32_t p = s[i];
            // Scaling premultiplied colour by at most 1 cannot lift it above its alpha, so alpha
            // stays as it is and the pixel remains valid. A channel of 200 under a tint of 128
            // becomes 100.
            uint32_t r = (((p >> 16) & 255) * tr + 127) / 255;
            uint32_t g = (((p >> 8) & 255) * tg + 127) / 255;
            uint32_t b = ((p & 255) * tb + 127) / 255;
            d[i] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

size_t Texture2D::countPixelsWithAlpha(int x, int y, int w, int h) const {
    if (!surface_) return 0;
    // The rectangle is cut to its overlap with the texture, and a negative size counts as 0. For x
    // = -5 and w = 10, columns 0 to 4 are read.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + std::max(0, w)), y1 = std::min(height_, y + std::max(0, h));
    if (x0 >= x1 || y0 >= y1) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    size_t n = 0;
    for (int row = y0; row < y1; ++row) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
        // Alpha is the top byte, so the shift leaves it alone and the comparison adds 1 for each
        // pixel that is not fully transparent.
        for (int col = x0; col < x1; ++col) n += (px[col] >> 24) != 0;
    }
    return n;
}

}  // namespace stage
