/*
 * Moves a skeleton through key-framed movements and draws a picture for each visible bone. On each
 * update, advance() moves the frame counter and queues events, the pose is marked dirty, and only
 * then do the callbacks run, so they may change the animation or drop the armature. The pose is
 * worked out lazily: a query or draw() goes through ensurePose(), which rebuilds the shared bone
 * states if they are stale. Pictures are looked up on first use and kept. init(name) has to fill
 * in the data first, since play() finds no movement without it.
 */
#include "stage/anim/Armature.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "stage/anim/AnimSupport.h"
#include "stage/base/Log.h"
#include "stage/render/RenderContext.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/storage/FileUtils.h"

namespace stage {
namespace {

constexpr const char* kTag = "armature";
// Frame positions are sums of many small steps, so comparisons allow this much slack: a position
// of 11.99995 already counts as frame 12.
constexpr double kEps = 1e-4;  // frames
// Bounds the event loop of a looping movement when one step spans a huge number of passes. Events
// of the passes beyond the limit are dropped, but the position still moves the full distance.
constexpr int kMaxPassesPerStep = 10000;

// Callers join the parts of a key with a line break, so that an owner and a movement name cannot
// run together into the key of another pair.
bool firstReport(const std::string& key) { return anim_support::firstReport("Armature", key); }

using anim_support::scaleRotateTranslate;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---------------------------------------------------------------- animation

int ArmatureAnimation::getMovementCount() const { return data_ ? static_cast<int>(data_->movements.size()) : 0; }

std::string ArmatureAnimation::getMovementName(int index) const {
    if (!data_ || index < 0 || index >= getMovementCount()) return {};
    return data_->movements[static_cast<size_t>(index)].name;
}

int ArmatureAnimation::getMovementIndex(const std::string& movementName) const {
    return data_ ? anim_support::indexByName(data_->movements, movementName) : -1;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const { return movementId_; }

int ArmatureAnimation::getRawDuration() const { return movement_ ? movement_->duration : 0; }

int ArmatureAnimation::getCurrentFrameIndex() const { return static_cast<int>(std::floor(poseFrame() + kEps)); }

// frame_ keeps growing while a movement loops and is wrapped only here: with a duration of 20,
// frame_ 45 gives 5, and exactly 20 gives 0. A movement that plays once is held within 0 and its
// duration. The early return for a zero duration also keeps fmod from dividing by zero.
double ArmatureAnimation::poseFrame() const {
    if (!movement_) return 0;
    const double d = movement_->duration;
    if (d <= 0) return 0;
    if (loop_) return std::fmod(std::max(0.0, frame_), d);
    return std::clamp(frame_, 0.0, d);
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const ArmatureMovementData* mov = data_ ? data_->find(movementName) : nullptr;
    if (!mov) {
        const std::string owner = data_ ? data_->name : std::string("(no animation data)");
        if (firstReport(owner + '\n' + movementName))
            STAGE_LOG_WARN(kTag, "movement '%s' not found in armature '%s'", movementName.c_str(), owner.c_str());
        return;
    }
    // Must come before movement_ changes, because the snapshot may have to compute the pose and
    // would otherwise pose the new movement.
    if (armature_) armature_->snapshotPose();
    movement_ = mov;
    // The name is a copy, while movement_ points into the list owned by data_ and is valid just as
    // long as that data is held.
    movementId_ = mov->name;
    loop_ = loop < 0 ? mov->loop : loop > 0;
    blendFrames_ = durationTo < 0 ? mov->durationTo : durationTo;
    frame_ = 0;
    started_ = false;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    // START is left for the next advance(), so a callback set right after play() still receives
    // it. Two plays before the next update give a single START, for the second movement.
    startPending_ = true;
    // Entry m belongs to the movement's bone m. Looking the names up once here spares
    // computePose() a search per frame, and -1 marks a bone the armature lacks.
    boneOf_.clear();
    if (armature_) {
        ArmatureData* ad = armature_->getArmatureData();
        for (const auto& mb : mov->bones) boneOf_.push_back(ad ? ad->findBone(mb.name) : -1);
        // -2 means no override, so pictures forced with changeBoneDisplay() give way to the keys
        // of the new movement.
        std::fill(armature_->displayOverride_.begin(), armature_->displayOverride_.end(), -2);
        armature_->poseDirty_ = true;
    }
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    // The count is 0 without animation data, so this test also guards the use of data_ below.
    if (index < 0 || index >= getMovementCount()) {
        const std::string owner = data_ ? data_->name : std::string("(no animation data)");
        if (firstReport(owner + "\nindex " + std::to_string(index)))
            STAGE_LOG_WARN(kTag, "armature '%s' has no movement %d (it has %d)", owner.c_str(), index,
                           getMovementCount());
        return;
    }
    play(data_->movements[static_cast<size_t>(index)].name, durationTo, loop);
}

// movement_ and frame_ stay as they are, which is what holds the pose. A START that has not gone
// out yet is dropped.
void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    startPending_ = false;
}

void ArmatureAnimation::pause() { paused_ = true; }
void ArmatureAnimation::resume() { paused_ = false; }

// Leaves the movement unchanged if the frame is beyond its ends, apart from clamping to the
// nearest end. It also revives a movement that was stopped or had completed.
void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!movement_) return;
    frame_ = std::clamp(frameIndex, 0, std::max(movement_->duration, 0));
    // Makes the next step exclude its starting point, so events keyed on the target frame itself
    // do not fire.
    started_ = true;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    // Without this, a jump into the first frames would show a mix with the pose before the
    // movement.
    blendFrames_ = 0;
    if (armature_) armature_->poseDirty_ = true;
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    paused_ = true;
}

