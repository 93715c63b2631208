// The parents' gate: the questions it asks, the tiles it offers, dragging a
// tile into the slot, and closing.
#include <algorithm>
#include <set>

#include "Entity/MessageList.h"
#include "GUI/PayCheckForm.h"
#include "Utils/MavUtils.h"
#include "stage/ui/ListView.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;

namespace {

// Opens the parents' gate and solves it the way a finger would, by dragging digit tiles onto the
// number slot. open() passes a callback that records the gate it is given in calls, so a test can
// tell how often and for which gate it ran. A tile carries its digit as its tag and its resting
// place as its user string, and the helpers rely on both. Dropping the right tile marks the gate
// solved at once, while the callback and the closing follow later. A wrong drop, or one outside
// the slot, sends the tile home and leaves the gate open.
class PayCheckTest : public PopupTest {
protected:
    RefPtr<PayCheckForm> open() {
        // The returned reference keeps the gate alive after it has left the scene, so tests can
        // still read its parent and compare its pointer.
        RefPtr<PayCheckForm> gate(PayCheckForm::create([this](Ref* g) { calls.push_back(g); }));
        EXPECT_TRUE(gate);
        gate->show();
        frames(1);
        return gate;
    }
    // Finger down on the tile, eight moves to the point, finger up there.
    void drag(ui::Widget* tile, Vec2 to) {
        // The start is read once, before the tile begins to follow the finger.
        const Vec2 from = centreOf(tile);
        touch(TouchPhase::Began, from);
        // The moves are evenly spaced: i = 4 is halfway and i = 8 is the target itself. The float
        // divisor matters, as 1 / 8 in integers would be 0.
        for (int i = 1; i <= 8; ++i) touch(TouchPhase::Moved, from + (to - from) * (i / 8.0f));
        touch(TouchPhase::Ended, to);
    }
    Vec2 slot(PayCheckForm* gate) { return centreOf(widget(gate->getRoot(), "Panel_Num")); }
    ui::Widget* wrongTile(PayCheckForm* gate) {
        // The five tiles carry different digits, so at most one is the answer and a wrong one is
        // found.
        for (ui::Widget* tile : gate->getTiles())
            if (tile->getTag() != gate->getAnswer()) return tile;
        return nullptr;
    }
    // Read from the stored string and not from the node, so it gives the resting place even while
    // the tile is being dragged or is moving back.
    static Vec2 home(const ui::Widget* tile) { return mav::MavUtils::toPoint(tile->getUserString()); }
    std::vector<Ref*> calls;
};

TEST_F(PayCheckTest, QuestionsAreSingleDigitAndTheAnswerIsOnATile) {
    auto gate = open();
    Node* root = gate->getRoot();
    ASSERT_EQ(gate->getTiles().size(), 5u);
    // A 9 in front leaves one possible addition, 9 + 0, and subtracting 9 leaves only 9 - 9 = 0.
    // The counters show that the random rounds really reached these edges.
    int nineAdds = 0, nineSubtracts = 0;
    for (int round = 0; round < 600; ++round) {
        gate->randomNums();
        const int a = gate->getFirstNumber(), b = gate->getSecondNumber(), answer = gate->getAnswer();
        SCOPED_TRACE(testing::Message() << a << (gate->getOperation() ? " - " : " + ") << b << " = " << answer);
        if (gate->getOperation() == PayCheckForm::OPERATION_ADD) {
            // The sum stays at 9 or below so that it fits on one tile. The second number may be 0
            // but the first may not.
            ASSERT_TRUE(a >= 1 && a <= 9 && b >= 0 && a + b <= 9);
            ASSERT_EQ(answer, a + b);
            ASSERT_EQ(textOf(root, "Txt_Tag1"), "+");
            if (a == 9) {
                ++nineAdds;
                ASSERT_EQ(b, 0);
            }
        } else {
            ASSERT_EQ(gate->getOperation(), PayCheckForm::OPERATION_SUBTRACT);
            // The first number is never smaller than the second, so the answer cannot be negative.
            // Here it is the second number that starts at 1.
            ASSERT_TRUE(b >= 1 && b <= 9 && a >= b && a <= 9);
            ASSERT_EQ(answer, a - b);
            ASSERT_EQ(textOf(root, "Txt_Tag1"), "-");
            if (b == 9) {
                ++nineSubtracts;
                ASSERT_EQ(a, 9);
                ASSERT_EQ(answer, 0);
            }
        }
        ASSERT_EQ(textOf(root, "Txt_Num1"), std::to_string(a));
        ASSERT_EQ(textOf(root, "Txt_Num2"), std::to_string(b));

        const std::vector<int>& digits = gate->getTileDigits();
        ASSERT_EQ(digits.size(), 5u);
        // A set drops duplicates, so a size of 5 means five different digits.
        ASSERT_EQ(std::set<int>(digits.begin(), digits.end()).size(), 5u);
        ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), [](int d) { return d >= 0 && d <= 9; }));
        ASSERT_NE(gate->tileWithDigit(answer), nullptr);
        for (size_t i = 0; i < 5; ++i) {
            ui::Widget* tile = gate->getTiles()[i];
            // Tiles and digits share one order. The tag is what a drop is judged by and the text
            // is what the player sees, so both must be renewed each round.
            ASSERT_EQ(tile->getTag(), digits[i]);
            ASSERT_EQ(textOf(tile, "Txt_Num"), std::to_string(digits[i]));
        }
    }
    // Both edges came up with this seed.
    EXPECT_GT(nineAdds, 0);
    EXPECT_GT(nineSubtracts, 0);
}

