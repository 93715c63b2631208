/*
 * Turns elapsed time into frames and writes the keyframed values of each frame to nodes found by
 * action tag. The goto methods set the frame range and clock; step then walks the frames not yet
 * handled, fires callbacks and calls applyFrame. A callback may restart, pause or stop the
 * timeline in the middle of a step, so those calls bump serial_, and step returns when the number
 * has changed. Keyframe data is shared and read only, while clips and play position belong to each
 * timeline.
 */
#include "stage/ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"

namespace stage::ui {
namespace {

const std::shared_ptr<const TimelineData>& emptyData() {
    static const std::shared_ptr<const TimelineData> empty = std::make_shared<TimelineData>();
    return empty;
}

template <class T>
size_t keyIndex(const std::vector<KeyFrame<T>>& keys, int frame) {
    // The last keyframe at or before the frame; the first one before it.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const KeyFrame<T>& k) { return f < k.frame; });
    // With keys at 0, 10 and 20, frame 10 gives index 1 and frame 25 gives 2. An empty list also
    // gives 0, so callers check for empty before indexing.
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return Vec2(lerp(a.x, b.x, t), lerp(a.y, b.y, t)); }

template <class T>
T valueAt(const std::vector<KeyFrame<T>>& keys, int frame) {
    const size_t i = keyIndex(keys, frame);
    const KeyFrame<T>& k = keys[i];
    // Past this test the frame lies strictly between two keys, so the division below cannot be by
    // zero, even when two keys share a frame. Keys of 0 at frame 10 and 100 at frame 20 give 50 at
    // frame 15.
    if (frame <= k.frame || !k.tween || i + 1 >= keys.size()) return k.value;
    const KeyFrame<T>& next = keys[i + 1];
    const float t = static_cast<float>(frame - k.frame) / static_cast<float>(next.frame - k.frame);
    return lerp(k.value, next.value, t);
}

// A node of another type is left as it is.
void showPicture(Node* node, const TimelinePicture& pic) {
    if (auto* image = dynamic_cast<ImageView*>(node)) {
        image->loadTexture(pic.name, pic.type);
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        button->loadTextureNormal(pic.name, pic.type);
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (pic.type == TextureResType::PLIST)
            sprite->setSpriteFrame(pic.name);
        else
            sprite->setTexture(pic.name);
    }
}

}  // namespace

// A null argument becomes the shared empty data, so data_ can be read without a check. The clips
// are copied because they can be added and removed per timeline.
ActionTimeline::ActionTimeline(std::shared_ptr<const TimelineData> data) : data_(data ? std::move(data) : emptyData()) {
    clips_ = data_->clips;
    end_ = data_->duration;
}

ActionTimeline* ActionTimeline::create() { return create(nullptr); }

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    return autoreleased(new ActionTimeline(std::move(data)));
}

// The copy shares the keyframes and continues from the same play position, but starts without
// callbacks.
ActionTimeline* ActionTimeline::clone() const {
    auto* copy = new ActionTimeline(data_);
    copy->clips_ = clips_;
    copy->speed_ = speed_;
    copy->playing_ = playing_;
    copy->loop_ = loop_;
    copy->start_ = start_;
    copy->end_ = end_;
    copy->current_ = current_;
    copy->time_ = time_;
    copy->processed_ = processed_;
    return cloned(copy);
}

// ---------------------------------------------------------------- clips

const AnimationInfo* ActionTimeline::findClip(const std::string& name) const {
    // The first match wins. The pointer goes into clips_, so it holds only until a clip is added
    // or removed.
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    const AnimationInfo* c = findClip(name);
    return c ? *c : AnimationInfo();
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    if (findClip(info.name)) {
        STAGE_LOG_WARN("ui", "timeline clip \"%s\" exists already", info.name.c_str());
        return;
    }
    clips_.push_back(info);
}

void ActionTimeline::removeAnimationInfo(const std::string& name) {
    clips_.erase(std::remove_if(clips_.begin(), clips_.end(), [&](const AnimationInfo& c) { return c.name == name; }),
                 clips_.end());
}