// Only fills the queue and calls no callback, so the movement cannot be swapped while its keys are
// being walked.
void ArmatureAnimation::advance(double dt, std::vector<Pending>& out) {
    // Comes before the paused test, so play() followed directly by pause() still announces START.
    if (startPending_) {
        startPending_ = false;
        out.push_back({true, MovementEventType::START, movementId_, {}, 0});
    }
    if (!movement_ || !playing_ || paused_) return;
    const ArmatureMovementData& mov = *movement_;
    const double rate = (data_ ? data_->frameRate : 60.0) * mov.speedScale * speedScale_;
    const double from = frame_;
    // A negative dt counts as zero. At 60 frames a second and normal speed, 0.05 s moves the
    // position from 10 to 13.
    const double to = from + std::max(0.0, dt) * rate;
    const bool inclusive = !started_;
    started_ = true;
    // A step covers the span after from up to and including to, so a key on the border of two
    // steps fires once: going from 10 to 13 fires keys 11, 12 and 13. The first step after play()
    // includes its start as well, or an event on frame 0 would be lost.
    auto inRange = [&](double f) { return (inclusive ? f + kEps >= from : f > from + kEps) && f <= to + kEps; };
    // base is where the pass begins on the unwrapped time line. The event text travels in id, and
    // the START given here is a filler that update() ignores for frame events.
    auto frameEvents = [&](double base) {
        for (size_t b = 0; b < mov.bones.size(); ++b)
            for (const auto& key : mov.bones[b].frames)
                if (!key.event.empty() && inRange(base + key.frame))
                    out.push_back({false, MovementEventType::START, key.event, mov.bones[b].name, key.frame});
    };
    const double d = mov.duration;
    // A movement of zero length takes this branch even when set to loop, since it has no pass to
    // repeat and d divides below. It completes on its first step.
    if (!loop_ || d <= 0) {
        frameEvents(0);
        if (to + kEps >= d) {
            frame_ = d;
            playing_ = false;
            complete_ = true;
            // Queued after the frame events, so a key on the last frame is reported before
            // COMPLETE.
            out.push_back({true, MovementEventType::COMPLETE, movementId_, {}, 0});
        } else {
            frame_ = to;
        }
        return;
    }
    // Starts at the pass that contains from. With d 20, from 38 and to 43, k starts at 1: key 19
    // fires at 39, LOOP_COMPLETE comes at 40, then pass 2 fires keys 0 to 3, and 60 ends the loop.
    long long k = static_cast<long long>(std::floor(std::max(0.0, from - kEps) / d));
    for (int guard = 0; k * d <= to + kEps && guard < kMaxPassesPerStep; ++k, ++guard) {
        const double base = static_cast<double>(k) * d;
        frameEvents(base);
        if (inRange(base + d)) out.push_back({true, MovementEventType::LOOP_COMPLETE, movementId_, {}, 0});
    }
    frame_ = to;
}

