// Skeleton animation node: reading the JSON skeleton and atlas, tracks and
// their timing (queued entries, loops, completion, end), events at their
// times, skins, poses, drawing, and robustness against bad files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/scene/SceneRenderer.h"

using namespace stage;

namespace {

std::string heroJson() { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/hero.json"; }
std::string heroAtlas() { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/hero.atlas"; }

// The log sink is a free function with no fixture to write to, so its lines land here. SetUp
// empties the list for each test.
std::vector<std::string> gSkeletonLog;
// Keeps lines of every level under the one tag, so tests that expect exactly one line also fail on
// an extra harmless message.
void captureSkeletonLog(LogLevel, const char* tag, const std::string& line) {
    if (std::string(tag) == "skeleton") gSkeletonLog.push_back(line);
}

// Puts one hero node with loaded data into the running scene and records its callbacks. Tests
// start animations on it, advance by frames of 1/60 s, and then compare the recorded calls, events
// and frame numbers with the durations in the fixture file.
class SkeletonTest : public StageTest {
protected:
    // The sink goes in before the hero is loaded, so that messages from loading are caught too. A
    // failed assertion here keeps the test body from running, so the tests can rely on the hero
    // having data. The listeners are set before any animation starts, because "start" is reported
    // from within setAnimation.
    void SetUp() override {
        StageTest::SetUp();
        gSkeletonLog.clear();
        setLogSink(captureSkeletonLog);
        hero = SkeletonAnimation::createWithJsonFile(heroJson(), heroAtlas(), 1.0f);
        ASSERT_TRUE(hero->hasSkeletonData());
        scene->addChild(hero);
        // Every callback of the node, in order.
        hero->setStartListener([this](TrackEntry* e) { calls.push_back("start " + e->getAnimationName()); });
        hero->setCompleteListener([this](TrackEntry* e) { calls.push_back("complete " + e->getAnimationName()); });
        hero->setEndListener([this](TrackEntry* e) { calls.push_back("end " + e->getAnimationName()); });
        // The event is copied, as the tests read it long after the callback has returned. Both
        // lists grow together, so eventFrames[i] is the frame of events[i].
        hero->setEventListener([this](TrackEntry* e, SkeletonEvent* ev) {
            calls.push_back("event " + ev->name);
            events.push_back(*ev);
            eventFrames.push_back(runningFrame());
        });
    }
    // The hero is let go before the base class tears down the stage it belongs to, and the sink is
    // reset so that later tests do not write into this log.
    void TearDown() override {
        hero = nullptr;
        setLogSink(nullptr);
        StageTest::TearDown();
    }
    // The number of the frame being run (the director counts it once it is over).
    uint64_t runningFrame() const { return director->getTotalFrames() + 1; }
    // Matches the whole string, so "complete jump" does not count "start jump" or "end jump".
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // Gives "(none)" for a track without a current entry, which lets a failed comparison print a
    // name instead of following a null pointer. An entry still waiting out its delay on an empty
    // track counts as current.
    std::string currentName(int track = 0) const {
        TrackEntry* e = hero->getCurrent(track);
        return e ? e->getAnimationName() : std::string("(none)");
    }

    RefPtr<SkeletonAnimation> hero;
    std::vector<std::string> calls;
    std::vector<SkeletonEvent> events;
    std::vector<uint64_t> eventFrames;
};

}  // namespace

TEST_F(SkeletonTest, ReadsBonesSlotsSkinsAnimations) {
    SkeletonData* data = hero->getSkeletonData();
    EXPECT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->slots().size(), 3u);
    EXPECT_NE(data->findSkin("blue"), nullptr);
    EXPECT_FLOAT_EQ(hero->getAnimationDuration("walk"), 1.0f);
    EXPECT_FLOAT_EQ(hero->getAnimationDuration("jump"), 0.5f);
    EXPECT_FLOAT_EQ(hero->getAnimationDuration("idle"), 2.0f);
    EXPECT_EQ(hero->getAnimationNames().size(), 4u);
    EXPECT_EQ(data->atlas().regionCount(), 3u);
    // Setup pose: arm bone at torso (0, 50) + (20, 0).
    Vec2 arm;
    ASSERT_TRUE(hero->getBoneWorldPosition("arm", &arm));
    EXPECT_TRUE(arm.equals(Vec2(20, 50)));
    EXPECT_EQ(hero->getAttachmentName("arm"), "hand");
    // An empty name means that the slot exists but shows nothing in the setup pose.
    EXPECT_EQ(hero->getAttachmentName("hat"), "");
}

TEST_F(SkeletonTest, OneShotCompletesOnceAndHoldsItsLastPose) {
    TrackEntry* jump = hero->setAnimation(0, "jump", false);
    ASSERT_NE(jump, nullptr);
    // No frame has run yet: the start callback comes from inside setAnimation.
    EXPECT_EQ(calls, std::vector<std::string>{"start jump"});
    frames(29);
    EXPECT_EQ(count("complete jump"), 0);
    frames(1);  // 0.5 s
    EXPECT_EQ(count("complete jump"), 1);
    EXPECT_EQ(count("event land"), 1);
    frames(120);
    EXPECT_EQ(count("complete jump"), 1);
    // A finished one-shot with nothing queued stays the current entry, so it completes without
    // ending. Its last pose holds as well: the torso stands at y 150, against 50 in the setup
    // pose, two seconds after the animation ran out.
    EXPECT_EQ(count("end jump"), 0);
    EXPECT_EQ(currentName(), "jump");
    Vec2 torso;
    hero->getBoneWorldPosition("torso", &torso);
    EXPECT_TRUE(torso.equals(Vec2(0, 150)));
}

TEST_F(SkeletonTest, LoopCompletesEveryPassAndFiresEventsAtTheirTimes) {
    hero->setAnimation(0, "walk", true);
    frames(180);  // three passes of 1 s
    EXPECT_EQ(count("complete walk"), 3);
    ASSERT_EQ(events.size(), 3u);
    // The "step" key at 0.5 s of each pass: frames 30, 90, 150.
    EXPECT_EQ(eventFrames, (std::vector<uint64_t>{30, 90, 150}));
    // Values: the key's int, the event's default float and string.
    EXPECT_EQ(events[0].name, "step");
    EXPECT_EQ(events[0].intValue, 3);
    EXPECT_FLOAT_EQ(events[0].floatValue, 0.25f);
    EXPECT_EQ(events[0].stringValue, "left");
    EXPECT_FLOAT_EQ(events[0].time, 0.5f);
}

TEST_F(SkeletonTest, QueuedEntryFollowsAOneShot) {
    hero->setAnimation(0, "jump", false);
    TrackEntry* idle = hero->addAnimation(0, "idle", true, 0);
    ASSERT_NE(idle, nullptr);
    // A delay of 0 means "after the previous entry". The entry stores the resolved value, here the
    // 0.5 s length of the jump, so it takes over on frame 30.
    EXPECT_FLOAT_EQ(idle->getDelay(), 0.5f);
    frames(29);
    EXPECT_EQ(currentName(), "jump");
    frames(1);
    EXPECT_EQ(currentName(), "idle");
    // Order within the frame: the last event, complete, end, start.
    EXPECT_EQ(calls, (std::vector<std::string>{"start jump", "event land", "complete jump", "end jump", "start idle"}));
    // Idle lasts 2 s, which is exactly these 120 frames, so the loop has completed one pass.
    frames(120);
    EXPECT_EQ(count("complete idle"), 1);
}

TEST_F(SkeletonTest, QueuedAfterALoopStartsAtTheEndOfTheCurrentPass) {
    hero->setAnimation(0, "walk", true);
    frames(78);  // 1.3 s: in the second pass
    // The wait is worked out from where the loop stands: at 1.3 s the current 1 s pass ends at 2.0
    // s, so idle takes over on frame 120 and not at once or on frame 138. Walk completes its
    // second pass in that same frame, before it ends.
    hero->addAnimation(0, "idle", false, 0);
    frames(41);  // 1.983 s
    EXPECT_EQ(currentName(), "walk");
    frames(1);  // 2.0 s
    EXPECT_EQ(currentName(), "idle");
    EXPECT_EQ(count("complete walk"), 2);
    EXPECT_EQ(count("end walk"), 1);
}

TEST_F(SkeletonTest, PositiveDelayCountsFromThePreviousEntrysStart) {
    hero->setAnimation(0, "idle", false);
    // Unlike 0, a positive delay ignores the length of the previous entry: 0.25 s is 15 frames,
    // although idle would run for 2 s.
    hero->addAnimation(0, "jump", false, 0.25f);
    frames(14);
    EXPECT_EQ(currentName(), "idle");
    frames(1);  // 0.25 s
    EXPECT_EQ(currentName(), "jump");
    EXPECT_EQ(count("complete idle"), 0);  // cut before its end
    EXPECT_EQ(count("end idle"), 1);
}

TEST_F(SkeletonTest, ChainOfQueuedEntriesAndTheirOwnCompleteListeners) {
    // The night transition's pattern: set one, queue the next, wait for the second to complete.
    hero->setAnimation(0, "jump", false);
    TrackEntry* second = hero->addAnimation(0, "walk", false, 0);
    int secondDone = 0;
    uint64_t doneFrame = 0;
    // The listener is put on an entry that is still queued and must survive until that entry
    // starts and completes. The jump takes 30 frames and the walk 60, hence frame 90. The run goes
    // on to frame 200 to show that the listener is not called again.
    hero->setTrackCompleteListener(second, [&](TrackEntry*) {
        ++secondDone;
        doneFrame = runningFrame();
    });
    frames(200);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(doneFrame, 90u);  // 0.5 s + 1.0 s
    // Listeners for a null entry are ignored.
    hero->setTrackCompleteListener(nullptr, [](TrackEntry*) {});
}

TEST_F(SkeletonTest, EntryListenerRunsBeforeTheNodeListener) {
    TrackEntry* walk = hero->setAnimation(0, "walk", true);
    // An entry's own listener adds to the node's and does not replace it, so one "step" key at 0.5
    // s produces two calls.
    walk->setEventListener([this](TrackEntry*, SkeletonEvent* ev) { calls.push_back("entry " + ev->name); });
    frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"start walk", "entry step", "event step"}));
}

