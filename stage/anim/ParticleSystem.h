#pragma once
// Particle systems described by the particle editor's ".plist" files.
//
// The keys read are listed in docs/animation-formats.md. The system emits
// from the node's origin while it is active, moves every particle on the
// frame clock (the node's per-frame update, so it halts while the node is
// paused) and draws each one as a square textured quad, or as a soft round
// dot when it has no texture.
//
// - duration -1 emits for ever; otherwise emission stops `duration` seconds
//   after the start (or the last resetSystem), and the living particles run
//   out their life. The system is finished when it no longer emits and no
//   particle is left; with setAutoRemoveOnFinish(true) it then removes itself
//   from its parent (with cleanup).
// - Position types: FREE particles stay where they were born in the world
//   when the emitter moves; RELATIVE ones follow the emitter's parent but not
//   the emitter; GROUPED ones move with the emitter.
// - A missing or malformed file still gives a system (logged once per file):
//   it emits nothing and counts as finished, so callers that add it to the
//   scene need no check. isLoaded() tells the two apart.
// - Random numbers come from a private generator (seeded per system in
//   creation order, or by setRandomSeed), so particles never disturb the
//   game's own random sequence.
#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/render/RenderTypes.h"
#include "stage/scene/Node.h"

namespace stage {

class Texture2D;

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    enum class Mode { GRAVITY, RADIUS };

    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // Bounds on what a particle file may ask for; the game's files stay far
    // below (150 particles, sizes under 100).
    static constexpr int kMaxParticles = 10000;
    static constexpr float kMaxParticleSize = 2048.0f;

    struct Particle {
        Vec2 pos;     // offset from the emission point, node axes
        Vec2 origin;  // emission point: world (FREE), parent space (RELATIVE), unused (GROUPED)
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;  // clockwise degrees
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // Never null: see the file comment for files that cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    // An empty system with room for n particles, set up by code.
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithTotalParticles(int numberOfParticles);
    ~ParticleSystem() override;

    // ---- control
    // Stops emitting; living particles finish their life.
    void stopSystem();
    // Starts again from time 0: emits anew, the living particles are dropped.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
    // Not emitting and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Seconds since the start or the last reset.
    float getElapsed() const { return elapsed_; }
    bool isLoaded() const { return loaded_; }
    const std::string& getFile() const { return file_; }
    void setRandomSeed(uint32_t seed);

    // ---- description
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int n);
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float r) { emissionRate_ = r; }
    float getLife() const { return life_; }
    void setLife(float v) { life_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getAngle() const { return angle_; }
    void setAngle(float v) { angle_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    Mode getEmitterMode() const { return mode_; }
    void setEmitterMode(Mode m) { mode_ = m; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    // Gravity mode.
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    float getSpeed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    // Radius mode.
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float v) { startRadius_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float v) { endRadius_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float v) { rotatePerSecond_ = v; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }
    // Size, spin and colour over life.
    float getStartSize() const { return startSize_; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }

    // ---- look
    // Null draws soft round dots.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Sets {ONE or SRC_ALPHA, ONE} when on, the normal blend when off.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return blend_.dst == GL_ONE; }

    // ---- node
    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    ParticleSystem();

protected:
    // Reads the description; false when the file is missing or malformed.
    bool loadFile(const std::string& plistFile);
    void emitOne();
    float random11();  // -1 .. 1

    std::vector<Particle> particles_;
    std::string file_;
    bool loaded_ = false;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint32_t rng_ = 1;

    float duration_ = DURATION_INFINITY;
    int totalParticles_ = 0;
    float emissionRate_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Mode mode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    Vec2 posVar_;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};

    Texture2D* texture_ = nullptr;  // retained
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

// The name the game's editor code uses for the same system.
using ParticleSystemQuad = ParticleSystem;

}  // namespace stage