// ---------------------------------------------------------------- armature

Armature::Armature() = default;
Armature::~Armature() {
    // The animation is reference counted and may outlive its armature, so its plain back pointer
    // has to be cleared.
    if (animation_) animation_->armature_ = nullptr;
}

Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    if (!a->init(name)) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

Armature* Armature::create() { return createAuto<Armature>(); }

bool Armature::init() {
    if (!Node::init()) return false;
    // A repeated init keeps the existing animation object, and with it the callbacks and speed set
    // on it.
    if (!animation_) {
        animation_ = RefPtr<ArmatureAnimation>::adopt(new ArmatureAnimation());
        animation_->armature_ = this;
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    scheduleUpdate();
    return true;
}

bool Armature::init(const std::string& name) {
    ArmatureDataManager* mgr = ArmatureDataManager::getInstance();
    ArmatureData* data = mgr->getArmatureData(name);
    if (!data) {
        if (firstReport("unknown armature\n" + name))
            STAGE_LOG_WARN(kTag, "armature '%s' is not registered", name.c_str());
        return false;
    }
    // The qualified name calls this class's version even if a subclass overrides init(). The
    // lookup comes first, so an unknown name leaves the node untouched.
    if (!Armature::init()) return false;
    data_ = data;
    armatureName_ = name;
    setName(name);
    animation_->data_ = mgr->getAnimationData(name);
    // The old movement belongs to the previous animation data, which may be gone after the line
    // above. It also has to be null for the bounds below to measure the setup pose.
    animation_->movement_ = nullptr;
    animation_->movementId_.clear();
    animation_->playing_ = false;
    const size_t n = data_->bones.size();
    bones_.assign(n, BoneState{});
    displayOverride_.assign(n, -2);
    pictures_.assign(n, {});
    for (size_t i = 0; i < n; ++i) pictures_[i].resize(data_->bones[i].displays.size());

    // Content box = the setup pose's pictures; the origin keeps its place.
    poseDirty_ = true;
    originOffset_ = Vec2::ZERO;
    // The box is in origin space and may start below zero. A box at (-30, 0) of size 60 x 100
    // gives the offset (30, 0) and the anchor (0.5, 0). An empty box leaves the content size and
    // anchor alone. Measuring also looks up the first picture of each bone, so their sprite frames
    // should be loaded by now.
    Rect box = getArmatureBounds();
    if (box.size.width > 0 && box.size.height > 0) {
        originOffset_ = Vec2(-box.origin.x, -box.origin.y);
        setContentSize(box.size);
        setAnchorPoint(Vec2(originOffset_.x / box.size.width, originOffset_.y / box.size.height));
    }
    return true;
}

void Armature::onEnter() {
    Node::onEnter();
    // cleanup() drops the update; an armature added again needs it back.
    scheduleUpdate();
}

void Armature::snapshotPose() {
    // Brings the states up to date first. A movement started in the middle of a blend therefore
    // continues from the mixed pose on show.
    ensurePose();
    blendFrom_ = bones_;
}

void Armature::update(float dt) {
    if (!animation_) return;
    // A callback may drop the last outside reference to the armature or its animation, so both are
    // held until the loop ends.
    RefPtr<Armature> keep(this);
    RefPtr<ArmatureAnimation> anim = animation_;
    std::vector<ArmatureAnimation::Pending> events;
    anim->advance(dt, events);
    // Set before the callbacks, so one that asks for a bone position gets the pose of the new
    // frame.
    poseDirty_ = true;
    // Events already queued are still delivered if a callback starts another movement, and they
    // carry the old movement's name. Each callback is copied before the call, so it may replace
    // itself while running.
    for (const auto& ev : events) {
        if (ev.movement) {
            if (auto fn = anim->onMovement_) fn(this, ev.type, ev.id);
        } else {
            if (auto fn = anim->onFrame_) fn(this, ev.bone, ev.id, ev.frame);
        }
    }
}

bool Armature::hasBone(const std::string& boneName) const { return data_ && data_->findBone(boneName) >= 0; }

// The position is relative to the armature's origin and does not include originOffset_. For an
// unknown bone, out is not written; it may be null.
bool Armature::getBonePosition(const std::string& boneName, Vec2* out) const {
    int i = data_ ? data_->findBone(boneName) : -1;
    if (i < 0) return false;
    ensurePose();
    if (out) *out = Vec2(bones_[static_cast<size_t>(i)].world.tx, bones_[static_cast<size_t>(i)].world.ty);
    return true;
}

int Armature::getBoneDisplayIndex(const std::string& boneName) const {
    int i = data_ ? data_->findBone(boneName) : -1;
    if (i < 0) return -1;
    ensurePose();
    return bones_[static_cast<size_t>(i)].display;
}

bool Armature::changeBoneDisplay(const std::string& boneName, int displayIndex) {
    int i = data_ ? data_->findBone(boneName) : -1;
    if (i < 0) return false;
    // Negative values are folded into -1, because a stored -2 would mean no override.
    displayOverride_[static_cast<size_t>(i)] = displayIndex < 0 ? -1 : displayIndex;
    poseDirty_ = true;
    return true;
}

void Armature::ensurePose() const {
    if (poseDirty_) computePose();
}

void Armature::computePose() const {
    poseDirty_ = false;
    if (!data_) return;
    const auto& boneData = data_->bones;
    bones_.resize(boneData.size());
    // Each bone starts again from its setup values. Otherwise a bone without a key at this frame
    // would keep what the last computation left in it.
    for (size_t i = 0; i < boneData.size(); ++i) {
        const ArmatureBoneData& b = boneData[i];
        BoneState& s = bones_[i];
        s.x = b.x;
        s.y = b.y;
        s.rotation = b.rotation;
        s.scaleX = b.scaleX;
        s.scaleY = b.scaleY;
        s.alpha = 255;
        s.display = b.displays.empty() ? -1 : 0;
        s.z = b.z;
    }
    const ArmatureAnimation* anim = animation_.get();
    if (anim && anim->movement_) {
        const ArmatureMovementData& mov = *anim->movement_;
        const double f = anim->poseFrame();
        // The second bound matters when play() ran without an owning armature: boneOf_ is then
        // empty and no bone is keyed.
        for (size_t m = 0; m < mov.bones.size() && m < anim->boneOf_.size(); ++m) {
            const int bi = anim->boneOf_[m];
            const auto& frames = mov.bones[m].frames;
            if (bi < 0 || frames.empty()) continue;
            // The last key at or before f.
            size_t k = frames.size();
            // Relies on the loader having sorted the keys by frame, so the scan can stop at the
            // first later one. Of several keys on one frame, the last wins.
            for (size_t j = 0; j < frames.size(); ++j) {
                if (frames[j].frame <= f + kEps)
                    k = j;
                else
                    break;
            }
            if (k == frames.size()) continue;  // before the first key: setup pose
            const ArmatureFrameData& a = frames[k];
            float x = a.x, y = a.y, rot = a.rotation, sx = a.scaleX, sy = a.scaleY, alpha = a.alpha;
            // The next key must be strictly later, or the division below could be by zero. With x
            // 0 at frame 10 and x 50 at frame 20, frame 14 gives t 0.4 and x 20. Rotation is mixed
            // as a plain number, so 350 to 10 passes through 180.
            if (a.tween && k + 1 < frames.size() && frames[k + 1].frame > a.frame) {
                const ArmatureFrameData& b = frames[k + 1];
                const float t = static_cast<float>((f - a.frame) / (b.frame - a.frame));
                x = lerp(a.x, b.x, t);
                y = lerp(a.y, b.y, t);
                rot = lerp(a.rotation, b.rotation, t);
                sx = lerp(a.scaleX, b.scaleX, t);
                sy = lerp(a.scaleY, b.scaleY, t);
                alpha = lerp(a.alpha, b.alpha, t);
            }
            const ArmatureBoneData& setup = boneData[static_cast<size_t>(bi)];
            BoneState& s = bones_[static_cast<size_t>(bi)];
            // Keys are relative to the setup pose: position and rotation are added and scale is
            // multiplied, so setup x 10 with key x 5 gives 15, and setup scale 2 with key scale
            // 0.5 gives 1. Alpha and the display index replace the setup value.
            s.x = setup.x + x;
            s.y = setup.y + y;
            s.rotation = setup.rotation + rot;
            s.scaleX = setup.scaleX * sx;
            s.scaleY = setup.scaleY * sy;
            s.alpha = alpha;
            s.display = a.displayIndex;
            if (a.hasZ) s.z = a.z;
        }
        // Blend out of the previous pose over the first frames.
        if (anim->blendFrames_ > 0 && f < anim->blendFrames_ && blendFrom_.size() == bones_.size() &&
            anim->frame_ < anim->blendFrames_) {
            // With 8 blend frames, frame 2 shows a quarter of the new pose. frame_ is tested
            // besides f because f wraps to 0 on each pass, which would start the blend again.
            // Display and z are not mixed and switch at once.
            const float t = static_cast<float>(f / anim->blendFrames_);
            for (size_t i = 0; i < bones_.size(); ++i) {
                BoneState& s = bones_[i];
                const BoneState& o = blendFrom_[i];
                s.x = lerp(o.x, s.x, t);
                s.y = lerp(o.y, s.y, t);
                s.rotation = lerp(o.rotation, s.rotation, t);
                s.scaleX = lerp(o.scaleX, s.scaleX, t);
                s.scaleY = lerp(o.scaleY, s.scaleY, t);
                s.alpha = lerp(o.alpha, s.alpha, t);
            }
        }
    }
    // One pass is enough because the loader gives a bone only a parent that precedes it, so the
    // parent's world transform is ready. It has to run after blending, which works on local
    // values.
    for (size_t i = 0; i < bones_.size(); ++i) {
        BoneState& s = bones_[i];
        if (displayOverride_.size() == bones_.size() && displayOverride_[i] != -2) s.display = displayOverride_[i];
        AffineTransform local = scaleRotateTranslate(s.x, s.y, s.rotation, s.scaleX, s.scaleY);
        const int parent = boneData[i].parent;
        s.world = parent >= 0 ? local.then(bones_[static_cast<size_t>(parent)].world) : local;
    }
}

// The pointer leads into pictures_ and holds until init(name) rebuilds that list. An index out of
// range gives null, which is how a display of -1 hides a bone.
const Armature::Picture* Armature::picture(int bone, int display) const {
    if (!data_ || bone < 0 || static_cast<size_t>(bone) >= pictures_.size()) return nullptr;
    auto& list = pictures_[static_cast<size_t>(bone)];
    if (display < 0 || static_cast<size_t>(display) >= list.size()) return nullptr;
    Picture& p = list[static_cast<size_t>(display)];
    if (!p.resolved) {
        // Set before the lookup, so a picture that cannot be found is not searched for again on
        // each frame.
        p.resolved = true;
        const std::string& name = data_->bones[static_cast<size_t>(bone)].displays[static_cast<size_t>(display)].name;
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            p.texture = frame->getTexture();
            p.rect = frame->getRect();
            p.rotated = frame->isRotated();
            p.offset = frame->getOffset();
            p.original = frame->getOriginalSize();
            if (p.original.width <= 0 || p.original.height <= 0) p.original = p.rect.size;
        } else {
            // Without a sprite frame of that name, the picture is taken from the armature file's
            // folder, then by its bare name. A file is used whole, with no trim offset.
            const std::string file = data_->folder + name;
            Texture2D* tex = nullptr;
            if (!name.empty() && FileUtils::getInstance()->isFileExist(file))
                tex = TextureCache::getInstance()->addImage(file);
            else if (!name.empty() && FileUtils::getInstance()->isFileExist(name))
                tex = TextureCache::getInstance()->addImage(name);
            if (tex) {
                p.texture = tex;
                p.rect = Rect(Vec2::ZERO, tex->getContentSize());
                p.original = p.rect.size;
            } else if (firstReport("picture\n" + data_->name + "\n" + name)) {
                STAGE_LOG_WARN(kTag, "armature '%s': picture '%s' is neither a sprite frame nor a file",
                               data_->name.c_str(), name.c_str());
            }
        }
    }
    return p.texture ? &p : nullptr;
}