TEST_F(SkeletonTest, EventsOnTheirOwnTrackAndTracksApplyTogether) {
    hero->setAnimation(0, "jump", false);
    hero->setAnimation(1, "walk", true);
    // Both keys fall at 0.5 s, "land" on track 0 and "step" on track 1, so frame 30 must deliver
    // an event from each track.
    frames(30);
    EXPECT_EQ(count("event step"), 1);
    EXPECT_EQ(count("event land"), 1);
    EXPECT_EQ(currentName(1), "walk");
    hero->clearTrack(1);
    EXPECT_EQ(hero->getCurrent(1), nullptr);
    EXPECT_EQ(currentName(0), "jump");
}

TEST_F(SkeletonTest, ClearTracksEndsCurrentAndDropsQueued) {
    hero->setAnimation(0, "walk", true);
    hero->addAnimation(0, "idle", false, 0);
    frames(10);
    hero->clearTracks();
    EXPECT_EQ(hero->getCurrent(0), nullptr);
    // The end callback comes from clearTracks itself, without a further frame. The queued idle
    // never started, so it reports neither a start nor an end, even though the 200 frames run well
    // past the moment it was due.
    EXPECT_EQ(count("end walk"), 1);
    frames(200);
    EXPECT_EQ(count("start idle"), 0);
    EXPECT_EQ(count("end idle"), 0);
}

