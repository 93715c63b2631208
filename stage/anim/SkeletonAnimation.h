#pragma once
// The skeleton animation node: a skeleton (SkeletonData.h) posed by
// animations playing on numbered tracks.
//
// Tracks. Each track has a current entry and a queue. setAnimation replaces
// the current entry at once (the old one ends) and drops the queue;
// addAnimation queues after the track's last entry. A queued entry starts
// when the entry before it has run `delay` seconds; a delay <= 0 means "at
// the end of the previous entry" plus that delay: the end of its current
// loop pass when it loops, else its duration. On an empty track
// addAnimation starts the entry at once, its clock beginning at -delay.
//
// Time. The node advances its tracks every frame in its update (so it halts
// while paused): node time scale x entry time scale x frame time. A
// non-looping entry stays on its last pose after it completes until
// something replaces it.
//
// Callbacks (per entry first, then the node's):
// - start: the entry became current;
// - event: an animation event key was passed (keys at time t fire once per
//   pass when the entry's animation time reaches t);
// - complete: the entry finished a pass (every loop pass, or once);
// - end: the entry was replaced (setAnimation, its queued successor took
//   over) or cleared (clearTrack/clearTracks). Queued entries that never
//   started are dropped without callbacks.
// Within a frame the order is: events up to the end of the pass, complete,
// end of the old entry, start of the next, then the next entry's events.
// Callbacks may change the tracks or remove the node; entries stay valid
// while the node or a RefPtr holds them.
//
// Pose. Every frame the bones and slots go back to the setup pose (slots to
// their attachment as set by code or the skin), then each track's current
// entry applies its timelines, lower tracks first.
//
// Files that cannot be read still give a node (logged once per file) with
// no bones to draw and no animations: setAnimation then answers null.
#include <functional>
#include <string>
#include <vector>

#include "stage/anim/SkeletonData.h"
#include "stage/scene/Node.h"

namespace stage {

class SkeletonAnimation;
class Texture2D;

// An event key passed by an animation.
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;  // in the animation
};

class SkeletonTrackEntry : public Ref {
public:
    using Listener = std::function<void(SkeletonTrackEntry*)>;
    using EventListener = std::function<void(SkeletonTrackEntry*, SkeletonEvent*)>;

    const std::string& getAnimationName() const { return animation_->name; }
    float getAnimationDuration() const { return animation_->duration; }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // For a queued entry: when it starts, in the previous entry's track time.
    float getDelay() const { return static_cast<float>(delay_); }
    // Seconds this entry has played (negative while a delayed start waits).
    float getTrackTime() const { return static_cast<float>(time_); }
    // The position in the animation (wraps when looping, holds at the end otherwise).
    float getAnimationTime() const;
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // The entry queued after this one, or null.
    SkeletonTrackEntry* getNext() const { return next_.get(); }
    // Passes completed so far.
    int getCompletedPasses() const { return passes_; }
    bool isCurrent() const { return current_; }
    bool hasEnded() const { return ended_; }

    void setStartListener(Listener fn) { onStart_ = std::move(fn); }
    void setCompleteListener(Listener fn) { onComplete_ = std::move(fn); }
    void setEndListener(Listener fn) { onEnd_ = std::move(fn); }
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }

    SkeletonTrackEntry() = default;

private:
    friend class SkeletonAnimation;
    const SkeletonAnimationData* animation_ = nullptr;
    RefPtr<SkeletonData> data_;  // keeps animation_ alive
    int track_ = 0;
    bool loop_ = false;
    double delay_ = 0;
    double time_ = 0;
    float timeScale_ = 1;
    bool started_ = false;  // has advanced at least once (events at 0 fire once)
    bool current_ = false;
    bool ended_ = false;
    int passes_ = 0;
    RefPtr<SkeletonTrackEntry> next_;
    Listener onStart_, onComplete_, onEnd_;
    EventListener onEvent_;
};

using TrackEntry = SkeletonTrackEntry;

class SkeletonAnimation : public Node {
public:
    using Listener = SkeletonTrackEntry::Listener;
    using EventListener = SkeletonTrackEntry::EventListener;