TEST_F(PayCheckTest, LaysOutTheQuestionWithTheMessages) {
    auto gate = open();
    Node* root = gate->getRoot();
    EXPECT_EQ(textOf(root, "Txt_Title"), MessageList::getInstance()->getMessageByID(19)->Name);
    EXPECT_EQ(textOf(root, "Txt_Tip"), MessageList::getInstance()->getMessageByID(20)->Name);
    EXPECT_FALSE(widget(root, "Txt_Num3")->isVisible());
    EXPECT_FALSE(widget(root, "Img_Flag")->isVisible());
    // The flag is hidden but already has its opacity, so showing it later needs only the image and
    // the visibility.
    EXPECT_EQ(widget(root, "Img_Flag")->getOpacity(), 180);
    EXPECT_FLOAT_EQ(widget(root, "Panel_Content")->getPositionX(), 480);
    ui::Widget* bg = widget(root, "Img_Bg");
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1.0f);
    EXPECT_EQ(bg->getWorldBoundingBox().size, Size(720, 580)) << bg->getWorldBoundingBox().origin.x;
    for (ui::Widget* tile : gate->getTiles()) {
        EXPECT_EQ(tile->getAnchorPoint(), Vec2::ZERO);
        EXPECT_TRUE(tile->isTouchEnabled());
        // At rest a tile stands exactly on its stored home; the tests of returning tiles compare
        // against this point.
        EXPECT_EQ(home(tile), tile->getPosition());
    }
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_PAY_CHECK), gate.get());
}