// The picture's trimmed rectangle in bone space: the pivot of the original
// picture sits on the bone.
Rect Armature::displayRect(int bone, const Picture& pic) const {
    const BoneState& s = bones_[static_cast<size_t>(bone)];
    const Vec2 pivot = data_->bones[static_cast<size_t>(bone)].displays[static_cast<size_t>(s.display)].pivot;
    // Needs a display that picture() accepted. For an original of 100 x 80, pivot (0.5, 0), offset
    // (4, -2) and a trimmed size of 60 x 40, the centre is (4, 38) and the rectangle starts at
    // (-26, 18).
    const float left = -pivot.x * pic.original.width, bottom = -pivot.y * pic.original.height;
    const float cx = left + pic.original.width / 2 + pic.offset.x;
    const float cy = bottom + pic.original.height / 2 + pic.offset.y;
    return Rect(cx - pic.rect.size.width / 2, cy - pic.rect.size.height / 2, pic.rect.size.width, pic.rect.size.height);
}

// Bones with no picture are left out, but a bone faded to alpha 0 still counts, unlike in draw().
Rect Armature::getArmatureBounds() const {
    ensurePose();
    anim_support::BoundsBuilder bounds;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Picture* pic = picture(static_cast<int>(i), bones_[i].display);
        if (!pic) continue;
        Rect r = bones_[i].world.applyRect(displayRect(static_cast<int>(i), *pic));
        bounds.add(r);
    }
    return bounds.result();
}

