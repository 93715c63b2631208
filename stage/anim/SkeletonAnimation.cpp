/*
 * Plays skeletal animations on numbered tracks and draws the resulting pose as textured quads.
 * Time moves in update(), which advances the entries on each track, hands over to queued ones and
 * puts start, event, complete and end notices in a pending list. Listeners run later, in drain(),
 * so that code called back may change tracks without disturbing a loop over them. Posing is lazy:
 * changes set poseDirty_, and the next reader rebuilds bones and slots from the setup pose plus
 * the current entry of each track. Slots hold attachment names, which are resolved through the
 * skin when drawn or measured.
 */
#include "stage/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/anim/AnimSupport.h"
#include "stage/base/Log.h"
#include "stage/render/RenderContext.h"
#include "stage/render/Texture2D.h"

namespace stage {
namespace {

constexpr const char* kTag = "skeleton";
// Time comparisons tolerate float frame steps (30 x 1/60 s may land just below 0.5).
constexpr double kEps = 1e-5;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Caps the looped passes handled in one step, so a tiny duration combined with a large step cannot
// hold up the frame.
constexpr int kMaxPassesPerStep = 10000;

bool firstReport(const std::string& key) { return anim_support::firstReport("SkeletonAnimation", key); }

// Bone / attachment local transform: the file's rotations are counter-clockwise.
AffineTransform localTransform(float x, float y, float rotationCcw, float sx, float sy) {
    // The sign is flipped because the shared helper turns the opposite way to the file's angles.
    return anim_support::scaleRotateTranslate(x, y, -rotationCcw, sx, sy);
}

// Index of the last key at or before t, or -1 when t is before the first key.
template <class K>
int keyAt(const std::vector<K>& keys, float t) {
    // Keys must be in ascending time, since the scan stops at the first later one. When several
    // share a time, the last wins. With keys at 0, 0.5 and 1, a t of 0.499995 already gives index
    // 1 thanks to the tolerance.
    int found = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time <= t + static_cast<float>(kEps))
            found = static_cast<int>(i);
        else
            break;
    }
    return found;
}

// Eased fraction between key i and key i + 1 at time t.
template <class K>
float fraction(const std::vector<K>& keys, int i, float t) {
    // Key i + 1 must exist, so callers test for it first. For keys at 1 and 3, t = 1.5 gives 0.25
    // before easing. Two keys at the same time give 1, which avoids a division by zero and lands
    // on the later value.
    const float t0 = keys[static_cast<size_t>(i)].time, t1 = keys[static_cast<size_t>(i) + 1].time;
    const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    return keys[static_cast<size_t>(i)].curve.apply(f);
}

// The (x, y) of key i, eased towards key i + 1 at time t.
Vec2 sampleKey2(const std::vector<SkeletonKey2>& keys, int i, float t) {
    const auto& k = keys[static_cast<size_t>(i)];
    float x = k.x, y = k.y;
    // The last key has nothing to ease towards, so its value holds from then on.
    if (static_cast<size_t>(i) + 1 < keys.size()) {
        const auto& k1 = keys[static_cast<size_t>(i) + 1];
        const float f = fraction(keys, i, t);
        x += (k1.x - k.x) * f;
        y += (k1.y - k.y) * f;
    }
    return {x, y};
}

}  // namespace

// ---------------------------------------------------------------- entry

float SkeletonTrackEntry::getAnimationTime() const {
    // The entry's clock runs on without limit and is folded into the animation here. With a
    // duration of 2, a clock of 5 gives 1 when looping and 2 otherwise; a looping clock of exactly
    // 4 gives 0, the first frame. A negative clock, meaning a start still delayed, gives 0.
    const double d = animation_ ? animation_->duration : 0;
    const double t = std::max(0.0, time_);
    if (d <= 0) return 0;
    if (loop_) return static_cast<float>(std::fmod(t, d));
    return static_cast<float>(std::min(t, d));
}

// ---------------------------------------------------------------- creation

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    auto* node = new SkeletonAnimation();
    // A failed init must give back the reference that new created; on success the autorelease pool
    // takes it over.
    if (!node->initWithJsonFile(skeletonJsonFile, atlasFile, scale)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                         float scale) {
    return initWithData(SkeletonData::load(skeletonJsonFile, atlasFile, scale));
}

