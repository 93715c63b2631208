// The portrait layout toolkit: design size, scale factors and anchor points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GUI/MavLayout.h"
#include "stage/app/GLView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"

using namespace stage;

namespace {

// Checks how the layout globals and the anchor points follow the window size. A test gives the
// director a view, or leaves it without one, then calls MavLayout and reads MAV_DEFAULT_W,
// MAV_DEFAULT_H, MAV_SCALE_X and MAV_SCALE_Y. Those four are shared by the whole process, so SetUp
// saves them in that order and TearDown writes them back by index. SetUp also drops the view, and
// a test that opens no window gets the numbers of a 960 x 640 one.
class MavLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        director->setOpenGLView(nullptr);
        saved = {MAV_DEFAULT_W, MAV_DEFAULT_H, MAV_SCALE_X, MAV_SCALE_Y};
    }
    void TearDown() override {
        director->setOpenGLView(nullptr);
        MAV_DEFAULT_W = saved[0];
        MAV_DEFAULT_H = saved[1];
        MAV_SCALE_X = saved[2];
        MAV_SCALE_Y = saved[3];
    }
    // A window of w x h (no design resolution: the window size is the frame).
    void window(float w, float h) { director->setOpenGLView(GLView::create("test", Size(w, h))); }

    Director* director = nullptr;
    std::vector<float> saved;
};

}  // namespace

TEST_F(MavLayoutTest, InitComputesDesignSizeAndFactorsFromTheWindow) {
    struct Case {
        float w, h;
        float designW, designH, scaleX, scaleY;
    };
    // Wider than two thirds, the height is fixed at 960 and the width follows the ratio: 720 /
    // 1000 * 960 = 691.2, and 691.2 / 640 = 1.08 is the x factor. Otherwise the width is fixed at
    // 640 and the height follows: 960 / 480 * 640 = 1280, and 1280 / 960 is the y factor.
    const Case cases[] = {
        {960, 640, 1440, 960, 2.25f, 1},                                      // landscape: wide, height 960
        {1136, 640, 1704, 960, 2.6625f, 1},      {640, 960, 640, 960, 1, 1},  // exactly two thirds: width 640
        {480, 960, 640, 1280, 1, 1280.0f / 960},                              // tall portrait
        {720, 1000, 691.2f, 960, 1.08f, 1},                                   // just wider than two thirds
    };
    for (const Case& c : cases) {
        window(c.w, c.h);
        MavLayout::MavLayoutInit();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(MAV_DEFAULT_W, c.designW, 1e-3);
        EXPECT_NEAR(MAV_DEFAULT_H, c.designH, 1e-3);
        EXPECT_NEAR(MAV_SCALE_X, c.scaleX, 1e-5);
        EXPECT_NEAR(MAV_SCALE_Y, c.scaleY, 1e-5);
    }
}

