#pragma once
// The armature node: bones with pictures posed by the movements of an
// armature registered with ArmatureDataManager (ArmatureDataManager.h).
//
// - Armature::create(name) is null when no registered file defines the
//   armature. Subclasses call init(name) from their own create.
// - The node's content size is the bounding box of the setup pose, and its
//   anchor point starts where the armature's origin lies in that box, so the
//   position places the armature's origin.
// - The movement advances in the node's per-frame update, so it halts while
//   the node is paused (or not in a running scene).
// - Movement events: START on the first frame after play(), then
//   LOOP_COMPLETE at the end of every pass of a looping movement, or
//   COMPLETE once at the end of a non-looping one (which then stays on its
//   last frame and no longer counts as playing). Frame events fire when the
//   movement passes a key frame that carries one. Callbacks may play another
//   movement or remove the armature.
#include <functional>
#include <string>
#include <vector>

#include "stage/anim/ArmatureDataManager.h"
#include "stage/scene/Node.h"

namespace stage {

class Armature;
class Texture2D;

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Armature*, const std::string& boneName, const std::string& event, int frameIndex)>;

    // durationTo: frames of blending from the current pose (-1: the
    // movement's own); loop: -1 the movement's own, 0 once, > 0 looping.
    // An unknown name is logged and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // By position in the file; out of range is logged and changes nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void playByIndex(int index, int durationTo = -1, int loop = -1) { playWithIndex(index, durationTo, loop); }
    // Holds the current pose; no event.
    void stop();
    void pause();
    void resume();
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // A non-looping movement reached its end.
    bool isComplete() const { return complete_; }
    int getMovementCount() const;
    // Empty for an index out of range.
    std::string getMovementName(int index) const;
    int getMovementIndex(const std::string& movementName) const;
    // The movement last played (kept after stop), empty before any.
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const;
    // Frames of the current movement (0 without one).
    int getRawDuration() const;
    void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speedScale_; }

    void setMovementEventCallFunc(MovementEventCallback fn) { onMovement_ = std::move(fn); }
    void setFrameEventCallFunc(FrameEventCallback fn) { onFrame_ = std::move(fn); }

    ArmatureAnimationData* getAnimationData() const { return data_.get(); }

    ArmatureAnimation() = default;

private:
    friend class Armature;
    struct Pending {
        bool movement;
        MovementEventType type;
        std::string id, bone;
        int frame;
    };
    void advance(double dt, std::vector<Pending>& out);
    // Position in the movement, frames (wrapped when looping).
    double poseFrame() const;

    Armature* armature_ = nullptr;  // owner, not retained
    RefPtr<ArmatureAnimationData> data_;
    const ArmatureMovementData* movement_ = nullptr;
    std::string movementId_;
    std::vector<int> boneOf_;  // movement bone -> armature bone (-1 unknown)
    double frame_ = 0;
    bool started_ = false;  // frame events at the first frame fire once
    bool playing_ = false, paused_ = false, complete_ = false, loop_ = false;
    bool startPending_ = false;
    int blendFrames_ = 0;
    float speedScale_ = 1;
    MovementEventCallback onMovement_;
    FrameEventCallback onFrame_;
};

class Armature : public Node {
public:
    static Armature* create(const std::string& name);
    // An armature without bones (fill it with init(name)).
    static Armature* create();
    bool init() override;
    virtual bool init(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    const std::string& getArmatureName() const { return armatureName_; }
    ArmatureData* getArmatureData() const { return data_.get(); }

    // ---- bones (node space of the armature's origin, y up)
    bool hasBone(const std::string& boneName) const;
    bool getBonePosition(const std::string& boneName, Vec2* out) const;
    // -1 when hidden or unknown.
    int getBoneDisplayIndex(const std::string& boneName) const;
    // Shows another of the bone's pictures, whatever the movement keys,
    // until the next play (-1 hides it). False for an unknown bone.
    bool changeBoneDisplay(const std::string& boneName, int displayIndex);
    // The pictures shown now, in the armature's origin space.
    Rect getArmatureBounds() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    Armature();

protected:
    friend class ArmatureAnimation;
    struct BoneState {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 255;
        int display = 0;
        int z = 0;
        AffineTransform world;  // bone to armature origin
    };
    struct Picture {
        bool resolved = false;
        RefPtr<Texture2D> texture;
        Rect rect;
        bool rotated = false;
        Vec2 offset;  // trimmed centre from the original centre, y up
        Size original;
    };
    void ensurePose() const;
    void computePose() const;
    // The picture of a bone's display, or null.
    const Picture* picture(int bone, int display) const;
    Rect displayRect(int bone, const Picture& pic) const;
    // Snapshot for blending into a new movement.
    void snapshotPose();

    RefPtr<ArmatureData> data_;
    RefPtr<ArmatureAnimation> animation_;
    std::string armatureName_;
    Vec2 originOffset_;  // where the armature's origin sits in node space
    mutable std::vector<BoneState> bones_;
    std::vector<BoneState> blendFrom_;
    std::vector<int> displayOverride_;  // per bone, -2 = none
    mutable std::vector<std::vector<Picture>> pictures_;
    mutable bool poseDirty_ = true;
};

}  // namespace stage
