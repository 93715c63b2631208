#pragma once
// Shows part of a sprite by a percentage: RADIAL sweeps clockwise from 12
// o'clock around the midpoint (counter-clockwise reversed); BAR grows from
// the midpoint along the axes whose bar change rate is 1 (rate 0 keeps that
// axis whole). The midpoint is relative to the sprite's size.
#include <vector>

#include "stage/actions/ActionInterval.h"
#include "stage/scene/Node.h"

namespace stage {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    void setReverseProgress(bool r) { reverse_ = r; }

    // The visible outline in node space (for tests and hit checks).
    std::vector<Vec2> getVisiblePolygon() const;

    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;  // not a child
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

// Moves a ProgressTimer's percentage from its current value to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(float duration, float percent) : ActionInterval(duration), to_(percent) {}
    float from_ = 0, to_ = 0;
};

// Moves a ProgressTimer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    void update(float t) override;

private:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}
    float from_ = 0, to_ = 0;
};

}  // namespace stage
