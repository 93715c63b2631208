/*
 * Draws the part of a sprite's picture that a percentage leaves visible, and animates that
 * percentage. The setters only store clamped state; getVisiblePolygon() turns it into an outline
 * in node space at each draw, and draw() hands that outline to the context as the clip for one
 * textured quad. The sprite is a source of picture, colour and opacity and is not visited, so
 * drawStamp() has to mix in its state for kept pictures to notice a change. The two actions reach
 * the node through showProgress(), which ends in setPercentage().
 */
#include "stage/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "stage/render/RenderContext.h"
#include "stage/scene/Sprite.h"

namespace stage {
namespace {

// Clips a polygon to the rectangle [0,w] x [0,h] (Sutherland-Hodgman).
std::vector<Vec2> clipToBox(const std::vector<Vec2>& poly, float w, float h) {
    std::vector<Vec2> out = poly;
    // Cuts against one box edge, taking the previous pass's result from out and leaving its own
    // there. Prev starts at the last point so the closing edge is cut too. Cross runs only when
    // exactly one end is inside, so the two ends differ along that axis and the divisions below
    // never divide by zero.
    auto clipEdge = [&out](auto inside, auto cross) {
        std::vector<Vec2> in;
        in.swap(out);
        if (in.empty()) return;
        Vec2 prev = in.back();
        for (const Vec2& cur : in) {
            const bool ci = inside(cur), pi = inside(prev);
            if (ci) {
                if (!pi) out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (pi) {
                out.push_back(cross(prev, cur));
            }
            prev = cur;
        }
    };
    auto atX = [](float x) {
        return [x](Vec2 a, Vec2 b) {
            float t = (x - a.x) / (b.x - a.x);
            return Vec2(x, a.y + (b.y - a.y) * t);
        };
    };
    auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) {
            float t = (y - a.y) / (b.y - a.y);
            return Vec2(a.x + (b.x - a.x) * t, y);
        };
    };
    clipEdge([](Vec2 p) { return p.x >= 0; }, atX(0));
    clipEdge([w](Vec2 p) { return p.x <= w; }, atX(w));
    clipEdge([](Vec2 p) { return p.y >= 0; }, atY(0));
    clipEdge([h](Vec2 p) { return p.y <= h; }, atY(h));
    return out;
}

// Null for a null node or one of another type, which turns the actions into no-ops on such
// targets.
ProgressTimer* asTimer(Node* n) { return dynamic_cast<ProgressTimer*>(n); }

// The percentage at time t of a move from `from` to `to`; lands on `to` exactly.
void showProgress(Node* target, float from, float to, float t) {
    // From 40 to 80, t = 0.5 gives 60. A t below 0 extrapolates, and setPercentage() then holds
    // the result within 0..100.
    if (ProgressTimer* p = asTimer(target)) p->setPercentage(t >= 1 ? to : from + (to - from) * t);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* p = createAuto<ProgressTimer>();
    p->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    p->setSprite(sprite);
    return p;
}

ProgressTimer::~ProgressTimer() = default;

// The node takes the sprite's size at this moment only; draw() stretches the picture if the two
// sizes differ later. A null sprite gives a zero size, hence an empty polygon.
void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float p) {
    // std::clamp would let NaN through, since every comparison with it is false. Infinities also
    // become 0, so positive infinity does not mean full.
    if (!std::isfinite(p)) p = 0;
    percentage_ = std::clamp(p, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

// Returns the outline in node units, or an empty list for an empty box or 0 percent. The radial
// outline can be concave past half a turn, with the midpoint as its inner corner.
std::vector<Vec2> ProgressTimer::getVisiblePolygon() const {
    const Size s = getContentSize();
    const float w = s.width, h = s.height;
    if (w <= 0 || h <= 0 || percentage_ <= 0) return {};
    if (type_ == Type::BAR) {
        const float alpha = percentage_ / 100.f;
        // Size of the bar as a fraction of the box: an axis with rate 0 is always 1, one with rate
        // 1 equals alpha. Halved, it is the reach to each side of the midpoint. With 50 percent,
        // rate (1, 0) and midpoint (0, 0.5), off becomes (0.25, 0.5).
        Vec2 off((1 - barChangeRate_.x) + alpha * barChangeRate_.x, (1 - barChangeRate_.y) + alpha * barChangeRate_.y);
        off = off * 0.5f;
        Vec2 mn = midpoint_ - off, mx = midpoint_ + off;
        // A bar that sticks out of the box is shifted back in, not cut, so its length still
        // matches the percentage. In the example x runs from -0.25 to 0.25 and becomes 0 to 0.5,
        // the left half.
        if (mn.x < 0) {
            mx.x += -mn.x;
            mn.x = 0;
        }
        if (mx.x > 1) {
            mn.x -= mx.x - 1;
            mx.x = 1;
        }
        if (mn.y < 0) {
            mx.y += -mn.y;
            mn.y = 0;
        }
        if (mx.y > 1) {
            mn.y -= mx.y - 1;
            mx.y = 1;
        }
        return {{mn.x * w, mn.y * h}, {mx.x * w, mn.y * h}, {mx.x * w, mx.y * h}, {mn.x * w, mx.y * h}};
    }
    const Vec2 c(midpoint_.x * w, midpoint_.y * h);
    // A full turn would put the fan's first and last edges on top of each other, so the plain box
    // is returned.
    if (percentage_ >= 100) return {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // A fan from 12 o'clock, far beyond the box, then cut to the box.
    const float R = 2 * (w + h);
    const float sweep = percentage_ / 100.f * 2 * static_cast<float>(M_PI);
    // About 64 steps for a full turn and at least 2: 25 percent takes 16 steps over a quarter
    // turn, 1 percent takes 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(percentage_ / 100.f * 64)));
    std::vector<Vec2> fan{c};
    for (int i = 0; i <= steps; ++i) {
        float a = sweep * static_cast<float>(i) / static_cast<float>(steps);
        if (reverse_) a = -a;
        // Clockwise from straight up: (sin a, cos a).
        fan.emplace_back(c.x + R * std::sin(a), c.y + R * std::cos(a));
    }
    return clipToBox(fan, w, h);
}

void ProgressTimer::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0) return;
    std::vector<Vec2> poly = getVisiblePolygon();
    if (poly.size() < 3) return;
    const uint8_t opacity = static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255);
    // Without a picture the placeholder fills the whole box, whatever the percentage.
    if (!sprite_->hasPicture()) {
        ctx.drawPlaceholder(nodeToWorld, getContentSize(), sprite_->getMissingName(), opacity);
        return;
    }
    const Color3B& own = getDisplayedColor();
    const Color3B& sc = sprite_->getColor();
    TextureQuad q;
    q.texture = sprite_->getTexture();
    q.texRect = sprite_->getTextureRect();
    q.rotated = sprite_->isTextureRectRotated();
    // The sprite's picture, stretched to this node's box if the sizes differ.
    Rect d = sprite_->getPictureRectInNode();
    const Size ss = sprite_->getContentSize(), ms = getContentSize();
    if (ss.width > 0 && ss.height > 0 && !(ss == ms)) {
        const float kx = ms.width / ss.width, ky = ms.height / ss.height;
        // The origin scales along with the size, so a trimmed picture keeps its relative place. A
        // 100 x 50 sprite in a 200 x 50 node has kx = 2, and a rect (10, 5, 80, 40) becomes (20,
        // 5, 160, 40).
        d = Rect(d.origin.x * kx, d.origin.y * ky, d.size.width * kx, d.size.height * ky);
    }
    q.dest = d;
    q.flipX = sprite_->isFlippedX();
    q.flipY = sprite_->isFlippedY();
    q.filter = sprite_->getTextureFilter();
    // Tints multiply per channel on a 0..255 scale, rounding down: 200 with 128 gives 100.
    q.color = Color3B(static_cast<uint8_t>(own.r * sc.r / 255), static_cast<uint8_t>(own.g * sc.g / 255),
                      static_cast<uint8_t>(own.b * sc.b / 255));
    q.opacity = opacity;
    ctx.drawTexture(nodeToWorld, q, poly.data(), poly.size());
}

