#include "Kitchen/EraseMask.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Sprite.h"

using namespace stage;

namespace {
constexpr const char* kTag = "erasemask";
}

EraseMask::~EraseMask() = default;

bool EraseMask::create(Node* picture, int w, int h) {
    _texture = nullptr;
    _w = _h = 0;
    _left = 0;
    RenderTexture* rt = RenderTexture::create(w, h);
    if (!rt) {
        STAGE_LOG_ERROR(kTag, "no mask of %d x %d; nothing is left to rub away", w, h);
        return false;
    }
    _texture = rt;
    _w = w;
    _h = h;
    if (picture) {
        RefPtr<Node> keep(picture);
        picture->removeFromParent();
        picture->setAnchorPoint(Vec2::ZERO);
        picture->setPosition(Vec2::ZERO);
        rt->begin();
        rt->draw(picture);
        rt->end();
    }
    _left = rt->countPixelsWithAlpha();
    return true;
}

bool EraseMask::createFromSprite(Node* sprite) {
    if (!sprite) {
        STAGE_LOG_ERROR(kTag, "no mask picture; nothing is left to rub away");
        _texture = nullptr;
        _w = _h = 0;
        _left = 0;
        return false;
    }
    const Size size = sprite->getContentSize();
    return create(sprite, static_cast<int>(size.width), static_cast<int>(size.height));
}

void EraseMask::attach(Node* parent, int z, const Vec2& position) {
    if (!_texture) return;
    _texture->removeFromParent();
    _texture->setPosition(position);
    if (parent) parent->addChild(_texture.get(), z);
}

bool EraseMask::buildOnPanel(Node* sprite, Node* panel, int z) {
    if (!createFromSprite(sprite)) return false;
    if (panel) {
        const Size size = panel->getContentSize();
        attach(panel, z, Vec2(size.width * 0.5f * panel->getScaleX(), size.height * 0.5f * panel->getScaleY()));
    }
    return true;
}

// ---------------------------------------------------------------- erasers

DrawNode* EraseMask::makeEraser() const {
    DrawNode* eraser = DrawNode::create(2);
    eraser->drawSolidCircle(Vec2::ZERO, _radius, 0, kEraserSegments, Color4F(0, 0, 0, 0));
    eraser->setBlendFunc(BlendFunc{GL_ONE, GL_ZERO});
    return eraser;
}

void EraseMask::setRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    for (RefPtr<DrawNode>& eraser : _pool) {
        eraser->clear();
        eraser->drawSolidCircle(Vec2::ZERO, _radius, 0, kEraserSegments, Color4F(0, 0, 0, 0));
    }
}

Vec2 EraseMask::toMaskSpace(const Vec2& world) const {
    if (!_texture) return Vec2::ZERO;
    return _texture->getSprite()->convertToNodeSpace(world);
}

void EraseMask::resetTrail() {
    _used = 0;
    _previous = Vec2::ZERO;
}

void EraseMask::addDrawNodeAt(const Vec2& p) {
    if (_pool.size() <= static_cast<size_t>(_used)) _pool.emplace_back(makeEraser());
    _pool[static_cast<size_t>(_used)]->setPosition(p);
    ++_used;
}

void EraseMask::placeEraser(const Vec2& p) {
    _used = 0;
    addDrawNodeAt(p);
}

void EraseMask::placeAlong(const Vec2& p) {
    if (_previous != Vec2::ZERO) {
        const int d = static_cast<int>(_previous.distance(p));
        if (d >= 1) {
            const int n = (d + kEraserSpacing - 1) / kEraserSpacing;
            const Vec2 step = (p - _previous) / static_cast<float>(n);
            for (int i = 0; i <= n; ++i) addDrawNodeAt(_previous + step * static_cast<float>(i));
        }
    } else {
        addDrawNodeAt(p);
    }
    _previous = p;
}

DrawNode* EraseMask::eraser(size_t i) const { return i < _pool.size() ? _pool[i].get() : nullptr; }

void EraseMask::stamp() {
    if (!_texture || _used <= 0) return;
    // The pixels the discs can touch: their boxes, one pixel wider.
    const float reach = _radius + 1;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < _used; ++i) {
        const Vec2& p = _pool[static_cast<size_t>(i)]->getPosition();
        x0 = std::min(x0, p.x - reach);
        y0 = std::min(y0, p.y - reach);
        x1 = std::max(x1, p.x + reach);
        y1 = std::max(y1, p.y + reach);
    }
    const Rect touched(x0, y0, x1 - x0, y1 - y0);
    const size_t before = _texture->countPixelsWithAlpha(touched);
    _texture->begin();
    for (int i = 0; i < _used; ++i) _texture->draw(_pool[static_cast<size_t>(i)].get());
    _texture->end();
    const size_t after = _texture->countPixelsWithAlpha(touched);
    const size_t gone = before > after ? before - after : 0;
    _left = _left > gone ? _left - gone : 0;
}

// ---------------------------------------------------------------- coverage

float EraseMask::shareLeft() const {
    const size_t total = pixelsTotal();
    if (!_texture || total == 0) return 0.0f;
    return static_cast<float>(_left) / static_cast<float>(total);
}

size_t EraseMask::countPixelsLeft() const {
    if (!_texture) return 0;
    RefPtr<Image> image = RefPtr<Image>::adopt(_texture->newImage(true));
    const int w = std::min(_w, image->getWidth()), h = std::min(_h, image->getHeight());
    const uint8_t* px = image->getData();
    size_t n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += px[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3] != 0;
    return n;
}

bool EraseMask::passes(double threshold) {
    if (static_cast<double>(shareLeft()) >= threshold) return false;
    if (_texture) _texture->setVisible(false);
    return true;
}