TEST_F(MavLayoutTest, ScaleGettersInitialiseLazilyAndNeverAnswerZero) {
    MAV_SCALE_X = 0;
    MAV_SCALE_Y = 0.005f;  // still counts as unset
    EXPECT_FLOAT_EQ(MavLayout::MavGetScaleY(), 1.0f);
    // Zeroed again because the initialisation behind the first getter can fill both factors, and
    // the x getter has to prove that it initialises by itself.
    MAV_SCALE_X = 0;
    EXPECT_FLOAT_EQ(MavLayout::MavGetScaleX(), 2.25f);
    // Once set, the factor is answered as it stands.
    MAV_SCALE_X = 3.0f;
    // A negative factor is kept although it is below 0.005, so closeness to zero marks a factor as
    // unset, not its sign.
    MAV_SCALE_Y = -0.5f;
    EXPECT_FLOAT_EQ(MavLayout::MavGetScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(MavLayout::MavGetScaleY(), -0.5f);
}

TEST_F(MavLayoutTest, EmptyWindowFallsBackToTheBaseWindow) {
    // A zero height gives no usable ratio, so the result is that of a 960 x 640 window.
    window(0, 0);
    MavLayout::MavLayoutInit();
    EXPECT_FLOAT_EQ(MAV_DEFAULT_W, 1440);
    EXPECT_FLOAT_EQ(MAV_DEFAULT_H, 960);
    EXPECT_FLOAT_EQ(MAV_SCALE_X, 2.25f);
    EXPECT_FLOAT_EQ(MAV_SCALE_Y, 1);
}

TEST_F(MavLayoutTest, ScreenPointsOfTheNineAnchors) {
    // 960 x 640 window, offset (-50, -50).
    const Vec2 expected[9] = {{-50, -50}, {430, -50}, {910, -50}, {-50, 270}, {430, 270},
                              {910, 270}, {-50, 590}, {430, 590}, {910, 590}};
    // The anchors run left to right and then bottom to top, so a % 3 is the column and a / 3 the
    // row. For a = 5 that is the right column and the middle row: -50 + 960 = 910 and -50 + 320 =
    // 270.
    for (int a = 0; a < 9; ++a) {
        EXPECT_EQ(MavLayout::MavGetScreenPoint(-50, -50, MavAlignment(a)), expected[a]) << a;
        EXPECT_EQ(MavLayout::MavGetScreenPoint(Vec2(-50, -50), MavAlignment(a)), expected[a]) << a;
    }
    EXPECT_EQ(MavLayout::MavGetScreenPoint(0, 0, MAV_ALIGN_CENTER), MavLayout::MavGetCenterXY());
    EXPECT_EQ(MavLayout::MavGetCenterXY(), Vec2(480, 320));
    EXPECT_FLOAT_EQ(MavLayout::MavGetCenterX(), 480);
    EXPECT_FLOAT_EQ(MavLayout::MavGetCenterY(), 320);
}

TEST_F(MavLayoutTest, SetRelativePosPlacesAndScalesByChoice) {
    MavLayout::MavLayoutInit();  // 2.25, 1
    MAV_SCALE_Y = 1.5f;          // tell the two axes apart
    struct Case {
        int choice;
        float scaleX, scaleY;
    };
    // The factor replaces the node's scale and is not multiplied into it: 0.5 becomes 2.25, not
    // 1.125. An axis that was not chosen keeps 0.5, and so do both axes for 4, which matches none
    // of the named choices.
    const Case cases[] = {{EMavScaleNone, 0.5f, 0.5f},
                          {EMavScaleX, 2.25f, 0.5f},
                          {EMavScaleY, 0.5f, 1.5f},
                          {EMavScaleXY, 2.25f, 1.5f},
                          {4, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setScale(0.5f);
        MavLayout::setRelativePos(node, 10, 20, MAV_ALIGN_TOP_RIGHT, EMavScale(c.choice));
        // The offset is added to the anchor: 960 + 10 and 640 + 20.
        EXPECT_EQ(node->getPosition(), Vec2(970, 660)) << c.choice;
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX) << c.choice;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY) << c.choice;
    }
    Node* node = Node::create();
    MavLayout::setRelativePos(node, Vec2(5, 6), MAV_ALIGN_BOTTOM_CENTER, EMavScaleNone);
    EXPECT_EQ(node->getPosition(), Vec2(485, 6));
    MavLayout::setRelativePos(nullptr, 1, 2, MAV_ALIGN_CENTER, EMavScaleXY);  // ignored
}

TEST_F(MavLayoutTest, SetRelativePosBeforeInitUsesTheFactorsAsTheyStand) {
    MAV_SCALE_X = 0;
    MAV_SCALE_Y = 0;
    Node* node = Node::create();
    // Unlike the getters, this call reads the globals directly, so unset factors shrink the node
    // to nothing.
    MavLayout::setRelativePos(node, 0, 0, MAV_ALIGN_CENTER, EMavScaleXY);
    EXPECT_EQ(node->getScaleX(), 0);
    EXPECT_EQ(node->getScaleY(), 0);
    EXPECT_EQ(MAV_SCALE_X, 0);  // no lazy initialisation here
}