void Armature::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (!data_) return;
    ensurePose();
    std::vector<size_t> order(bones_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices, since parents refer to bones by position. Being stable, it draws bones with
    // equal z in the order of the file.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return bones_[a].z < bones_[b].z; });
    const AffineTransform origin{1, 0, 0, 1, originOffset_.x, originOffset_.y};
    const Color3B tint = getDisplayedColor();
    const float nodeOpacity = getDisplayedOpacity() / 255.0f;
    for (size_t i : order) {
        const BoneState& s = bones_[i];
        const Picture* pic = picture(static_cast<int>(i), s.display);
        if (!pic || s.alpha <= 0) continue;
        TextureQuad q;
        q.texture = pic->texture.get();
        q.texRect = pic->rect;
        q.rotated = pic->rotated;
        q.filter = q.texture->getFilter();
        q.dest = displayRect(static_cast<int>(i), *pic);
        q.color = tint;
        q.steadyColor = true;
        // Bone alpha and node opacity multiply: 128 and 128 give 64.
        q.opacity = static_cast<uint8_t>(std::lround(std::clamp(s.alpha / 255.0f * nodeOpacity, 0.0f, 1.0f) * 255));
        // Applied from left to right: bone to armature origin, origin to node space, node to
        // world.
        ctx.drawTexture(s.world.then(origin).then(nodeToWorld), q);
    }
}

// Posed anew every frame.
uint64_t Armature::drawStamp() const { return data_ ? kDrawChanging : 0; }

}  // namespace stage
