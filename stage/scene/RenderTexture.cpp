/*
 * Lets node trees be drawn into a texture and shows that texture through a child sprite. Between
 * begin() and end() a single RenderContext over the texture's surface serves the draw() calls;
 * outside that span draw() passes the tree to SceneRenderer instead. Clearing goes straight to the
 * surface with a cairo context of its own, so it works in both states. The reading side copies
 * pixels out for images and files or counts them in place, converting between the y-up texture
 * space and rows stored from the top.
 */
#include "stage/scene/RenderTexture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/render/Texture2D.h"
#include "stage/scene/Director.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/scene/Sprite.h"
#include "stage/storage/FileUtils.h"

namespace stage {
namespace {
constexpr const char* kTag = "RenderTexture";
constexpr int kMaxSide = 8192;
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height)) {
        // Dropping the only reference runs the destructor, which copes with members that init has
        // not set yet.
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    // The context draws on the texture's surface, so it goes before the texture is released.
    delete ctx_;
    if (sprite_) sprite_->release();
    if (texture_) texture_->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        STAGE_LOG_ERROR(kTag, "bad render texture size %d x %d", width, height);
        return false;
    }
    if (!Node::init()) return false;
    Texture2D* t = Texture2D::create(width, height);
    if (!t) return false;
    t->retain();
    texture_ = t;
    sprite_ = Sprite::createWithTexture(texture_);
    // This reference is separate from the one the child list holds, so sprite_ stays valid even if
    // the sprite is removed from the node. The destructor gives it back.
    sprite_->retain();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    setContentSize(Size(w, h));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite_->setPosition(w / 2, h / 2);
    addChild(sprite_);
    return true;
}

int RenderTexture::getPixelsWide() const { return texture_ ? texture_->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return texture_ ? texture_->getPixelsHigh() : 0; }

void RenderTexture::begin() {
    // A second begin() before end() keeps the running context; begin/end pairs do not nest.
    if (ctx_ || !texture_) return;
    ctx_ = new RenderContext(texture_->getSurface(),
                             Rect(0, 0, static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!texture_) return;
    cairo_t* cr = cairo_create(texture_->getSurface());
    // SOURCE replaces the pixels, alpha included. With cairo's default OVER, clearing to a
    // transparent colour would leave the old picture in place.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(b, 0.f, 1.f),
                          std::clamp(a, 0.f, 1.f));
    cairo_paint(cr);
    cairo_destroy(cr);
    texture_->markDirty();
}

void RenderTexture::draw(Node* n) {
    if (!n || !texture_) return;
    if (ctx_) {
        // Identity stands in for the parent's transform, so the node's own position, scale and
        // rotation still apply.
        n->visit(*ctx_, AffineTransform::identity());
        texture_->markDirty();
    } else {
        SceneRenderer::renderNodeTree(texture_, n, AffineTransform::identity());
    }
}

void RenderTexture::end() {
    if (!ctx_) return;
    delete ctx_;
    ctx_ = nullptr;
    texture_->markDirty();
}

void RenderTexture::visit(RenderContext& ctx, const AffineTransform& parentToWorld) {
    // Never show the texture inside itself.
    if (&ctx == ctx_) return;
    Node::visit(ctx, parentToWorld);
}

Image* RenderTexture::newImage(bool flipImage) const {
    // Even without a texture the result is a real, empty image, so the caller can release it
    // without a check.
    if (!texture_) return new Image();
    Image* img = texture_->newImage();
    if (!flipImage && !img->isEmpty()) {
        // Rows from the bottom.
        const size_t row = static_cast<size_t>(img->getWidth()) * 4;
        uint8_t* d = img->getData();
        std::vector<uint8_t> tmp(row);
        // Swaps rows in pairs from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places
        // and row 2 stays.
        for (int y = 0, h = img->getHeight(); y < h / 2; ++y) {
            uint8_t* a = d + static_cast<size_t>(y) * row;
            uint8_t* b = d + static_cast<size_t>(h - 1 - y) * row;
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    return img;
}

size_t RenderTexture::countPixelsWithAlpha(const Rect& r) const {
    if (!texture_) return 0;
    // Pixel columns and rows whose centres lie in the rectangle.
    const int h = getPixelsHigh();
    // Column x has its centre at x + 0.5, so ceil(edge - 0.5) is the first column whose centre is
    // at or past the edge. A span from 0.4 to 2.6 gives 0 and 3, that is columns 0, 1 and 2. The
    // end is exclusive, so rectangles that share an edge never count a pixel twice.
    const int x0 = static_cast<int>(std::ceil(r.getMinX() - 0.5f));
    const int x1 = static_cast<int>(std::ceil(r.getMaxX() - 0.5f));
    const int b0 = static_cast<int>(std::ceil(r.getMinY() - 0.5f));
    const int b1 = static_cast<int>(std::ceil(r.getMaxY() - 0.5f));
    // Rows from the bottom b0..b1-1 are rows from the top h-b1..h-b0-1.
    return texture_->countPixelsWithAlpha(x0, h - b1, x1 - x0, b1 - b0);
}

size_t RenderTexture::countPixelsWithAlpha() const {
    return texture_ ? texture_->countPixelsWithAlpha(0, 0, getPixelsWide(), getPixelsHigh()) : 0;
}

bool RenderTexture::saveToFile(const std::string& fileName, Format format, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&, bool)> callback) {
    auto* files = FileUtils::getInstance();
    std::string full;
    bool ok = false;
    if (fileName.empty()) {
        STAGE_LOG_ERROR(kTag, "saveToFile: empty file name");
    } else {
        full = FileUtils::isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
        size_t slash = full.find_last_of('/');
        // A slash at position 0 means the file sits in the root, where there is no folder to make.
        // The outcome of creating the folder is not checked here; a failure shows when the write
        // fails.
        if (slash != std::string::npos && slash > 0) files->createDirectory(full.substr(0, slash));
        // newImage() hands over a reference, and adopt takes it without adding another, so the
        // image is freed at the end of this block.
        RefPtr<Image> img = RefPtr<Image>::adopt(newImage(true));
        ok = format == Format::JPEG ? img->saveToJPEG(full) : img->saveToPNG(full, isRGBA);
        if (!ok) STAGE_LOG_ERROR(kTag, "could not save %s", full.c_str());
    }
    if (callback) {
        // The callback runs later, so the captured reference keeps this node alive until then. It
        // is queued after failures as well; for an empty name the path it receives is empty.
        RefPtr<RenderTexture> self(this);
        Director::getInstance()->performFunctionInMainThread(
            [self, callback = std::move(callback), full, ok] { callback(self.get(), full, ok); });
    }
    return ok;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&, bool)> callback) {
    std::string lower = fileName;
    // Only the copy used for the comparison is lowered; the file keeps its given name. The
    // unsigned char parameter matters because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool jpeg = lower.size() >= 4 && (lower.ends_with(".jpg") || lower.ends_with(".jpeg"));
    return saveToFile(fileName, jpeg ? Format::JPEG : Format::PNG, isRGBA, std::move(callback));
}

// Drawn into at any time.
uint64_t RenderTexture::drawStamp() const { return kDrawChanging; }

}  // namespace stage