    // Never null (see the file comment); the scale applies to the whole skeleton.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    // Subclasses call this from their init.
    bool initWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile, float scale = 1.0f);
    bool initWithData(SkeletonData* data);
    ~SkeletonAnimation() override;

    SkeletonData* getSkeletonData() const { return data_.get(); }
    bool hasSkeletonData() const { return data_ != nullptr; }

    // ---- tracks
    // Null (and one log line per name) for an unknown animation; the track
    // is then left as it was.
    SkeletonTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    SkeletonTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    SkeletonTrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }
    bool hasAnimation(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;
    // Seconds, or 0 for an unknown name.
    float getAnimationDuration(const std::string& name) const;
    // Cross-fades are not drawn; mixes are accepted and ignored.
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {}
    void setDefaultMix(float duration) {}

    // ---- listeners of the whole node
    void setStartListener(Listener fn) { onStart_ = std::move(fn); }
    void setCompleteListener(Listener fn) { onComplete_ = std::move(fn); }
    void setEndListener(Listener fn) { onEnd_ = std::move(fn); }
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }
    // Per entry (null entries are ignored).
    void setTrackStartListener(SkeletonTrackEntry* entry, Listener fn);
    void setTrackCompleteListener(SkeletonTrackEntry* entry, Listener fn);
    void setTrackEndListener(SkeletonTrackEntry* entry, Listener fn);
    void setTrackEventListener(SkeletonTrackEntry* entry, EventListener fn);

    // ---- skins and slots
    // Attachments are looked up in the skin, then in "default". Switching
    // skins keeps each slot's attachment name and shows the new skin's
    // picture for it. False (nothing changes) for an unknown skin; an empty
    // name goes back to the default skin only.
    bool setSkin(const std::string& skinName);
    const std::string& getSkinName() const { return skinName_; }
    // The slot's attachment by name (empty: none). False for an unknown slot
    // or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // The attachment the slot shows now, empty when none.
    std::string getAttachmentName(const std::string& slotName) const;
    void setToSetupPose();
    void setBonesToSetupPose() { poseDirty_ = true; }
    void setSlotsToSetupPose();

    // ---- pose queries (skeleton space = node space, y up)
    // False for an unknown bone.
    bool getBoneWorldPosition(const std::string& boneName, Vec2* out) const;
    // World rotation, degrees counter-clockwise as in the file.
    bool getBoneWorldRotation(const std::string& boneName, float* degrees) const;
    // Colour the slot shows now (slot timeline x setup).
    bool getSlotColor(const std::string& slotName, Color4F* out) const;
    // Bounds of the attachments shown, node space (zero when nothing shows).
    Rect getSkeletonBounds() const;

    // ---- node
    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    SkeletonAnimation();

protected:
    struct Track {
        RefPtr<SkeletonTrackEntry> current;
    };
    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        AffineTransform world;  // bone to skeleton
    };
    struct SlotPose {
        std::string attachment;  // shown now
        std::string base;        // setup, or what code set
        Color4F color;
    };
    enum class EventType { START, EVENT, COMPLETE, END };
    struct Pending {
        EventType type;
        RefPtr<SkeletonTrackEntry> entry;
        SkeletonEvent event;
    };

    SkeletonTrackEntry* newEntry(int trackIndex, const std::string& name, bool loop);
    Track& track(int index);
    void advanceTrack(Track& track, double dt);
    // Queues the events and completions between two entry times.
    void passTime(SkeletonTrackEntry* entry, double from, double to);
    void endEntry(SkeletonTrackEntry* entry);
    // Ends the track's entry and leaves the track empty; its queued entries
    // never started and are dropped silently.
    void endCurrent(Track& track);
    void startEntry(Track& track, SkeletonTrackEntry* entry);
    void drain();
    void ensurePose() const;
    void computePose() const;
    const SkeletonAttachmentData* findAttachment(int slot, const std::string& name) const;

    RefPtr<SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    std::string skinName_;
    const SkeletonSkinData* skin_ = nullptr;
    mutable std::vector<BonePose> bones_;
    mutable std::vector<SlotPose> slots_;
    mutable bool poseDirty_ = true;
    std::vector<Pending> pending_;
    bool draining_ = false;
    // Pictures this node has drawn: kept while it lives, so a purge of
    // unused textures does not reload them every frame.
    std::vector<RefPtr<Texture2D>> usedTextures_;

    Listener onStart_, onComplete_, onEnd_;
    EventListener onEvent_;
};

}  // namespace stage