TEST_F(SkeletonTest, SetAnimationReplacesAndDropsTheQueue) {
    hero->setAnimation(0, "walk", true);
    hero->addAnimation(0, "jump", false, 0);
    frames(10);
    hero->setAnimation(0, "idle", false);
    // The replaced walk ends at once. The queued jump would have started at 1 s, on frame 60, so
    // the 200 frames below would reveal it if it were still in the queue.
    EXPECT_EQ(count("end walk"), 1);
    frames(200);
    EXPECT_EQ(count("start jump"), 0);
    EXPECT_EQ(currentName(), "idle");
}

TEST_F(SkeletonTest, ListenersMayChangeTracksOrRemoveTheNode) {
    // Takes the place of the fixture's complete listener, so completions are not recorded in calls
    // here. Both branches change the node while it is still advancing its tracks: the jump is
    // replaced on frame 30, and the walk removes the node 60 frames later. The fixture's RefPtr
    // keeps the node alive after the scene has dropped it.
    hero->setCompleteListener([this](TrackEntry* e) {
        if (e->getAnimationName() == "jump") hero->setAnimation(0, "walk", true);
        if (e->getAnimationName() == "walk") hero->removeFromParent();
    });
    hero->setAnimation(0, "jump", false);
    frames(30);
    EXPECT_EQ(currentName(), "walk");
    frames(60);
    EXPECT_EQ(hero->getParent(), nullptr);
    frames(10);  // nothing runs on a removed node
}

