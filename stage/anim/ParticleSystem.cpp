/*
 * Loads a particle effect from a plist, then emits, moves and draws its particles. The helpers
 * turn the plist into a flat text dictionary and read range-checked numbers from it; loadFile
 * copies those into the emitter settings. Each update first emits through emitOne, then ages and
 * moves the particles and drops the dead ones, and draw places the survivors by position type. The
 * particle list, the emission counter and the random state are shared by these steps, so the order
 * of the steps and of the random draws shapes the result.
 */
#include "stage/anim/ParticleSystem.h"

#include <pugixml.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>

#include "stage/anim/AnimSupport.h"
#include "stage/base/Log.h"
#include "stage/render/RenderContext.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/ParsedFileCache.h"

namespace stage {
namespace {

constexpr const char* kTag = "particle";
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Systems are seeded in creation order so runs repeat exactly.
uint32_t gSeedCounter = 0x2545F491u;

// Logs a line once per (kind, file).
bool firstReport(const std::string& kind, const std::string& file) {
    // The newline keeps kind and file apart in the joined key, so one file can still report
    // several different problems, once each.
    return anim_support::firstReport("ParticleSystem", kind + '\n' + file);
}

// The flat key -> text view of a particle plist's top dictionary.
using PlistDict = std::map<std::string, std::string>;

// Walks the dictionary's children in order, remembering the last key until its value element
// arrives: a key "duration" followed by a real "-1" stores out["duration"] = "-1". Booleans become
// "1" and "0" so that num can read them. A repeated key keeps the last value.
bool readPlistDict(const std::string& text, PlistDict& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        error = res.description();
        return false;
    }
    // A bare dict at the root is accepted as well as one inside a plist element.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        error = "no top-level <dict>";
        return false;
    }
    std::string key;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        // Comments and other non-element nodes between a key and its value are skipped without
        // losing the key.
        if (n.type() != pugi::node_element) continue;
        std::string tag = n.name();
        if (tag == "key") {
            key = n.text().get();
            continue;
        }
        if (key.empty()) continue;
        if (tag == "true")
            out[key] = "1";
        else if (tag == "false")
            out[key] = "0";
        else if (tag == "real" || tag == "integer" || tag == "string")
            out[key] = n.text().get();
        // The key is used up even when the value was a nested array or dictionary, which is not
        // stored. Otherwise the next value without a key would be filed under it.
        key.clear();
    }
    return true;
}

// Missing, empty, non-numeric, infinite and NaN values all give the fallback, so callers can
// compare and clamp the result without testing for NaN. Text after a leading number is ignored:
// "12px" reads as 12.
float num(const PlistDict& d, const char* key, float fallback = 0.0f) {
    auto it = d.find(key);
    if (it == d.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(v)) return fallback;
    return v;
}

// A key with empty text counts as present here, while num would give its fallback for it.
bool has(const PlistDict& d, const char* key) { return d.count(key) != 0; }

// A whole number in [lo, hi]; anything else (fractions are cut) is clamped
// into it with one line per file and key.
int wholeIn(const PlistDict& d, const char* key, int lo, int hi, int fallback, const std::string& file) {
    // The range is tested while the value is still a float, because converting an out-of-range
    // float to int is undefined. With 0..100, 12.7 gives 12, while 100.5 is already outside and
    // gives 100 with a warning.
    const float v = num(d, key, static_cast<float>(fallback));
    if (v >= static_cast<float>(lo) && v <= static_cast<float>(hi)) return static_cast<int>(v);
    const int clamped = v < static_cast<float>(lo) ? lo : hi;
    if (firstReport(std::string("range ") + key, file))
        STAGE_LOG_WARN(kTag, "particle file '%s': %s %g is outside %d..%d; using %d", file.c_str(), key,
                       static_cast<double>(v), lo, hi, clamped);
    return clamped;
}