// Null data is accepted and still returns true: such a node draws nothing and finds no animation,
// because the other methods test data_.
bool SkeletonAnimation::initWithData(SkeletonData* data) {
    if (!Node::init()) return false;
    data_ = data;
    tracks_.clear();
    // The skin points into the previous data, so it may not outlive the switch to new data.
    skin_ = nullptr;
    skinName_.clear();
    bones_.clear();
    slots_.clear();
    if (data_) {
        slots_.resize(data_->slots().size());
        setSlotsToSetupPose();
    }
    poseDirty_ = true;
    scheduleUpdate();
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // cleanup() drops the update; a node added again needs it back.
    scheduleUpdate();
}

// ---------------------------------------------------------------- tracks

SkeletonAnimation::Track& SkeletonAnimation::track(int index) {
    // Negative indices share track 0. Growing the vector moves the tracks, so a returned reference
    // must not be used after anything that can add a track, such as running listeners.
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<size_t>(index) + 1);
    return tracks_[static_cast<size_t>(index)];
}

SkeletonTrackEntry* SkeletonAnimation::newEntry(int trackIndex, const std::string& name, bool loop) {
    // An unknown name or absent data gives null, and callers look the name up before touching the
    // track, so a failed request leaves what is playing alone.
    const SkeletonAnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim) {
        const std::string file = data_ ? data_->getFile() : std::string("(no skeleton data)");
        if (firstReport(file + '\n' + name))
            STAGE_LOG_WARN(kTag, "animation '%s' not found in '%s'", name.c_str(), file.c_str());
        return nullptr;
    }
    auto* e = new SkeletonTrackEntry();
    e->animation_ = anim;
    e->data_ = data_;
    e->track_ = std::max(trackIndex, 0);
    e->loop_ = loop;
    // The caller's pointer stays valid at least until the end of the frame.
    e->autorelease();
    return e;
}

SkeletonTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    RefPtr<SkeletonTrackEntry> entry = newEntry(trackIndex, name, loop);
    if (!entry) return nullptr;
    // A listener run by drain() may drop the last outside reference to this node; this one keeps
    // it alive until the method returns.
    RefPtr<SkeletonAnimation> keep(this);
    Track& tr = track(trackIndex);
    // Ending first queues END for the old entry ahead of START for the new one.
    endCurrent(tr);
    startEntry(tr, entry);
    poseDirty_ = true;
    // Unless this call comes from inside a listener, START has been delivered by the time it
    // returns, so a start listener set on the returned entry afterwards misses it.
    drain();
    return entry.get();
}

SkeletonTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    RefPtr<SkeletonTrackEntry> entry = newEntry(trackIndex, name, loop);
    if (!entry) return nullptr;
    RefPtr<SkeletonAnimation> keep(this);
    Track& tr = track(trackIndex);
    // On an empty track the entry becomes current at once and START fires now, even with a delay.
    // The wait is a negative clock, set after startEntry() because that resets it to 0.
    if (!tr.current) {
        startEntry(tr, entry);
        entry->time_ = -std::max(0.0f, delay);
        poseDirty_ = true;
        drain();
        return entry.get();
    }
    // New entries go behind the whole queue, so the delay counts on the clock of the last queued
    // entry, not on that of the current one.
    SkeletonTrackEntry* last = tr.current.get();
    while (last->next_) last = last->next_.get();
    double start = delay;
    // A positive delay is a point on the previous entry's clock. Zero or less counts back from the
    // end of its running pass: with a looped duration of 2, a clock of 4.5 and a delay of -0.5,
    // the pass ends at 2 * (1 + 2) = 6 and the handover comes at 5.5.
    if (delay <= 0) {
        const double d = last->animation_->duration;
        const double played = std::max(0.0, last->time_);
        // A pass that has just ended within the tolerance counts as over, so a loop goes on to the
        // end of the next one. An unlooped entry already past its end is followed from its present
        // time.
        if (d > 0)
            start = last->loop_ ? d * (1 + std::floor((played + kEps) / d)) : std::max(d, played);
        else
            start = played;
        start = std::max(0.0, start + delay);
    }
    entry->delay_ = start;
    last->next_ = entry;
    return entry.get();
}

SkeletonTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)].current.get();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    RefPtr<SkeletonAnimation> keep(this);
    // Bones and slots driven by this track fall back to lower tracks or the setup pose at the next
    // rebuild, as no pose is carried over.
    endCurrent(tracks_[static_cast<size_t>(trackIndex)]);
    poseDirty_ = true;
    drain();
}

void SkeletonAnimation::clearTracks() {
    RefPtr<SkeletonAnimation> keep(this);
    // All tracks are emptied before any END is delivered, so listeners see them all cleared, and
    // an animation they start is not cleared by this call.
    for (Track& tr : tracks_) endCurrent(tr);
    poseDirty_ = true;
    drain();
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return data_ && data_->findAnimation(name) != nullptr;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    if (data_)
        for (const auto& a : data_->animations()) names.push_back(a.name);
    return names;
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const SkeletonAnimationData* a = data_ ? data_->findAnimation(name) : nullptr;
    return a ? a->duration : 0.0f;
}

void SkeletonAnimation::setTrackStartListener(SkeletonTrackEntry* entry, Listener fn) {
    // Null is tolerated, so the result of a failed setAnimation() can be passed straight in.
    if (entry) entry->setStartListener(std::move(fn));
}
void SkeletonAnimation::setTrackCompleteListener(SkeletonTrackEntry* entry, Listener fn) {
    if (entry) entry->setCompleteListener(std::move(fn));
}
void SkeletonAnimation::setTrackEndListener(SkeletonTrackEntry* entry, Listener fn) {
    if (entry) entry->setEndListener(std::move(fn));
}
void SkeletonAnimation::setTrackEventListener(SkeletonTrackEntry* entry, EventListener fn) {
    if (entry) entry->setEventListener(std::move(fn));
}

void SkeletonAnimation::startEntry(Track& tr, SkeletonTrackEntry* entry) {
    tr.current = entry;
    entry->current_ = true;
    entry->time_ = 0;
    pending_.push_back({EventType::START, entry, {}});
}

void SkeletonAnimation::endEntry(SkeletonTrackEntry* entry) {
    // The flag limits an entry to one END, however it comes to stop.
    if (entry->ended_) return;
    entry->current_ = false;
    entry->ended_ = true;
    pending_.push_back({EventType::END, entry, {}});
}

void SkeletonAnimation::endCurrent(Track& tr) {
    // The local reference keeps the entry alive once the track lets go of it.
    RefPtr<SkeletonTrackEntry> old = tr.current;
    tr.current = nullptr;
    if (!old) return;
    // Cutting the link drops the rest of the queue; those entries never started, so they get
    // neither START nor END.
    old->next_ = nullptr;
    endEntry(old);
}

// ---------------------------------------------------------------- time

void SkeletonAnimation::update(float dt) {
    if (tracks_.empty()) return;
    RefPtr<SkeletonAnimation> keep(this);
    // A negative frame time counts as no time passed.
    const double step = std::max(0.0f, dt) * static_cast<double>(timeScale_);
    // This loop relies on advanceTrack() only queueing notices; calling listeners here could
    // resize tracks_ under it.
    for (size_t i = 0; i < tracks_.size(); ++i) advanceTrack(tracks_[i], step);
    poseDirty_ = true;
    drain();
}

// Spends the step on the current entry and carries what is left into the next. With dt 0.5, entry
// scale 2, clock 1.0 and a handover at 1.4, the first entry uses 0.2 and the next starts with 0.3.
// A finished entry with nothing queued stays current and holds its last frame.
void SkeletonAnimation::advanceTrack(Track& tr, double dt) {
    double remaining = dt;
    // Each pass either ends the step or hands over to the next entry.
    while (tr.current) {
        RefPtr<SkeletonTrackEntry> e = tr.current;
        const double scale = e->timeScale_;
        const double from = e->time_;
        const double to = from + remaining * scale;
        SkeletonTrackEntry* next = e->next_.get();
        if (next && to + kEps >= next->delay_) {
            // If the entry was queued after its moment had passed, the handover happens at the
            // present clock and uses no time.
            const double at = std::max(from, next->delay_);
            passTime(e, from, at);
            e->time_ = at;
            // The clock distance is turned back into step time. At scale 0 the clock stands still,
            // so the whole remainder goes to the next entry.
            const double used = scale > 0 ? (at - from) / scale : 0.0;
            remaining = std::max(0.0, remaining - used);
            // Take the reference before clearing the link, which may hold the last one.
            RefPtr<SkeletonTrackEntry> n = e->next_;
            e->next_ = nullptr;
            endEntry(e);
            startEntry(tr, n);
            continue;
        }
        passTime(e, from, to);
        e->time_ = to;
        break;
    }
}