double ActionTimeline::getClipSeconds(const std::string& name) const {
    const AnimationInfo* c = findClip(name);
    if (!c || data_->frameRate <= 0) return 0;
    // Counts the steps from first to last frame: 10 to 40 at 60 frames a second gives 0.5.
    return (c->endIndex - c->startIndex) / static_cast<double>(data_->frameRate);
}

// ---------------------------------------------------------------- playing

void ActionTimeline::play(const std::string& name, bool loop) {
    const AnimationInfo* c = findClip(name);
    if (!c) {
        STAGE_LOG_DEBUG("ui", "timeline has no clip \"%s\"", name.c_str());
        return;
    }
    gotoFrameAndPlay(c->startIndex, c->endIndex, c->startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, data_->duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    const int duration = data_->duration;
    start_ = std::clamp(startIndex, 0, duration);
    // Clamped against the start already clamped, so the range is never reversed: with duration
    // 100, a request for 80 to 50 becomes 80 to 80.
    end_ = std::clamp(endIndex, start_, duration);
    current_ = std::clamp(currentFrameIndex, start_, end_);
    loop_ = loop;
    playing_ = true;
    const float fps = data_->frameRate > 0 ? data_->frameRate : 60;
    // The clock must agree with the frame shown. Starting at 10 with current frame 15 gives 5
    // frames of time and processed_ 4, so the first step handles position 5, which is frame 15.
    time_ = (current_ - start_) / static_cast<double>(fps);
    processed_ = current_ - start_ - 1;  // the current frame's events fire on the first step
    ++serial_;
    applyFrame(current_);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    const int duration = data_->duration;
    start_ = current_ = std::clamp(startIndex, 0, duration);
    // The old end is kept when it still lies at or after the new start, so resume() plays on to
    // it.
    if (end_ < start_) end_ = duration;
    time_ = 0;
    // Counts the shown frame as handled, so resume() goes on with the next one and does not fire
    // this one's events.
    processed_ = 0;
    playing_ = false;
    ++serial_;
    applyFrame(current_);
}

void ActionTimeline::pause() {
    playing_ = false;
    ++serial_;
}

void ActionTimeline::resume() {
    playing_ = true;
    ++serial_;
}

// ---------------------------------------------------------------- action

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // The new target's nodes may show other pictures than the ones recorded, so each must be set
    // again.
    pictureShown_.clear();
    applyFrame(current_);
}

void ActionTimeline::stop() {
    playing_ = false;
    ++serial_;
    pictureShown_.clear();
    Action::stop();
}

int ActionTimeline::frameAtPosition(long position) const {
    if (!loop_) return static_cast<int>(std::min<long>(start_ + position, end_));
    const long length = end_ - start_ + 1;
    // Wraps within the clip: for frames 10 to 14 the length is 5, and position 7 gives frame 12.
    return static_cast<int>(start_ + position % length);
}

bool ActionTimeline::fireEvents(int frame, unsigned serial) {
    if (!frameEventFn_) return true;
    const auto& events = data_->events;
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const TimelineEvent& e, int f) { return e.frame < f; });
    for (; it != events.end() && it->frame == frame; ++it) {
        // An earlier event of the same frame may have cleared the callback.
        if (!frameEventFn_) return serial == serial_;
        RefPtr<EventFrame> ev = RefPtr<EventFrame>::adopt(new EventFrame(frame, it->name, target_, this));
        // Called through a copy, since the callback may replace or clear the member while it runs.
        auto fn = frameEventFn_;
        fn(ev.get());
        if (serial != serial_ || !target_) return false;
    }
    return true;
}