TEST_F(PayCheckTest, RightTileSolvesAndCallsBackOneSecondLater) {
    auto gate = open();
    Node* root = gate->getRoot();
    ui::Widget* right = gate->tileWithDigit(gate->getAnswer());
    drag(right, slot(gate.get()));
    // Solved is set on release, before the clock is advanced.
    EXPECT_TRUE(gate->isSolved());
    EXPECT_TRUE(widget(root, "Txt_Num3")->isVisible());
    EXPECT_EQ(textOf(root, "Txt_Num3"), std::to_string(gate->getAnswer()));
    EXPECT_EQ(widget(root, "Txt_Num3")->getTag(), gate->getAnswer());
    auto* flag = dynamic_cast<ui::ImageView*>(widget(root, "Img_Flag"));
    EXPECT_TRUE(flag->isVisible());
    EXPECT_EQ(flag->getRenderFile(), PayCheckForm::kRightFlag);
    // The callback falls between 0.85 and 0.95 s after the drag has returned, and the gate is
    // closing by then.
    advance(0.85);
    EXPECT_TRUE(calls.empty());
    advance(0.1);
    EXPECT_EQ(calls, std::vector<Ref*>{gate.get()});
    EXPECT_TRUE(gate->isClosing());
    advance(0.35);
    EXPECT_EQ(gate->getParent(), nullptr);
    // Finishing the close does not run the callback a second time.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PayCheckTest, WrongTileMarksWrongAndTheRightOneStillSolves) {
    auto gate = open();
    Node* root = gate->getRoot();
    ui::Widget* wrong = wrongTile(gate.get());
    const Vec2 wrongHome = home(wrong);
    drag(wrong, slot(gate.get()));
    EXPECT_FALSE(gate->isSolved());
    EXPECT_EQ(textOf(root, "Txt_Num3"), std::to_string(wrong->getTag()));
    auto* flag = dynamic_cast<ui::ImageView*>(widget(root, "Img_Flag"));
    EXPECT_EQ(flag->getRenderFile(), PayCheckForm::kWrongFlag);
    // The returning tile is raised to order 2, and drops to 0 once it is home.
    EXPECT_EQ(wrong->getLocalZOrder(), 2);
    advance(0.25);
    EXPECT_EQ(wrong->getPosition(), wrongHome);
    EXPECT_EQ(wrong->getLocalZOrder(), 0);

    advance(0.5);
    drag(gate->tileWithDigit(gate->getAnswer()), slot(gate.get()));
    EXPECT_TRUE(gate->isSolved());
    // The same flag widget is reused; only its image changes from wrong to right.
    EXPECT_EQ(flag->getRenderFile(), PayCheckForm::kRightFlag);
    advance(1.0);
    EXPECT_EQ(calls.size(), 1u);
    // Another second passes to show that the earlier wrong drop adds no late callback.
    advance(1.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PayCheckTest, TilesIgnoreTouchesOnceSolved) {
    auto gate = open();
    Node* root = gate->getRoot();
    drag(gate->tileWithDigit(gate->getAnswer()), slot(gate.get()));
    ASSERT_TRUE(gate->isSolved());
    // This is well short of the callback's delay, so the gate is still open and it is the solved
    // state that holds the tiles.
    advance(0.3);
    ui::Widget* other = wrongTile(gate.get());
    const Vec2 before = other->getPosition();
    drag(other, slot(gate.get()));
    EXPECT_EQ(other->getPosition(), before);
    // The slot still shows the answer, so the ignored tile did not overwrite it.
    EXPECT_EQ(textOf(root, "Txt_Num3"), std::to_string(gate->getAnswer()));
}

TEST_F(PayCheckTest, TileReleasedOutsideTheSlotGoesHome) {
    auto gate = open();
    Node* root = gate->getRoot();
    ui::Widget* tile = gate->getTiles()[2];
    const Vec2 start = home(tile);
    drag(tile, Vec2(150, 560));
    // The way home is animated: the tile is still away right after the release and back within
    // 0.25 s.
    EXPECT_NE(tile->getPosition(), start);
    advance(0.25);
    EXPECT_EQ(tile->getPosition(), start);
    EXPECT_EQ(tile->getLocalZOrder(), 0);
    EXPECT_FALSE(widget(root, "Txt_Num3")->isVisible());
    // 0 is also a digit a tile can carry, so the tag alone would not prove an empty slot; the
    // hidden text above does.
    EXPECT_EQ(widget(root, "Txt_Num3")->getTag(), 0);
    EXPECT_FALSE(widget(root, "Img_Flag")->isVisible());
    EXPECT_FALSE(gate->isSolved());
}

TEST_F(PayCheckTest, CloseButtonClosesWithoutTheCallbackAndBackDoesNothing) {
    auto gate = open();
    back();
    // Longer than the 0.35 s a close takes, so a gate that had reacted to the back key would be
    // gone by now.
    advance(0.5);
    EXPECT_TRUE(onScene(gate.get()));
    tap(widget(gate->getRoot(), "Btn_Close"));
    EXPECT_TRUE(gate->isClosing());
    advance(0.35);
    EXPECT_EQ(gate->getParent(), nullptr);
    // Closing by the button leaves the record empty: the callback stands for a solved question,
    // not for a closed gate.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