// Queues the event keys and completed passes between two clock values, without calling listeners
// or moving the clock.
void SkeletonAnimation::passTime(SkeletonTrackEntry* e, double from, double to) {
    if (to < -kEps) return;  // a delayed start is still waiting
    // The first step includes its starting point, so a key at time 0 fires. Later steps exclude
    // it: with steps 0 to 0.5 and 0.5 to 1, a key at 0.5 fires in the first and not again in the
    // second.
    bool inclusive = !e->started_;
    double lo = from;
    // A step that crosses the end of a delay begins at 0 and must include the keys there.
    if (lo < 0) {
        lo = 0;
        inclusive = true;
    }
    e->started_ = true;
    auto inRange = [&](double t) { return (inclusive ? t + kEps >= lo : t > lo + kEps) && t <= to + kEps; };
    auto fire = [&](const SkeletonEventKey& k) {
        SkeletonEvent ev;
        ev.name = k.data.name;
        ev.intValue = k.data.intValue;
        ev.floatValue = k.data.floatValue;
        ev.stringValue = k.data.stringValue;
        // This is the key's place within the animation, so a key at 0.5 reports 0.5 in each pass
        // of a loop.
        ev.time = k.time;
        pending_.push_back({EventType::EVENT, e, std::move(ev)});
    };
    const SkeletonAnimationData& anim = *e->animation_;
    const double d = anim.duration;

    // Zero durations take this branch even when looping, as the pass arithmetic below divides by
    // the duration.
    if (!e->loop_ || d <= 0) {
        for (const auto& k : anim.events)
            if (inRange(k.time)) fire(k);
        // The clock keeps growing after the end, so the pass count is what keeps COMPLETE from
        // repeating.
        if (e->passes_ == 0 && to + kEps >= d) {
            e->passes_ = 1;
            pending_.push_back({EventType::COMPLETE, e, {}});
        }
        return;
    }
    // Looping: pass k covers [k*d, (k+1)*d]; its end completes the pass.
    long long k = static_cast<long long>(std::floor(std::max(0.0, lo - kEps) / d));
    // Starts at the pass holding the lower bound and goes through each one the step touches. With
    // a duration of 2 and a step from 1.5 to 4.5, passes 0, 1 and 2 are visited and COMPLETE is
    // queued at 2 and 4. Passes beyond the cap queue nothing.
    for (int guard = 0; k * d <= to + kEps && guard < kMaxPassesPerStep; ++k, ++guard) {
        const double base = static_cast<double>(k) * d;
        for (const auto& key : anim.events)
            if (inRange(base + key.time)) fire(key);
        // Queued after this pass's events and before those of the next, so listeners hear them in
        // playing order.
        if (inRange(base + d)) {
            ++e->passes_;
            pending_.push_back({EventType::COMPLETE, e, {}});
        }
    }
}

void SkeletonAnimation::drain() {
    if (draining_) return;  // the running drain picks up what is added
    draining_ = true;
    RefPtr<SkeletonAnimation> keep(this);
    // Listeners may append while this runs, so the size is read anew each time and an index is
    // used instead of an iterator.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied because an append can move the list's storage; the copy also holds the entry
        // during its callbacks.
        Pending p = pending_[i];
        SkeletonTrackEntry* e = p.entry.get();
        switch (p.type) {
            case EventType::START: {
                // Here and below, the entry's own listener runs before the node's. Each is called
                // through a copy, so it may replace or clear itself while running.
                if (auto fn = e->onStart_) fn(e);
                if (auto fn = onStart_) fn(e);
                break;
            }
            case EventType::EVENT: {
                if (auto fn = e->onEvent_) fn(e, &p.event);
                if (auto fn = onEvent_) fn(e, &p.event);
                break;
            }
            case EventType::COMPLETE: {
                if (auto fn = e->onComplete_) fn(e);
                if (auto fn = onComplete_) fn(e);
                break;
            }
            case EventType::END: {
                if (auto fn = e->onEnd_) fn(e);
                if (auto fn = onEnd_) fn(e);
                break;
            }
        }
    }
    pending_.clear();
    draining_ = false;
}