void ActionTimeline::step(float dt) {
    if (!playing_ || !target_) return;
    // A callback may drop the last other reference; this one keeps the object alive until step
    // returns.
    RefPtr<ActionTimeline> keep(this);
    const double fps = data_->frameRate > 0 ? data_->frameRate : 60;
    time_ += static_cast<double>(dt) * speed_;
    // The small addition keeps a product such as 2.9999999999 from being floored to 2 and showing
    // a frame late.
    const long reached = static_cast<long>(std::floor(time_ * fps + 1e-6));
    const unsigned serial = serial_;
    // A long dt can span several frames; each is visited so that no event or clip end is skipped.
    while (processed_ < reached) {
        const long position = processed_ + 1;
        if (!loop_ && start_ + position > end_) {
            // Ended already: stay on the last frame.
            playing_ = false;
            processed_ = end_ - start_;
            time_ = processed_ / fps;
            break;
        }
        processed_ = position;
        const int frame = frameAtPosition(position);
        current_ = frame;
        if (data_->events.size() && frameEventFn_) {
            // Applied before the events fire, so callbacks see the nodes as they stand at this
            // frame.
            applyFrame(frame);
            if (!fireEvents(frame, serial)) return;
        }
        if (frame == end_) {
            applyFrame(frame);
            if (!loop_) {
                // Cleared before the callback runs, so that a clip started inside it is not
                // switched off afterwards. The clock is also cut back to the last frame, dropping
                // the time beyond it.
                playing_ = false;
                time_ = processed_ / fps;
            }
            if (lastFrameFn_) {
                auto fn = lastFrameFn_;
                fn();
                if (serial != serial_ || !target_) return;
            }
            if (!loop_) break;
        }
    }
    // Frames without callbacks are not drawn one by one; the last one reached is applied here.
    // This runs on every playing step, so it overwrites changes made elsewhere to the animated
    // properties.
    applyFrame(current_);
}

void ActionTimeline::applyFrame(int frame) {
    if (!target_ || data_->tracks.empty()) return;
    // By tag, the first met depth first winning; the list is kept between
    // frames so that a frame allocates nothing.
    tagged_.clear();
    // The subtree's nodes that carry an action tag, numbered depth first.
    auto collect = [this](auto&& self, Node* n) -> void {
        // Tag 0 means untagged here, so a track with tag 0 finds no node.
        if (n->getActionTag() != 0) tagged_.push_back({n->getActionTag(), static_cast<int>(tagged_.size()), n});
        for (Node* c : n->getChildren()) self(self, c);
    };
    collect(collect, target_);
    // The order breaks ties because std::sort is not stable; the search below then lands on the
    // first node met for a tag.
    std::sort(tagged_.begin(), tagged_.end(), [](const TaggedNode& a, const TaggedNode& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.order < b.order;
    });
    for (const TimelineTrack& track : data_->tracks) {
        auto it = std::lower_bound(tagged_.begin(), tagged_.end(), track.actionTag,
                                   [](const TaggedNode& a, int tag) { return a.tag < tag; });
        if (it == tagged_.end() || it->tag != track.actionTag) continue;
        Node* n = it->node;
        if (!track.position.empty()) n->setPosition(valueAt(track.position, frame));
        if (!track.scale.empty()) {
            const Vec2 s = valueAt(track.scale, frame);
            n->setScale(s.x, s.y);
        }
        if (!track.rotation.empty()) n->setRotation(valueAt(track.rotation, frame));
        if (!track.opacity.empty()) {
            // Clamped before the cast, as a value outside 0 to 255 would not fit the byte.
            const float o = std::clamp(valueAt(track.opacity, frame), 0.0f, 255.0f);
            n->setOpacity(static_cast<uint8_t>(std::lround(o)));
        }
        // Visibility switches at its keyframe and is never blended.
        if (!track.visible.empty()) n->setVisible(track.visible[keyIndex(track.visible, frame)].value);
        if (!track.picture.empty()) {
            const size_t k = keyIndex(track.picture, frame);
            auto shown = pictureShown_.find(track.actionTag);
            // Loads a picture only when its keyframe changes, not on every frame. A picture set by
            // other code therefore stays until the next change.
            if (shown == pictureShown_.end() || shown->second != k) {
                pictureShown_[track.actionTag] = k;
                showPicture(n, track.picture[k].value);
            }
        }
    }
}

}  // namespace stage::ui
