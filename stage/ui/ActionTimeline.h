#pragma once
// Timeline animations read from layout files.
//
// A timeline holds keyframes per action tag (position, scale, rotation,
// opacity, visibility, picture), named clips (first and last frame) and
// frame events. Run on a node, it drives the nodes of that node's subtree
// (the node included) whose action tag matches, the first match in
// depth-first order for each tag; it may thus run on the layout's root, on
// an ancestor, or on a node embedded in another layout.
//
// Time: frame f of a clip started at frame s shows (f - s) / frameRate
// seconds after the start, on the frame clock. A clip started with play()
// or gotoFrameAndPlay() shows its first frame at once; each frame reached
// fires its frame events once (the first frame's on the first step), and
// reaching the last frame fires the last-frame callback once. A looping clip
// then starts over (every frame shows once per pass, so one pass lasts
// last - first + 1 frames); a non-looping one stops on its last frame and
// isPlaying() turns false. resume() after that end fires nothing again.
//
// A timeline is an action that never finishes by itself: it stays on its
// node until stopped (stopAllActions, removal with cleanup). stop() ends the
// run and lets go of the node; run it again to use it again.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/base/Geometry.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

class ActionTimeline;

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    AnimationInfo() = default;
    AnimationInfo(std::string n, int s, int e) : name(std::move(n)), startIndex(s), endIndex(e) {}
};

template <class T>
struct KeyFrame {
    int frame = 0;
    T value{};
    // Interpolate linearly towards the next keyframe (numbers only).
    bool tween = true;
};

struct TimelinePicture {
    std::string name;
    TextureResType type = TextureResType::LOCAL;
    bool operator==(const TimelinePicture&) const = default;
};

// Keyframes of one action tag, each list sorted by frame.
struct TimelineTrack {
    int actionTag = 0;
    std::vector<KeyFrame<Vec2>> position;
    std::vector<KeyFrame<Vec2>> scale;
    std::vector<KeyFrame<float>> rotation;
    std::vector<KeyFrame<float>> opacity;
    std::vector<KeyFrame<bool>> visible;
    std::vector<KeyFrame<TimelinePicture>> picture;
};

struct TimelineEvent {
    int frame = 0;
    std::string name;
};

struct TimelineData {
    float frameRate = 60;
    int duration = 0;  // last frame index
    std::vector<AnimationInfo> clips;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEvent> events;  // sorted by frame
};

// What a frame-event callback receives.
class Frame : public Ref {
public:
    int getFrameIndex() const { return frame_; }
    // The node the timeline runs on.
    Node* getNode() const { return node_; }
    ActionTimeline* getTimeline() const { return timeline_; }

protected:
    Frame(int frame, Node* node, ActionTimeline* timeline) : frame_(frame), node_(node), timeline_(timeline) {}

private:
    int frame_;
    Node* node_;
    ActionTimeline* timeline_;
};

class EventFrame : public Frame {
public:
    EventFrame(int frame, std::string event, Node* node, ActionTimeline* timeline)
        : Frame(frame, node, timeline), event_(std::move(event)) {}
    const std::string& getEvent() const { return event_; }

private:
    std::string event_;
};

class ActionTimeline : public Action {
public:
    // An empty timeline (no frames, no clips).
    static ActionTimeline* create();
    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);

    // ---- playing
    // Plays the named clip; an unknown name does nothing.
    void play(const std::string& name, bool loop);
    // From startIndex to the last frame of the timeline.
    void gotoFrameAndPlay(int startIndex);  // looping
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    // Shows the frame and holds there; resume() plays on from it.
    void gotoFrameAndPause(int startIndex);
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLoop() const { return loop_; }

    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // The last frame index of the whole timeline.
    int getDuration() const { return data_->duration; }
    float getFrameRate() const { return data_->frameRate; }
    void setTimeSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    float getTimeSpeed() const { return speed_; }

    // ---- clips
    bool IsAnimationInfoExists(const std::string& name) const { return findClip(name) != nullptr; }
    bool isAnimationInfoExists(const std::string& name) const { return IsAnimationInfoExists(name); }
    // An empty info (name empty) when unknown.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    const std::vector<AnimationInfo>& getAnimationInfos() const { return clips_; }
    // Seconds one pass of the clip lasts; 0 when unknown.
    double getClipSeconds(const std::string& name) const;

    // ---- callbacks (a callback may play, pause or stop the timeline)
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrameFn_ = std::move(fn); }
    void clearLastFrameCallFunc() { lastFrameFn_ = nullptr; }
    void setFrameEventCallFunc(std::function<void(Frame*)> fn) { frameEventFn_ = std::move(fn); }
    void clearFrameEventCallFunc() { frameEventFn_ = nullptr; }

    // ---- action
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionTimeline* clone() const override;

    const TimelineData& getData() const { return *data_; }

    explicit ActionTimeline(std::shared_ptr<const TimelineData> data);

private:
    const AnimationInfo* findClip(const std::string& name) const;
    int frameAtPosition(long position) const;
    // Shows frame f on the nodes of the target's subtree.
    void applyFrame(int frame);
    // Fires the events of frame f; false when a callback changed the timeline.
    bool fireEvents(int frame, unsigned serial);

    std::shared_ptr<const TimelineData> data_;
    std::vector<AnimationInfo> clips_;
    std::function<void()> lastFrameFn_;
    std::function<void(Frame*)> frameEventFn_;
    float speed_ = 1;
    bool playing_ = false;
    bool loop_ = false;
    int start_ = 0, end_ = 0, current_ = 0;
    double time_ = 0;                               // seconds since the clip's start frame
    long processed_ = -1;                           // frames since the start frame already handled
    unsigned serial_ = 0;                           // bumped by every call that changes what plays
    std::unordered_map<int, size_t> pictureShown_;  // action tag -> picture keyframe shown
    struct TaggedNode {
        int tag, order;
        Node* node;
    };
    std::vector<TaggedNode> tagged_;  // applyFrame's, kept so a frame allocates nothing
};

}  // namespace stage::ui