// One of the listed values, else the fallback with one line.
int oneOf(const PlistDict& d, const char* key, std::initializer_list<int> allowed, int fallback,
          const std::string& file) {
    // The match is exact: 1.5 is not cut to 1 but gives the fallback and a warning.
    const float v = num(d, key, static_cast<float>(fallback));
    for (int a : allowed)
        if (v == static_cast<float>(a)) return a;
    if (firstReport(std::string("value ") + key, file))
        STAGE_LOG_WARN(kTag, "particle file '%s': %s %g is not a known value; using %d", file.c_str(), key,
                       static_cast<double>(v), fallback);
    return fallback;
}

// A size or size variance, kept within [0, kMaxParticleSize] (the "same as
// the start" mark -1 passes).
float sizeIn(const PlistDict& d, const char* key, float fallback, const std::string& file) {
    const float v = num(d, key, fallback);
    // The mark passes only where it is also the fallback, as for finishParticleSize. A
    // startParticleSize of -1 is clamped to 0 and reported.
    if (v == ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE && fallback == v) return v;
    if (v >= 0 && v <= ParticleSystem::kMaxParticleSize) return v;
    const float clamped = std::clamp(v, 0.0f, ParticleSystem::kMaxParticleSize);
    if (firstReport(std::string("size ") + key, file))
        STAGE_LOG_WARN(kTag, "particle file '%s': %s %g is outside 0..%g; using %g", file.c_str(), key,
                       static_cast<double>(v), static_cast<double>(ParticleSystem::kMaxParticleSize),
                       static_cast<double>(clamped));
    return clamped;
}

constexpr std::initializer_list<int> kBlendFactors = {static_cast<int>(GL_ZERO),
                                                      static_cast<int>(GL_ONE),
                                                      static_cast<int>(GL_SRC_COLOR),
                                                      static_cast<int>(GL_ONE_MINUS_SRC_COLOR),
                                                      static_cast<int>(GL_SRC_ALPHA),
                                                      static_cast<int>(GL_ONE_MINUS_SRC_ALPHA),
                                                      static_cast<int>(GL_DST_ALPHA),
                                                      static_cast<int>(GL_ONE_MINUS_DST_ALPHA),
                                                      static_cast<int>(GL_DST_COLOR),
                                                      static_cast<int>(GL_ONE_MINUS_DST_COLOR),
                                                      0x0308 /* source alpha saturate */};

std::string text(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second;
}

// Each channel falls back on its own, so a file that gives only the red part keeps the fallback's
// green, blue and alpha.
Color4F color(const PlistDict& d, const std::string& prefix, const Color4F& fallback) {
    return {num(d, (prefix + "Red").c_str(), fallback.r), num(d, (prefix + "Green").c_str(), fallback.g),
            num(d, (prefix + "Blue").c_str(), fallback.b), num(d, (prefix + "Alpha").c_str(), fallback.a)};
}