TEST_F(SkeletonTest, UnknownAnimationIsNullAndLeavesTheTrack) {
    hero->setAnimation(0, "walk", true);
    EXPECT_EQ(hero->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(hero->addAnimation(0, "fly", true, 0), nullptr);
    // A failed lookup must come before any change to the track, or walk would have been ended for
    // nothing.
    EXPECT_EQ(currentName(), "walk");
    EXPECT_EQ(gSkeletonLog.size(), 1u);  // once per name
}

TEST_F(SkeletonTest, TimeScalesOfNodeAndEntry) {
    hero->setTimeScale(2.0f);
    hero->setAnimation(0, "jump", false);
    frames(15);  // 0.25 s x 2
    EXPECT_EQ(count("complete jump"), 1);

    hero->setTimeScale(1.0f);
    TrackEntry* walk = hero->setAnimation(0, "walk", false);
    // At half speed the 1 s walk needs 2 s, or 120 frames. The node's scale is set back to 1 first
    // so that the entry's own scale is measured alone.
    walk->setTimeScale(0.5f);
    frames(119);
    EXPECT_EQ(count("complete walk"), 0);
    frames(1);
    EXPECT_EQ(count("complete walk"), 1);
}

TEST_F(SkeletonTest, PausedNodeHalts) {
    hero->setAnimation(0, "jump", false);
    frames(10);
    hero->pause();
    frames(100);
    EXPECT_EQ(count("complete jump"), 0);
    // The track time stands at the 10 frames run before the pause, and the 100 paused frames are
    // not made up afterwards: 10 + 20 frames give the jump its 0.5 s.
    EXPECT_NEAR(hero->getCurrent()->getTrackTime(), 10 / 60.0f, 1e-4f);
    hero->resume();
    frames(20);
    EXPECT_EQ(count("complete jump"), 1);
}

TEST_F(SkeletonTest, DelayedStartOnAnEmptyTrack) {
    TrackEntry* e = hero->addAnimation(2, "jump", false, 0.5f);
    ASSERT_NE(e, nullptr);
    // The entry is current straight away, while its delay is still running, because nothing
    // precedes it on the track.
    EXPECT_EQ(currentName(2), "jump");
    frames(59);
    EXPECT_EQ(count("complete jump"), 0);
    frames(1);  // 0.5 s wait + 0.5 s animation
    EXPECT_EQ(count("complete jump"), 1);
}

TEST_F(SkeletonTest, BoneAndSlotTimelinesPose) {
    hero->setAnimation(0, "wave", false);
    frames(30);  // 0.5 s
    float rotation = 0;
    ASSERT_TRUE(hero->getBoneWorldRotation("arm", &rotation));
    EXPECT_NEAR(rotation, 45.0f, 0.1f);
    Vec2 arm;
    hero->getBoneWorldPosition("arm", &arm);
    // Stepped scale keeps the torso at 1 until the last key: arm at (20 + 50, 50).
    EXPECT_TRUE(arm.equals(Vec2(70, 50), 0.05f));
    // The slot's picture changes along with the bones. Further down, setAnimation alone, without a
    // frame, brings back "hand".
    EXPECT_EQ(hero->getAttachmentName("arm"), "fist");
    Color4F torso;
    hero->getSlotColor("torso", &torso);
    EXPECT_NEAR(torso.a, 0.5f, 0.01f);

    frames(30);  // the end: torso scale 2 doubles the arm's offset
    hero->getBoneWorldPosition("arm", &arm);
    // The arm's own offset has grown from 20 + 50 at half time to 20 + 100, and the torso's scale
    // of 2 makes that 240. Its y stays at the torso's 50 because the offset has no height to
    // scale.
    EXPECT_TRUE(arm.equals(Vec2(240, 50), 0.05f));
    // A new animation starts from the setup pose.
    hero->setAnimation(0, "walk", true);
    EXPECT_EQ(hero->getAttachmentName("arm"), "hand");
    hero->getBoneWorldPosition("arm", &arm);
    EXPECT_TRUE(arm.equals(Vec2(20, 50)));
}

TEST_F(SkeletonTest, SkinsChangeThePicturesOfTheSameAttachments) {
    const Rect plain = hero->getSkeletonBounds();
    EXPECT_TRUE(hero->setSkin("blue"));
    EXPECT_EQ(hero->getSkinName(), "blue");
    const Rect blue = hero->getSkeletonBounds();
    // Body -20..20 around the torso, hand 20..30 on the arm; the blue body is -40..40.
    EXPECT_FLOAT_EQ(plain.size.width, 50.0f);
    // The blue body reaches 40 to each side and so covers the hand, which ends at 30. The plain
    // width runs from the body's -20 to the hand's 30.
    EXPECT_FLOAT_EQ(blue.size.width, 80.0f);
    // Slots the skin lacks fall back to the default skin.
    EXPECT_EQ(hero->getAttachmentName("arm"), "hand");
    // An unknown skin is refused and the one in use stays. Attachments follow the same pattern: an
    // empty name clears a known slot, while an unknown picture or an unknown slot returns false.
    EXPECT_FALSE(hero->setSkin("green"));
    EXPECT_EQ(hero->getSkinName(), "blue");
    EXPECT_TRUE(hero->setAttachment("hat", ""));
    EXPECT_FALSE(hero->setAttachment("hat", "crown"));
    EXPECT_FALSE(hero->setAttachment("cape", ""));
}

TEST_F(SkeletonTest, DrawsAtlasRegionsAtTheirBones) {
    hero->setPosition(100, 20);
    RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(img->initWithSize(200, 200));
    SceneRenderer::renderNodeTree(*img, scene, Rect(0, 0, 200, 200));
    // The 40 x 60 red body centred on the torso bone at (100, 70): rows from the top.
    Color4B body = img->getPixel(100 - 15, 200 - 70);
    EXPECT_GT(body.r, 200);
    EXPECT_LT(body.b, 50);
    // 25 pixels left of the bone lies outside the red body's half width of 20. The blue body
    // reaches 40, so the later probe at 35 hits it.
    EXPECT_EQ(img->getPixel(100 - 25, 200 - 70).a, 0);

    hero->setSkin("blue");
    // A fresh image, so that no red pixels from the first drawing can remain under the second.
    img = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(img->initWithSize(200, 200));
    SceneRenderer::renderNodeTree(*img, scene, Rect(0, 0, 200, 200));
    Color4B wide = img->getPixel(100 - 35, 200 - 70);
    EXPECT_GT(wide.b, 200);
}

TEST_F(SkeletonTest, UnreadableFilesGiveAnEmptyNodeLoggedOnce) {
    const std::vector<std::string> files = {
        std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/broken_skeleton.json",
        "skeleton/none/none_for_this_test.json"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Emptied for each file, since each has to log its own single line.
        gSkeletonLog.clear();
        RefPtr<SkeletonAnimation> a = SkeletonAnimation::createWithJsonFile(file, "none.atlas", 1.0f);
        RefPtr<SkeletonAnimation> b = SkeletonAnimation::createWithJsonFile(file, "none.atlas", 1.0f);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->hasSkeletonData());
        // Two loads of the same file log one line, so the second failure is silent. This is
        // counted before setAnimation and setSkin, which may log names they do not find.
        EXPECT_EQ(gSkeletonLog.size(), 1u);
        // From here on the test mainly asks that an empty node can be updated, given a skin and
        // drawn like a full one.
        scene->addChild(a);
        EXPECT_EQ(a->setAnimation(0, "walk", true), nullptr);
        a->setSkin("x");
        frames(2);
        RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
        ASSERT_TRUE(img->initWithSize(10, 10));
        SceneRenderer::renderNodeTree(*img, a, Rect(0, 0, 10, 10));
    }
}

