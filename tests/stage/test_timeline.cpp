// Timelines on the frame clock: clip lengths, callbacks once per pass,
// loops, pause and resume, and the timeline as an action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/ui/UI.h"
#include "test_ui_support.h"

using namespace stage;
using namespace stage::ui;

namespace {

class TimelineTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        bell = LayoutReader::createNode("ui/Node_Bell.csb");
        ASSERT_TRUE(bell);
        scene->addChild(bell);
        timeline = LayoutReader::createTimeline("ui/Node_Bell.csb");
        ASSERT_TRUE(timeline);
        timeline->setLastFrameCallFunc([this] { ++lastFrames; });
        timeline->setFrameEventCallFunc([this](Frame* f) {
            auto* e = dynamic_cast<EventFrame*>(f);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->getNode(), bell.get());
            events.push_back(e->getEvent() + "@" + std::to_string(e->getFrameIndex()));
        });
        bell->runAction(timeline);
    }

    Node* node(const std::string& n) { return Helper::seekNodeByName(bell, n); }

    RefPtr<Node> bell;
    RefPtr<ActionTimeline> timeline;
    int lastFrames = 0;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(TimelineTest, ReadsClipsAndDuration) {
    EXPECT_EQ(timeline->getDuration(), 49);
    EXPECT_FLOAT_EQ(timeline->getFrameRate(), 60);
    EXPECT_TRUE(timeline->IsAnimationInfoExists("animation1"));
    EXPECT_EQ(timeline->getAnimationInfo("swing").startIndex, 40);
    EXPECT_EQ(timeline->getAnimationInfo("swing").endIndex, 49);
    EXPECT_DOUBLE_EQ(timeline->getClipSeconds("animation1"), 0.5);
    EXPECT_EQ(timeline->getAnimationInfo("nope").name, "");
}

TEST_F(TimelineTest, OneShotClipLastsItsLengthAndFiresOnce) {
    timeline->play("animation1", false);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    frames(15);
    EXPECT_FLOAT_EQ(node("Sprite_Bell")->getRotation(), 30);
    EXPECT_EQ(node("Img_Clapper")->getPosition(), Vec2(15, -20));
    EXPECT_EQ(node("Img_Clapper")->getScaleY(), 2);
    EXPECT_TRUE(node("Img_Clapper")->isVisible());
    frames(14);  // frame 29: 29/60 s
    EXPECT_EQ(lastFrames, 0);
    EXPECT_FALSE(node("Img_Clapper")->isVisible());
    frames(1);  // frame 30 at 0.5 s
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(events, (Events{"Ding@10"}));
    director->advance(2);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(node("Sprite_Bell")->getRotation(), 0);

    // Resuming an ended clip fires nothing again.
    timeline->resume();
    director->advance(1);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, LoopsRepeatEveryFrameOncePerPass) {
    timeline->play("swing", true);
    // One pass is 10 frames (40 to 49); the last frame comes at steps 9, 19, 29.
    frames(35);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(lastFrames, 3);
    // Two events on frame 45, in file order, each pass: steps 5, 15, 25, 35.
    ASSERT_EQ(events.size(), 8u);
    for (size_t i = 0; i < events.size(); i += 2) {
        EXPECT_EQ(events[i], "OnHit@45");
        EXPECT_EQ(events[i + 1], "Second@45");
    }
    EXPECT_EQ(timeline->getCurrentFrame(), 45);
    // No tween from frame 40: the clapper jumps to (0, 0), then moves.
    EXPECT_EQ(node("Img_Clapper")->getPosition(), Vec2(0, 0));
    frames(2);
    EXPECT_EQ(node("Img_Clapper")->getPosition(), Vec2(0, 0));
    frames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
}

TEST_F(TimelineTest, PauseGotoAndResume) {
    timeline->gotoFrameAndPause(15);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(node("Sprite_Bell")->getRotation(), 30);
    frames(20);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_TRUE(events.empty());

    // An unknown clip changes nothing.
    timeline->play("nope", true);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 15);

    timeline->resume();
    frames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    timeline->pause();
    frames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_TRUE(events.empty());  // the event at 10 lies before the paused frame

    timeline->gotoFrameAndPlay(0, 30, false);
    frames(30);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(events, (Events{"Ding@10"}));
}