using anim_support::directoryOf;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The colour is four floats in a row (the particle step reads it as one vector).
static_assert(sizeof(Color4F) == 4 * sizeof(float) && offsetof(Color4F, a) == 3 * sizeof(float));

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    // Pairs with the retain in setTexture; the pointer is raw, so this class does the counting
    // itself.
    if (texture_) texture_->release();
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    // The result is not tested because initWithFile returns true even for an unreadable file. The
    // caller gets an empty, inactive system rather than null.
    ps->initWithFile(plistFile);
    ps->autorelease();
    return ps;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* ps = new ParticleSystem();
    if (!ps->initWithTotalParticles(numberOfParticles)) {
        ps->release();
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    setTotalParticles(numberOfParticles);
    // Each system takes the current counter as its seed and then advances it, so two systems made
    // in a row get different sequences. Creating one more system earlier in a run shifts the seeds
    // of those that follow.
    setRandomSeed(gSeedCounter);
    gSeedCounter = gSeedCounter * 1664525u + 1013904223u;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Starts with room for no particles; loadFile sets the real count from maxParticles. The base
    // setup, seed and update schedule have to be in place whether or not the file loads.
    initWithTotalParticles(0);
    file_ = plistFile;
    loaded_ = loadFile(plistFile);
    if (!loaded_) {
        // Nothing to emit: finished at once.
        totalParticles_ = 0;
        duration_ = 0;
        active_ = false;
    }
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    if (n > kMaxParticles && firstReport("cap", file_))
        STAGE_LOG_WARN(kTag, "particle system '%s': %d particles asked, capped at %d", file_.c_str(), n, kMaxParticles);
    // Negative counts become 0. Lowering the limit below the living particles cuts the newest ones
    // from the end of the list at once.
    totalParticles_ = std::clamp(n, 0, kMaxParticles);
    if (static_cast<int>(particles_.size()) > totalParticles_) particles_.resize(static_cast<size_t>(totalParticles_));
    // Reserves at most 4096 places up front, so a very large limit does not take its full memory
    // before the particles exist; the vector grows past that as needed.
    particles_.reserve(static_cast<size_t>(std::min(totalParticles_, 4096)));
}

// Xorshift never leaves the state 0, so a zero seed is replaced by a fixed non-zero one.
void ParticleSystem::setRandomSeed(uint32_t seed) { rng_ = seed ? seed : 0x9E3779B9u; }

