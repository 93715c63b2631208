#pragma once
// A picture ready to draw: premultiplied ARGB32 pixels held by the renderer.
// Sizes are in pixels; one design point per pixel, so the content size is
// the pixel size.
#include <cstdint>
#include <memory>
#include <string>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/render/RenderTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class Image;

class Texture2D : public Ref {
public:
    // Transparent black, w x h pixels (render targets).
    static Texture2D* create(int width, int height);
    ~Texture2D() override;

    bool initWithImage(Image* image);
    bool initWithSize(int width, int height);
    // A picture file of the given size (read from its header), decoded when
    // its pixels are first needed. A file that then fails to decode is
    // logged once and shows transparent.
    bool initWithFile(const std::string& fullPath, int width, int height);
    bool isDecoded() const { return surface_ != nullptr || pending_.empty(); }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPremultipliedAlpha() const { return true; }

    // The pixels as a straight RGBA image, rows from the top, made on first
    // use and kept until the texture changes.
    Image* getImage() const;
    // A new straight RGBA copy; the caller owns one reference.
    Image* newImage() const;
    // x, y from the top-left; straight alpha; out of range transparent.
    Color4B getPixel(int x, int y) const;
    // How many pixels of the rectangle (pixels, top-left origin, clipped to
    // the texture) have an alpha above 0. Reads the pixels in place.
    size_t countPixelsWithAlpha(int x, int y, int w, int h) const;

    // Default sampling of sprites that do not choose their own.
    void setAliasTexParameters() { filter_ = TextureFilter::NEAREST; }
    void setAntiAliasTexParameters() { filter_ = TextureFilter::LINEAR; }
    TextureFilter getFilter() const { return filter_; }

    // The key it is cached under (full path), empty when not from a file.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

    // ---- renderer side
    cairo_surface_t* getSurface() const { return pending_.empty() ? surface_ : decode(); }
    // Call after drawing into the surface: drops derived copies.
    void markDirty();
    // A copy of the sub-rectangle (pixels, top-left origin) multiplied by the
    // colour; cached by rectangle and colour until the texture changes.
    cairo_surface_t* getTintedSurface(const Color3B& tint, int x, int y, int w, int h) const;
    // The same with a transparent frame of one pixel around it ((w + 2) x
    // (h + 2)), for samplers that read a pixel past the edge.
    cairo_surface_t* getFramedSurface(const Color3B& tint, int x, int y, int w, int h) const;
    uint64_t getVersion() const { return version_; }

    Texture2D();

private:
    cairo_surface_t* decode() const;
    // A tinted copy (kind: the colour) or a framed one, cached.
    cairo_surface_t* derivedSurface(uint32_t kind, int x, int y, int w, int h) const;

    mutable cairo_surface_t* surface_ = nullptr;
    mutable std::string pending_;  // the file still to decode
    int width_ = 0, height_ = 0;
    TextureFilter filter_ = TextureFilter::LINEAR;
    std::string path_;
    uint64_t version_ = 0;
    mutable RefPtr<Image> image_;
    mutable uint64_t imageVersion_ = ~0ull;
    struct Tint;
    mutable std::unique_ptr<Tint> tint_;
};

}  // namespace stage