// ---------------------------------------------------------------- skins and slots

const SkeletonAttachmentData* SkeletonAnimation::findAttachment(int slot, const std::string& name) const {
    if (!data_ || name.empty()) return nullptr;
    // The chosen skin may cover just some attachments; what it lacks comes from the default skin.
    if (skin_)
        if (const SkeletonAttachmentData* a = skin_->find(slot, name)) return a;
    if (const SkeletonSkinData* def = data_->defaultSkin()) return def->find(slot, name);
    return nullptr;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!data_) return false;
    // An empty name goes back to the default skin alone.
    if (skinName.empty()) {
        skin_ = nullptr;
        skinName_.clear();
        poseDirty_ = true;
        return true;
    }
    const SkeletonSkinData* s = data_->findSkin(skinName);
    // An unknown skin leaves the present one in place.
    if (!s) {
        if (firstReport(data_->getFile() + "\nskin\n" + skinName))
            STAGE_LOG_WARN(kTag, "skin '%s' not found in '%s'", skinName.c_str(), data_->getFile().c_str());
        return false;
    }
    // Slots need no update, because their attachment names are looked up in the new skin at the
    // next draw.
    skin_ = s;
    skinName_ = skinName;
    poseDirty_ = true;
    return true;
}

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    if (!data_) return false;
    int slot = data_->findSlot(slotName);
    if (slot < 0) return false;
    // An empty name hides the slot; any other must exist in the current or default skin.
    if (!attachmentName.empty() && !findAttachment(slot, attachmentName)) return false;
    // The base choice survives rebuilds, but an attachment timeline can still override it while
    // its animation plays.
    slots_[static_cast<size_t>(slot)].base = attachmentName;
    poseDirty_ = true;
    return true;
}

std::string SkeletonAnimation::getAttachmentName(const std::string& slotName) const {
    if (!data_) return {};
    int slot = data_->findSlot(slotName);
    if (slot < 0) return {};
    // The answer includes what the timelines show at present, not just the base choice.
    ensurePose();
    return slots_[static_cast<size_t>(slot)].attachment;
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (!data_) return;
    slots_.resize(data_->slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].base = data_->slots()[i].attachment;
    poseDirty_ = true;
}

void SkeletonAnimation::setToSetupPose() {
    setSlotsToSetupPose();
    setBonesToSetupPose();
}

// ---------------------------------------------------------------- pose

void SkeletonAnimation::ensurePose() const {
    if (poseDirty_) computePose();
}