TEST_F(SkeletonTest, ScaleAppliesToPositionsAndSizes) {
    // This node never joins the scene: the setup pose can be read right after creation. The arm's
    // (20, 50) doubles to (40, 100).
    RefPtr<SkeletonAnimation> big = SkeletonAnimation::createWithJsonFile(heroJson(), heroAtlas(), 2.0f);
    Vec2 arm;
    big->getBoneWorldPosition("arm", &arm);
    EXPECT_TRUE(arm.equals(Vec2(40, 100)));
    // Body -40..40, hand 40..60.
    EXPECT_FLOAT_EQ(big->getSkeletonBounds().size.width, 100.0f);
}

TEST_F(SkeletonTest, SharedDataAreParsedOnceAndDroppedWhenUnused) {
    SkeletonData* shared = hero->getSkeletonData();
    RefPtr<SkeletonAnimation> second = SkeletonAnimation::createWithJsonFile(heroJson(), heroAtlas(), 1.0f);
    EXPECT_EQ(second->getSkeletonData(), shared);

    // Takes the hero's data out of the cache, though the hero still uses them. The scale is part
    // of what tells cached data apart, so the load at 3.0 makes a new entry.
    SkeletonData::purgeCache();
    { RefPtr<SkeletonAnimation> once = SkeletonAnimation::createWithJsonFile(heroJson(), heroAtlas(), 3.0f); }
    frames(1);  // the autoreleased node goes
    // The one entry is the data for scale 3, which stay cached although their last node is gone.
    // The load at 2.0 then drops them and adds its own, so the count is 1 again.
    EXPECT_EQ(SkeletonData::cachedCount(), 1u);
    // The next load forgets the data nobody holds.
    RefPtr<SkeletonAnimation> other = SkeletonAnimation::createWithJsonFile(heroJson(), heroAtlas(), 2.0f);
    EXPECT_EQ(SkeletonData::cachedCount(), 1u);
}