TEST_F(TimelineTest, CallbacksCanChainClipsAndBeCleared) {
    // The pattern of a hit: at the end of one clip, play the next one once.
    timeline->setLastFrameCallFunc([this] {
        ++lastFrames;
        if (lastFrames == 1) timeline->play("swing", false);
    });
    timeline->play("animation1", false);
    frames(30);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    frames(9);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(events, (Events{"Ding@10", "OnHit@45", "Second@45"}));

    timeline->clearLastFrameCallFunc();
    timeline->clearFrameEventCallFunc();
    timeline->play("swing", false);
    frames(20);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TimelineTest, StoppingTheNodesActionsStopsTheTimeline) {
    timeline->play("animation1", true);
    frames(5);
    bell->stopAllActions();
    const float rotation = node("Sprite_Bell")->getRotation();
    frames(40);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(node("Sprite_Bell")->getRotation(), rotation);
    EXPECT_EQ(lastFrames, 0);
    // A timeline kept after its node let it go does nothing harmful.
    bell->removeFromParent();
    bell = nullptr;
    frames(1);
    timeline->play("swing", true);
    timeline->gotoFrameAndPause(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 3);
}

TEST_F(UiTest, TimelineDrivesAnEmbeddedLayoutOrItsAncestor) {
    RefPtr<Node> root = LayoutReader::createNode("ui/UI_Test.csb");
    ASSERT_TRUE(root);
    scene->addChild(root);
    Node* embedded = Helper::seekNodeByName(root, "FileNode_Bell");
    ASSERT_NE(embedded, nullptr);
    Node* sprite = Helper::seekNodeByName(embedded, "Sprite_Bell");

    ActionTimeline* t = LayoutReader::createTimeline("ui/Node_Bell.csb");
    ASSERT_NE(t, nullptr);
    embedded->runAction(t);
    t->gotoFrameAndPause(15);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30);

    // The same clip run on the layout's root reaches the embedded nodes too.
    ActionTimeline* onRoot = LayoutReader::createTimeline("ui/Node_Bell.csb");
    embedded->stopAllActions();
    root->runAction(onRoot);
    onRoot->play("animation1", false);
    frames(30);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 0);
    EXPECT_EQ(Helper::seekNodeByName(embedded, "Img_Clapper")->getPosition(), Vec2(30, -20));

    // A clone plays independently.
    RefPtr<ActionTimeline> copy = onRoot->clone();
    EXPECT_EQ(copy->getDuration(), 49);
    EXPECT_FALSE(copy->isPlaying());
}

// Where the target holds two nodes of one action tag, the first one met
// depth first in child order follows the track, the other stays as it is.
TEST_F(UiTest, TimelineDrivesTheFirstNodeOfATagDepthFirst) {
    for (const int secondZ : {0, -1}) {
        SCOPED_TRACE(secondZ);
        RefPtr<Node> root = Node::create();
        RefPtr<Node> first = LayoutReader::createNode("ui/Node_Bell.csb");
        RefPtr<Node> second = LayoutReader::createNode("ui/Node_Bell.csb");
        ASSERT_TRUE(first && second);
        root->addChild(first);
        root->addChild(second, secondZ);
        scene->addChild(root);
        Node* firstBell = Helper::seekNodeByName(first, "Sprite_Bell");
        Node* secondBell = Helper::seekNodeByName(second, "Sprite_Bell");
        const float before = secondBell->getRotation();
        ASSERT_NE(before, 30.0f);  // else the check below shows nothing
        ActionTimeline* t = LayoutReader::createTimeline("ui/Node_Bell.csb");
        ASSERT_NE(t, nullptr);
        root->runAction(t);
        t->gotoFrameAndPause(15);
        // A negative z puts the second copy first in child order.
        Node* driven = secondZ < 0 ? secondBell : firstBell;
        Node* still = secondZ < 0 ? firstBell : secondBell;
        EXPECT_FLOAT_EQ(driven->getRotation(), 30);
        EXPECT_FLOAT_EQ(still->getRotation(), before);
        root->removeFromParent(true);
    }
}