// Rebuilds everything from the setup pose, so the result depends on the track clocks and never on
// the pose before.
void SkeletonAnimation::computePose() const {
    poseDirty_ = false;
    if (!data_) return;
    const auto& boneData = data_->bones();
    const auto& slotData = data_->slots();
    bones_.resize(boneData.size());
    slots_.resize(slotData.size());
    for (size_t i = 0; i < boneData.size(); ++i) {
        const SkeletonBoneData& b = boneData[i];
        bones_[i].x = b.x;
        bones_[i].y = b.y;
        bones_[i].rotation = b.rotation;
        bones_[i].scaleX = b.scaleX;
        bones_[i].scaleY = b.scaleY;
    }
    for (size_t i = 0; i < slotData.size(); ++i) {
        slots_[i].attachment = slots_[i].base;
        slots_[i].color = slotData[i].color;
    }

    // Tracks apply in index order without blending: where two drive the same property, the higher
    // track replaces the lower one's value.
    for (const Track& tr : tracks_) {
        const SkeletonTrackEntry* e = tr.current.get();
        // An entry still waiting out its delay leaves the pose alone.
        if (!e || e->time_ < -kEps) continue;
        const float t = e->getAnimationTime();
        const SkeletonAnimationData& anim = *e->animation_;
        for (const SkeletonBoneTimeline& tl : anim.bones) {
            BonePose& pose = bones_[static_cast<size_t>(tl.bone)];
            const SkeletonBoneData& setup = boneData[static_cast<size_t>(tl.bone)];
            // Before a timeline's first key the property keeps its setup value or that of a lower
            // track; the same holds for the other timelines.
            if (int i = keyAt(tl.rotate, t); i >= 0) {
                float v = tl.rotate[static_cast<size_t>(i)].value;
                if (static_cast<size_t>(i) + 1 < tl.rotate.size()) {
                    // The short way round.
                    float diff = tl.rotate[static_cast<size_t>(i) + 1].value - v;
                    // From 350 to 10 the difference is -340, which becomes 20, so halfway the
                    // angle is 360 rather than 180.
                    diff -= 360.0f * std::round(diff / 360.0f);
                    v += diff * fraction(tl.rotate, i, t);
                }
                // Rotation and translation keys are offsets from the setup pose, and scale keys
                // are factors on it.
                pose.rotation = setup.rotation + v;
            }
            if (int i = keyAt(tl.translate, t); i >= 0) {
                const Vec2 v = sampleKey2(tl.translate, i, t);
                pose.x = setup.x + v.x;
                pose.y = setup.y + v.y;
            }
            if (int i = keyAt(tl.scale, t); i >= 0) {
                const Vec2 v = sampleKey2(tl.scale, i, t);
                pose.scaleX = setup.scaleX * v.x;
                pose.scaleY = setup.scaleY * v.y;
            }
        }
        for (const SkeletonSlotTimeline& tl : anim.slots) {
            SlotPose& pose = slots_[static_cast<size_t>(tl.slot)];
            // Attachment names switch at their key, with nothing in between.
            if (int i = keyAt(tl.attachment, t); i >= 0) pose.attachment = tl.attachment[static_cast<size_t>(i)].name;
            if (int i = keyAt(tl.color, t); i >= 0) {
                // Colour keys replace the slot's setup colour instead of multiplying it.
                Color4F c = tl.color[static_cast<size_t>(i)].color;
                if (static_cast<size_t>(i) + 1 < tl.color.size()) {
                    const Color4F& c1 = tl.color[static_cast<size_t>(i) + 1].color;
                    const float f = fraction(tl.color, i, t);
                    c = {c.r + (c1.r - c.r) * f, c.g + (c1.g - c.g) * f, c.b + (c1.b - c.b) * f,
                         c.a + (c1.a - c.a) * f};
                }
                pose.color = c;
            }
        }
    }

    for (size_t i = 0; i < bones_.size(); ++i) {
        BonePose& p = bones_[i];
        AffineTransform local = localTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        const int parent = boneData[i].parent;
        // Parents must come before their children in the bone list, since the parent's world
        // transform has to be ready here.
        p.world = parent >= 0 ? local.then(bones_[static_cast<size_t>(parent)].world) : local;
    }
}

bool SkeletonAnimation::getBoneWorldPosition(const std::string& boneName, Vec2* out) const {
    int i = data_ ? data_->findBone(boneName) : -1;
    if (i < 0) return false;
    ensurePose();
    // World means the skeleton's space: the node's own transform is not included. A null out just
    // tests that the bone exists.
    if (out) *out = Vec2(bones_[static_cast<size_t>(i)].world.tx, bones_[static_cast<size_t>(i)].world.ty);
    return true;
}

bool SkeletonAnimation::getBoneWorldRotation(const std::string& boneName, float* degrees) const {
    int i = data_ ? data_->findBone(boneName) : -1;
    if (i < 0) return false;
    ensurePose();
    const AffineTransform& w = bones_[static_cast<size_t>(i)].world;
    // The direction of the bone's x axis with its parents' turns included, between -180 and 180.
    if (degrees) *degrees = std::atan2(w.b, w.a) / kDegToRad;
    return true;
}

bool SkeletonAnimation::getSlotColor(const std::string& slotName, Color4F* out) const {
    int i = data_ ? data_->findSlot(slotName) : -1;
    if (i < 0) return false;
    ensurePose();
    if (out) *out = slots_[static_cast<size_t>(i)].color;
    return true;
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    if (!data_) return Rect::ZERO;
    ensurePose();
    anim_support::BoundsBuilder bounds;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Slots count by attachment alone, so a fully transparent one still widens the bounds.
        const SkeletonAttachmentData* att = findAttachment(static_cast<int>(i), slots_[i].attachment);
        if (!att) continue;
        const SkeletonSlotData& sd = data_->slots()[i];
        AffineTransform m = localTransform(att->x, att->y, att->rotation, att->scaleX, att->scaleY)
                                .then(bones_[static_cast<size_t>(sd.bone)].world);
        Rect r = m.applyRect(Rect(-att->width / 2, -att->height / 2, att->width, att->height));
        bounds.add(r);
    }
    return bounds.result();
}