float ParticleSystem::random11() {
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly and are scaled to [-1, 1): 0 gives -1, 8388608 gives 0,
    // and the largest, 16777215, gives just under 1. A variance therefore spreads a value to both
    // sides of its base.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

bool ParticleSystem::loadFile(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plistFile);
    if (full.empty()) {
        if (firstReport("missing", plistFile))
            STAGE_LOG_WARN(kTag, "particle file not found: '%s' (the system stays empty)", plistFile.c_str());
        return false;
    }
    // An effect is made again and again (a burst per good move): its file is
    // parsed once while it reads the same.
    static ParsedFileCache<PlistDict> keptFiles(32);
    // The text is read on every load and compared with the kept one, so an edited file is parsed
    // anew; only the parsing is saved.
    std::string body = fu->getStringFromFile(full);
    std::shared_ptr<const PlistDict> kept = keptFiles.find(full, body);
    if (!kept) {
        auto parsed = std::make_shared<PlistDict>();
        std::string error;
        if (body.empty() || !readPlistDict(body, *parsed, error)) {
            if (firstReport("malformed", plistFile))
                STAGE_LOG_WARN(kTag, "particle file '%s' is not a readable plist (%s); the system stays empty",
                               plistFile.c_str(), body.empty() ? "empty" : error.c_str());
            return false;
        }
        // The body is moved into the cache and must not be used after this. The shared pointer in
        // kept holds the dictionary for the rest of the load, whatever the cache does with its own
        // entry.
        keptFiles.put(full, std::move(body), parsed);
        kept = std::move(parsed);
    }
    const PlistDict& d = *kept;

    // Every number that becomes an int or a size is range-checked first.
    setTotalParticles(wholeIn(d, "maxParticles", 0, kMaxParticles, 0, plistFile));
    duration_ = num(d, "duration", DURATION_INFINITY);
    // A negative duration of any size means endless.
    if (duration_ < 0) duration_ = DURATION_INFINITY;
    life_ = std::max(0.0f, num(d, "particleLifespan"));
    lifeVar_ = num(d, "particleLifespanVariance");
    // Without a rate, the limit is spread over one lifespan so that the system just about fills
    // up: 100 particles living 2 s give 50 per second. A lifespan of 0 would divide by zero, so
    // the count itself is used as the rate.
    if (has(d, "emissionRate"))
        emissionRate_ = std::max(0.0f, num(d, "emissionRate"));
    else
        emissionRate_ = life_ > 0 ? static_cast<float>(totalParticles_) / life_ : static_cast<float>(totalParticles_);

    angle_ = num(d, "angle");
    angleVar_ = num(d, "angleVariance");
    posVar_ = {num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey")};
    mode_ = oneOf(d, "emitterType", {0, 1}, 0, plistFile) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    if (has(d, "positionType")) {
        int pt = oneOf(d, "positionType", {0, 1, 2}, 0, plistFile);
        positionType_ = pt == 1 ? PositionType::RELATIVE : pt == 2 ? PositionType::GROUPED : PositionType::FREE;
    }

    gravity_ = {num(d, "gravityx"), num(d, "gravityy")};
    speed_ = num(d, "speed");
    speedVar_ = num(d, "speedVariance");
    radialAccel_ = num(d, "radialAcceleration");
    radialAccelVar_ = num(d, "radialAccelVariance");
    tangentialAccel_ = num(d, "tangentialAcceleration");
    tangentialAccelVar_ = num(d, "tangentialAccelVariance");

    // In radius mode particles travel from maxRadius to minRadius, so the file's maximum is the
    // start and its minimum the end.
    startRadius_ = num(d, "maxRadius");
    startRadiusVar_ = num(d, "maxRadiusVariance");
    endRadius_ = num(d, "minRadius");
    endRadiusVar_ = num(d, "minRadiusVariance");
    rotatePerSecond_ = num(d, "rotatePerSecond");
    rotatePerSecondVar_ = num(d, "rotatePerSecondVariance");

    startSize_ = sizeIn(d, "startParticleSize", 0, plistFile);
    startSizeVar_ = sizeIn(d, "startParticleSizeVariance", 0, plistFile);
    endSize_ = sizeIn(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE, plistFile);
    endSizeVar_ = sizeIn(d, "finishParticleSizeVariance", 0, plistFile);
    startSpin_ = num(d, "rotationStart");
    startSpinVar_ = num(d, "rotationStartVariance");
    // Falls back to the start spin, so this has to come after startSpin_ is read. The same holds
    // for the finish colour, which falls back to startColor_.
    endSpin_ = num(d, "rotationEnd", startSpin_);
    endSpinVar_ = num(d, "rotationEndVariance");

    startColor_ = color(d, "startColor", Color4F(1, 1, 1, 1));
    startColorVar_ = color(d, "startColorVariance", Color4F(0, 0, 0, 0));
    endColor_ = color(d, "finishColor", startColor_);
    endColorVar_ = color(d, "finishColorVariance", Color4F(0, 0, 0, 0));

    // If only one factor is given, the other takes its half of the premultiplied pair, GL_ONE or
    // GL_ONE_MINUS_SRC_ALPHA. With neither key, the blend function stays as it was.
    if (has(d, "blendFuncSource") || has(d, "blendFuncDestination")) {
        blend_.src = static_cast<uint32_t>(oneOf(d, "blendFuncSource", kBlendFactors, GL_ONE, plistFile));
        blend_.dst =
            static_cast<uint32_t>(oneOf(d, "blendFuncDestination", kBlendFactors, GL_ONE_MINUS_SRC_ALPHA, plistFile));
    }

    // The picture: next to the plist, else through the search paths.
    std::string tex = text(d, "textureFileName");
    if (!tex.empty()) {
        std::string path;
        std::string beside = directoryOf(full) + tex;
        // A relative name is tried next to the plist first, so an effect's own picture wins over
        // one of the same name on the search paths.
        if (!FileUtils::isAbsolutePath(tex) && fu->isFileExist(beside))
            path = beside;
        else if (fu->isFileExist(tex))
            path = tex;
        if (!path.empty()) setTexture(TextureCache::getInstance()->addImage(path));
        // Covers both a path that was not found and a picture that could not be loaded. Either way
        // the load succeeds, and draw uses soft dots when texture_ is null.
        if (!texture_ && firstReport("texture", plistFile))
            STAGE_LOG_WARN(kTag, "texture '%s' of particle file '%s' not found; drawing round dots", tex.c_str(),
                           plistFile.c_str());
    }
    if (!texture_ && !text(d, "textureImageData").empty() && firstReport("embedded", plistFile))
        STAGE_LOG_INFO(kTag, "particle file '%s': embedded texture data is not read; drawing round dots",
                       plistFile.c_str());
    return true;
}

// ---------------------------------------------------------------- control

void ParticleSystem::stopSystem() {
    active_ = false;
    // With a finite duration, the clock is moved to its end, as if the time had run out. Living
    // particles are not removed; update goes on moving them until they die.
    elapsed_ = duration_ >= 0 ? duration_ : elapsed_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // A system whose file failed to load has a limit of 0 and stays inactive after a reset.
    active_ = loaded_ || totalParticles_ > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // The new texture is retained before the old one is released, so the old one's release cannot
    // take the new one with it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    // Keeps GL_SRC_ALPHA as the source when it is already set, so the picture's alpha still weighs
    // its colour; other sources become GL_ONE. Turning additive off selects premultiplied alpha
    // and does not bring back an earlier blend function.
    blend_ = additive ? BlendFunc{blend_.src == GL_SRC_ALPHA ? GL_SRC_ALPHA : GL_ONE, GL_ONE}
                      : BlendFunc::ALPHA_PREMULTIPLIED;
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::onEnter() {
    Node::onEnter();
    // cleanup() drops the update; a system added again needs it back.
    scheduleUpdate();
}

// Fills one particle from the base values plus or minus their variances and appends it. Every
// random11 call advances the shared state, so adding, removing or reordering a draw changes all
// later particles for the same seed. The braced lists matter here: their elements are evaluated
// left to right, which function arguments do not promise.
void ParticleSystem::emitOne() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    p.pos = {posVar_.x * random11(), posVar_.y * random11()};

    auto channel = [this](float base, float var) { return clamp01(base + var * random11()); };
    Color4F start{channel(startColor_.r, startColorVar_.r), channel(startColor_.g, startColorVar_.g),
                  channel(startColor_.b, startColorVar_.b), channel(startColor_.a, startColorVar_.a)};
    Color4F end{channel(endColor_.r, endColorVar_.r), channel(endColor_.g, endColorVar_.g),
                channel(endColor_.b, endColorVar_.b), channel(endColor_.a, endColorVar_.a)};
    p.color = start;
    // A particle with no life would divide the changes per second by zero, so 1 is used instead;
    // update drops such a particle in the same call that emits it.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second, so that the colour reaches its end as the life runs out: red from 1 to
    // 0.5 over 2 s gives -0.25.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::clamp(startSize_ + startSizeVar_ * random11(), 0.0f, kMaxParticleSize);
    p.size = startSize;
    // With the mark set, no end size is drawn and deltaSize keeps its initial value.
    if (endSize_ != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::clamp(endSize_ + endSizeVar_ * random11(), 0.0f, kMaxParticleSize);
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = startSpin_ + startSpinVar_ * random11();
    float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // Records where the emitter stood. FREE keeps the world position, so particles stay behind
    // when any ancestor moves; RELATIVE keeps the position in the parent, so they follow the
    // parent but not the node. GROUPED needs no origin, because draw uses the node's current
    // transform.
    switch (positionType_) {
        case PositionType::FREE: p.origin = convertToWorldSpace(Vec2::ZERO); break;
        case PositionType::RELATIVE: p.origin = getPosition(); break;
        case PositionType::GROUPED: break;
    }

    const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
    if (mode_ == Mode::GRAVITY) {
        const float s = speed_ + speedVar_ * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * random11();
        const float endRadius =
            endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS ? startRadius : endRadius_ + endRadiusVar_ * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Despite its name the field holds radians per second, since update adds it to p.angle,
        // which is in radians: 90 degrees are stored as about 1.571.
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * random11()) * kDegToRad;
        p.pos += Vec2(std::cos(a), std::sin(a)) * startRadius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // A negative step would give particles life back and run the emission counter backwards.
    if (dt < 0) dt = 0;
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        if (static_cast<int>(particles_.size()) < totalParticles_) emitCounter_ += dt;
        // Emits one particle per full interval and carries the rest over: at 10 per second, a step
        // of 0.25 emits two and leaves 0.05. The small tolerance absorbs float rounding when a
        // step equals the interval. The test for a positive counter keeps that tolerance from
        // emitting without elapsed time when the interval is itself tiny.
        while (static_cast<int>(particles_.size()) < totalParticles_ && emitCounter_ > 0 &&
               emitCounter_ + 1e-6f >= interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        // A full system saves up no time, otherwise the first free places would be filled by a
        // burst.
        if (static_cast<int>(particles_.size()) >= totalParticles_) emitCounter_ = 0;
    }
    if (active_) {
        elapsed_ += dt;
        // Tested after emission, so a system with duration 0 still emits for its first step before
        // it stops. Endless systems have a negative duration and never get here.
        if (duration_ >= 0 && elapsed_ + 1e-6f >= duration_) stopSystem();
    }

    // Survivors are moved down over the dead ones in the same vector. This keeps their order, and
    // so their drawing order, without the cost of erasing one by one.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        // Particles emitted in this call are aged by the full step too, so one whose life is no
        // longer than dt is never drawn.
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (mode_ == Mode::GRAVITY) {
            // Most effects have no radial or tangential pull: gravity alone,
            // without the square root and the division.
            Vec2 accel = gravity_;
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                Vec2 radial;
                const float len = p.pos.length();
                // A particle exactly on the emitter has no outward direction; the test avoids
                // dividing by zero.
                if (len > 0) radial = p.pos / len;
                // The outward direction turned by a quarter: (1, 0) gives (0, 1).
                Vec2 tangential(-radial.y, radial.x);
                accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            }
            // Velocity changes before position, so the new speed already counts in this step: from
            // rest, with gravity -100 and dt 0.1, the speed becomes -10 and the particle moves by
            // -1.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is worked out anew from angle and radius, so rounding errors do not
            // build up in it.
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
#if defined(__SSE2__)
        // The four channels in one step; max(0, v) then min(1, v) is
        // std::clamp lane by lane, to the bit (NaN and -0 included).
        __m128 c = _mm_loadu_ps(&p.color.r);
        c = _mm_add_ps(c, _mm_mul_ps(_mm_loadu_ps(&p.deltaColor.r), _mm_set1_ps(dt)));
        // The operand order is needed: both instructions return their second operand when a lane
        // is NaN or both are equal, which is what std::clamp gives. The unaligned store, like the
        // loads, asks nothing of the particle's address.
        _mm_storeu_ps(&p.color.r, _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), c)));