namespace {
// A node extending the skeleton node, as the customer does.
class Walker : public SkeletonAnimation {
public:
    static Walker* create(float scale) { return createAuto<Walker>(scale); }
    explicit Walker(float scale) : scale_(scale) {}
    // The loading waits for init so that it can use the scale stored by the constructor. The walk
    // is set before the node has a parent, and its time starts to run only in the scene.
    bool init() override {
        if (!initWithJsonFile(heroJson(), heroAtlas(), scale_)) return false;
        setAnimation(0, "walk", true);
        return true;
    }
    void update(float dt) override {
        // The base class advances the tracks here. Without this call the walk would stand still
        // and no completion would be reported.
        SkeletonAnimation::update(dt);
        ++updates;
    }
    int updates = 0;

private:
    float scale_;
};
}  // namespace

TEST_F(SkeletonTest, SubclassDrivesItsOwnTracks) {
    RefPtr<Walker> w = Walker::create(0.65f);
    ASSERT_NE(w, nullptr);
    int completes = 0;
    w->setCompleteListener([&](TrackEntry*) { ++completes; });
    scene->addChild(w);
    frames(120);
    // 120 frames are 2 s, two passes of the 1 s walk. The scale of 0.65 changes sizes and
    // positions but not durations.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(w->updates, 120);
}
