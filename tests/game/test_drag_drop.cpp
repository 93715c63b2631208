// The shared drag piece: picking a piece up (its glide cut short, shadow
// hidden, under the finger, pick sound), following the finger, gliding home
// to its home point, the shadow coming back when it settles, and the three
// ways a piece meets a target.
#include <gtest/gtest.h>

#include "GUI/DragDrop.h"
#include "stage/actions/Actions.h"
#include "stage/ui/Widget.h"
#include "test_form_support.h"

using namespace stage;
using namespace stage::ui;
using forms_test::FormTest;
using forms_test::ProbeForm;

namespace {

constexpr int kPickSound = 50;

class DragDropTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form = ProbeForm::create(WINDOW_ID_WASH_WINDOW);
        scene->addChild(form, 1);
        piece = Widget::create();
        piece->setContentSize(Size(60, 60));
        piece->setPosition(Vec2(200, 200));
        DragDrop::setHome(piece);
        shadow = Node::create();
        shadow->setName("Img_Sd");
        piece->addChild(shadow);
        piece->setTouchEnabled(true);
        piece->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            switch (type) {
                case Widget::TouchEventType::BEGAN: drag.pickUp(piece); break;
                case Widget::TouchEventType::MOVED: drag.follow(piece); break;
                case Widget::TouchEventType::ENDED:
                case Widget::TouchEventType::CANCELED:
                    drag.glideHome(form, piece);
                    drag.settle(form, piece, 0.3f, [this] { ++settled; });
                    break;
            }
        });
        form->addChild(piece);
        frames(1);
    }
    void touch(TouchPhase phase, Vec2 p) {
        dispatcher()->queueTouch(phase, 1, p);
        frames(1);
    }

    DragDrop drag{"Img_Sd", kPickSound};
    ProbeForm* form = nullptr;
    Widget* piece = nullptr;
    Node* shadow = nullptr;
    int settled = 0;
};

TEST_F(DragDropTest, PickedUpItFollowsTheFingerWithoutItsShadow) {
    touch(TouchPhase::Began, Vec2(210, 190));
    EXPECT_TRUE(piece->getPosition().equals(Vec2(210, 190)));
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(effectCount(kPickSound), 1);
    touch(TouchPhase::Moved, Vec2(400, 300));
    EXPECT_TRUE(piece->getPosition().equals(Vec2(400, 300)));
    EXPECT_FALSE(shadow->isVisible());
}

TEST_F(DragDropTest, ReleasedItGlidesHomeAndSettlesWithItsShadow) {
    touch(TouchPhase::Began, Vec2(210, 190));
    touch(TouchPhase::Moved, Vec2(400, 300));
    touch(TouchPhase::Ended, Vec2(400, 300));
    advance(DragDrop::kGlideHome + 0.02);
    EXPECT_TRUE(piece->getPosition().equals(Vec2(200, 200), 1e-3f));
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(settled, 0);
    advance(0.3);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(settled, 1);
}

TEST_F(DragDropTest, APickUpDuringTheGlideHomeCutsItShort) {
    touch(TouchPhase::Began, Vec2(210, 190));
    touch(TouchPhase::Moved, Vec2(500, 400));
    touch(TouchPhase::Ended, Vec2(500, 400));
    const Vec2 midway = piece->getPosition();
    ASSERT_FALSE(midway.equals(Vec2(200, 200)));
    const Rect box = piece->getWorldBoundingBox();
    const Vec2 grab(box.getMidX(), box.getMidY());
    touch(TouchPhase::Began, grab);
    advance(0.5);
    // Still where the finger holds it: the glide no longer pulls it home.
    EXPECT_TRUE(piece->getPosition().equals(grab, 1e-3f));
}

TEST_F(DragDropTest, SettlingWithoutADelayIsImmediate) {
    shadow->setVisible(false);
    int runs = 0;
    drag.settle(form, piece, 0, [&] { ++runs; });
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(runs, 1);
    // No shadow lookup, no form, no piece: nothing breaks.
    DragDrop plain;
    plain.settle(nullptr, piece, 1.0f);
    plain.pickUp(nullptr);
    plain.glideHome(form, nullptr);
}

TEST_F(DragDropTest, HitRules) {
    // piece: 60 x 60 box at (200, 200), anchor at its corner; targets placed around it.
    piece->setAnchorPoint(Vec2::ZERO);
    auto* target = Widget::create();
    target->setContentSize(Size(20, 20));
    target->setAnchorPoint(Vec2::ZERO);
    form->addChild(target);
    struct Case {
        Vec2 at;
        bool pieceHolds, targetHolds, overlap;
    };
    const Case cases[] = {
        {{230, 230}, true, false, true},    // inside the piece
        {{190, 190}, false, true, true},    // over the piece's corner (its position)
        {{250, 250}, true, false, true},    // overlapping the far corner
        {{300, 300}, false, false, false},  // apart
    };
    using Hit = DragDrop::Hit;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        target->setPosition(c.at);
        EXPECT_EQ(DragDrop::hits(piece, target, Hit::PIECE_HOLDS_TARGET_POINT), c.pieceHolds);
        EXPECT_EQ(DragDrop::hits(piece, target, Hit::TARGET_HOLDS_PIECE_POINT), c.targetHolds);
        EXPECT_EQ(DragDrop::hits(piece, target, Hit::BOXES_OVERLAP), c.overlap);
    }
    EXPECT_FALSE(DragDrop::hits(nullptr, target, Hit::BOXES_OVERLAP));
}

}  // namespace