// ---------------------------------------------------------------- actions

ProgressTo* ProgressTo::create(float duration, float percent) {
    return autoreleased(new ProgressTo(duration, percent));
}

// The start value is not copied, because startWithTarget() reads it afresh from the target.
ProgressTo* ProgressTo::clone() const { return cloned(new ProgressTo(duration_, to_)); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start and not at creation, so in a sequence the move continues from where the
    // previous action left the timer.
    if (ProgressTimer* p = asTimer(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) { showProgress(target_, from_, to_, t); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return autoreleased(new ProgressFromTo(duration, fromPercent, toPercent));
}

ProgressFromTo* ProgressFromTo::clone() const { return cloned(new ProgressFromTo(duration_, from_, to_)); }

void ProgressFromTo::update(float t) { showProgress(target_, from_, to_, t); }

// Covers what Node::refreshDrawState() cannot see by itself; the node's own size, colour and
// opacity are mixed in there. A new input to draw() or getVisiblePolygon() must be added here too,
// or a kept picture would go on showing the old state.
uint64_t ProgressTimer::drawStamp() const {
    if (!sprite_) return 0;
    uint64_t h = stampMix(0, sprite_->drawStamp());
    const Color3B c = sprite_->getDisplayedColor();
    h = stampMix(h, static_cast<uint64_t>(c.r) | (static_cast<uint64_t>(c.g) << 8) |
                        (static_cast<uint64_t>(c.b) << 16) |
                        (static_cast<uint64_t>(sprite_->getDisplayedOpacity()) << 24) |
                        (static_cast<uint64_t>(type_) << 32) | (static_cast<uint64_t>(reverse_) << 36));
    // The sprite's size counts because draw() derives its stretch from it.
    for (float v : {percentage_, midpoint_.x, midpoint_.y, barChangeRate_.x, barChangeRate_.y,
                    sprite_->getContentSize().width, sprite_->getContentSize().height})
        h = stampMix(h, v);
    return h;
}

}  // namespace stage