#else
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
#endif
        p.size = std::clamp(p.size + p.deltaSize * dt, 0.0f, kMaxParticleSize);
        p.rotation += p.deltaRotation * dt;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);

    // Comes last because leaving the parent may drop the last reference to this object. Nothing
    // after it may touch a member.
    if (autoRemove_ && isFinished() && getParent()) {
        unscheduleUpdate();
        removeFromParent(true);
    }
}

// ---------------------------------------------------------------- drawing

void ParticleSystem::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    // The linear part of the node's transform scales and turns every particle.
    AffineTransform linear = nodeToWorld;
    // The translation is dropped so that this transform can turn and scale an offset from a centre
    // without moving it.
    linear.tx = linear.ty = 0;
    AffineTransform parentToWorld;
    // Undoing the node's own transform leaves the parent's. With the node at x 10 in a parent at
    // world x 100, the node is at 110, and -10 followed by +110 gives +100. When the node moves to
    // 20, the result is still +100, so its old particles stay put.
    if (positionType_ == PositionType::RELATIVE) parentToWorld = getNodeToParentTransform().inverse().then(nodeToWorld);
    AffineTransform toParentLinear = getNodeToParentTransform();
    toParentLinear.tx = toParentLinear.ty = 0;

    const Rect& view = ctx.getWorldView();
    // Past this a particle covers any target many times over: a transform
    // that blows it up that far is not drawn.
    constexpr float kMaxReach = 1e6f;
    const Color3B tint = getDisplayedColor();
    const float nodeOpacity = getDisplayedOpacity() / 255.0f;
    // Must be matched by the pop at the end. The loop may skip particles with continue, but a
    // return inside it would leave this blend function in force for later drawing.
    ctx.pushBlendFunc(blend_);
    for (const Particle& p : particles_) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        Vec2 center;
        switch (positionType_) {
            case PositionType::FREE: center = p.origin + linear.apply(p.pos); break;
            case PositionType::RELATIVE: center = parentToWorld.apply(p.origin + toParentLinear.apply(p.pos)); break;
            case PositionType::GROUPED: center = nodeToWorld.apply(p.pos); break;
        }
        // Particle space: centred, turned clockwise by its spin, then the node's linear part.
        const float r = p.rotation * kDegToRad;
        AffineTransform spin{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
        AffineTransform t = spin.then(linear);
        // The centre depends on the position type, so it is worked out apart and set here, after
        // the spin and the node's linear part are combined.
        t.tx = center.x;
        t.ty = center.y;

        const float half = p.size / 2;
        // Nothing of a particle wholly outside the target is drawn.
        const float reach = half * (std::abs(t.a) + std::abs(t.b) + std::abs(t.c) + std::abs(t.d));
        // The reach is a generous bound on both half extents: a 10 unit particle, unturned and
        // unscaled, gets 5 * 2 = 10 where 5 would do. The negated test also rejects NaN, which a
        // plain reach >= kMaxReach would let through.
        if (!(reach < kMaxReach) ||
            !view.intersectsRect(Rect(center.x - reach, center.y - reach, 2 * reach, 2 * reach)))
            continue;
        if (texture_) {
            TextureQuad q;
            q.texture = texture_;
            q.texRect = Rect(0, 0, static_cast<float>(texture_->getPixelsWide()),
                             static_cast<float>(texture_->getPixelsHigh()));
            q.dest = Rect(-half, -half, p.size, p.size);
            q.filter = texture_->getFilter();
            // Update and emitOne keep the channels in 0..1 and the tint is 8 bits, so the rounded
            // products fit a byte: 0.5 * 200 gives 100.
            q.color = Color3B(static_cast<uint8_t>(std::lround(p.color.r * tint.r)),
                              static_cast<uint8_t>(std::lround(p.color.g * tint.g)),
                              static_cast<uint8_t>(std::lround(p.color.b * tint.b)));
            // The particle's alpha is multiplied by the node's opacity: 0.5 with a displayed
            // opacity of 128 gives about 0.251, stored as 64.
            q.opacity = static_cast<uint8_t>(std::lround(clamp01(p.color.a * nodeOpacity) * 255));
            ctx.drawTexture(t, q);
        } else {
            // The dot takes its colour as floats from 0 to 1, so the tint is divided by 255 here
            // instead of rounding to bytes.
            ctx.drawSoftDot(t, half,
                            Color4F{p.color.r * tint.r / 255.0f, p.color.g * tint.g / 255.0f,
                                    p.color.b * tint.b / 255.0f, p.color.a * nodeOpacity});
        }
    }
    ctx.popBlendFunc();
}

// Moving particles change every frame; an emptied system draws nothing.
uint64_t ParticleSystem::drawStamp() const { return particles_.empty() ? 0 : kDrawChanging; }

}  // namespace stage