// ---------------------------------------------------------------- drawing

void SkeletonAnimation::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (!data_) return;
    ensurePose();
    const Color3B tint = getDisplayedColor();
    const float nodeOpacity = getDisplayedOpacity() / 255.0f;
    const SkeletonAtlas& atlas = data_->atlas();
    // Slot order is drawing order, so later slots cover earlier ones.
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SkeletonAttachmentData* att = findAttachment(static_cast<int>(i), slots_[i].attachment);
        if (!att) continue;
        const SkeletonSlotData& sd = data_->slots()[i];
        const Color4F& sc = slots_[i].color;
        const float alpha = sc.a * att->color.a * nodeOpacity;
        if (alpha <= 0) continue;

        TextureQuad q;
        float w = att->width, h = att->height;
        // The atlas is tried first; a path it does not hold is looked up as a separate picture.
        if (const SkeletonAtlasRegion* region = atlas.findRegion(att->path)) {
            const SkeletonAtlasPage& page = atlas.page(region->page);
            q.texture = page.getTexture();
            if (!q.texture) continue;
            q.filter = page.filter;
            // An attachment without a usable size takes the picture's untrimmed size.
            if (w <= 0 || h <= 0) {
                w = region->original.width;
                h = region->original.height;
            }
            const float sx = region->original.width > 0 ? w / region->original.width : 1.0f;
            const float sy = region->original.height > 0 ? h / region->original.height : 1.0f;
            q.texRect = region->rect;
            q.rotated = region->rotated;
            // The packed picture may be trimmed, so it is placed inside its original frame,
            // centred on the attachment. An original of 100 x 80 shown at 200 x 160 with offset
            // (10, 5) and a 60 x 40 region gives a 120 x 80 quad at (-80, -70).
            q.dest = Rect(-w / 2 + region->offset.x * sx, -h / 2 + region->offset.y * sy, region->rect.size.width * sx,
                          region->rect.size.height * sy);
        } else {
            q.texture = data_->pictureFor(att->path);
            if (!q.texture) continue;
            const Size ts = q.texture->getContentSize();
            if (w <= 0 || h <= 0) {
                w = ts.width;
                h = ts.height;
            }
            q.texRect = Rect(0, 0, ts.width, ts.height);
            q.dest = Rect(-w / 2, -h / 2, w, h);
            q.filter = q.texture->getFilter();
        }
        // Clamping before the tint keeps the product within 0 to 255, so the narrowing cannot
        // wrap. A slot red of 0.5 on a white attachment with tint 200 gives 100.
        q.color = Color3B(static_cast<uint8_t>(std::lround(std::clamp(sc.r * att->color.r, 0.0f, 1.0f) * tint.r)),
                          static_cast<uint8_t>(std::lround(std::clamp(sc.g * att->color.g, 0.0f, 1.0f) * tint.g)),
                          static_cast<uint8_t>(std::lround(std::clamp(sc.b * att->color.b, 0.0f, 1.0f) * tint.b)));
        q.opacity = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        q.steadyColor = true;

        // Applied from the inside out: attachment, then bone, then node.
        const AffineTransform m = localTransform(att->x, att->y, att->rotation, att->scaleX, att->scaleY)
                                      .then(bones_[static_cast<size_t>(sd.bone)].world)
                                      .then(nodeToWorld);
        // Keeps one reference for each distinct texture drawn, so none is freed while it is in the
        // list.
        if (std::none_of(usedTextures_.begin(), usedTextures_.end(),
                         [&](const RefPtr<Texture2D>& t) { return t.get() == q.texture; }))
            usedTextures_.emplace_back(q.texture);
        // The blend is pushed just for slots that differ from the usual one. Every path that skips
        // a slot lies above, so each push meets its pop.
        const bool ownBlend = !(sd.blend == BlendFunc::ALPHA_PREMULTIPLIED);
        if (ownBlend) ctx.pushBlendFunc(sd.blend);
        ctx.drawTexture(m, q);
        if (ownBlend) ctx.popBlendFunc();
    }
}

// Posed anew every frame.
uint64_t SkeletonAnimation::drawStamp() const { return data_ ? kDrawChanging : 0; }

}  // namespace stage
