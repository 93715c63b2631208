// The star marking popup: the stars one per half second after the frame has
// opened, the tier badges, Next for every count (0 included), the close
// callback once whatever is tapped twice, nothing below it reachable.
#include <algorithm>
#include <set>
#include <string>

#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "GUI/UIManager.h"
#include "Kitchen/MarkStarsForm.h"
#include "Role/RoleArmature.h"
#include "stage/storage/FileUtils.h"
#include "stage/ui/Layout.h"
#include "test_serving_support.h"

using namespace stage;

namespace {

// The tests put a star count on the fixture's customer, show the popup and follow it through
// simulated frames. open() runs one frame and untilRevealed() steps on until the popup reports its
// stars; the delays the tests check count from that moment. Results are read from outside: nodes
// looked up by name, sounds counted by id, and the closed counter raised by the close callback.
class StarMarkingTest : public serving_test::CustomerTest {
protected:
    // The star count goes in through the customer, not through create(), so it is set before the
    // popup exists.
    MarkStarsForm* open(int stars) {
        customer->stars = stars;
        MarkStarsForm* popup = MarkStarsForm::create();
        popup->setCloseCallback([this] { ++closed; });
        popup->show();
        frames(1);
        return popup;
    }
    // Frames until the frame animation has revealed the stars.
    void untilRevealed(MarkStarsForm* popup) {
        // The limit of 120 frames turns a reveal that never comes into a failed assertion instead
        // of an endless loop. A failed ASSERT leaves only this helper; the calling test carries
        // on.
        for (int i = 0; i < 120 && !popup->starsRevealed(); ++i) frames(1);
        ASSERT_TRUE(popup->starsRevealed()) << "the frame animation reveals the stars";
    }
    // A node that is not found counts as not shown, the same as a hidden one.
    static bool shown(Node* root, const std::string& name) {
        Node* n = ui::Helper::seekNodeByName(root, name);
        return n && n->isVisible();
    }
    static int starsShown(Node* root) {
        int n = 0;
        for (int i = 1; i <= MarkStarsForm::kMaxStars; ++i) n += shown(root, "File_Star" + std::to_string(i));
        return n;
    }
    // Runs of the close callback since the last reset; a test that opens several popups sets it
    // back to 0 itself.
    int closed = 0;
};

TEST_F(StarMarkingTest, StarsBadgesAndNextByCount) {
    struct Case {
        int stars;
        std::set<int> badges;  // 1..3
    };
    // 4 and 5 sit on either side of the second badge's threshold, 9 already has all three, and a
    // negative count behaves like 0.
    const Case cases[] = {{0, {}}, {1, {1}}, {4, {1}}, {5, {1, 2}}, {9, {1, 2, 3}}, {10, {1, 2, 3}}, {-3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stars " + std::to_string(c.stars));
        // Sounds and closes add up across the loop, so without this reset the second case would
        // find closed at 2.
        audio()->clearCalls();
        closed = 0;
        MarkStarsForm* popup = open(c.stars);
        EXPECT_EQ(starsShown(popup), 0) << "nothing before the frame has opened";
        untilRevealed(popup);
        const int expected = c.stars < 0 ? 0 : c.stars;
        // The star nodes are all visible at the reveal, although their landings are spread over
        // the seconds that follow.
        EXPECT_EQ(starsShown(popup), expected);
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(shown(popup, "File_ModelStar" + std::to_string(b)), c.badges.count(b) == 1) << "badge " << b;
        EXPECT_EQ(played(75), static_cast<int>(c.badges.size())) << "the badges come at once";
        ui::Widget* next = widget(popup, "Btn_Next");
        ASSERT_NE(next, nullptr);
        // Checks at 0.9 s and 1.1 s leave a tenth of a second on each side of the delay. For ten
        // stars, the last of which lands at 5 s, Next comes long before the row is full.
        advance(0.9);
        EXPECT_FALSE(next->isVisible());
        advance(0.2);
        EXPECT_TRUE(next->isVisible()) << "Next 1 s after the reveal, whatever the count";
        tap(next);
        advance(0.4);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING), nullptr);
    }
}

TEST_F(StarMarkingTest, OneStarEveryHalfSecond) {
    MarkStarsForm* popup = open(4);
    untilRevealed(popup);
    // Star i lands i * 0.5 s after the reveal, with its sound and sparkles.
    double now = 0;
    // Takes a time since the reveal and advances only by the difference: until(0.45) followed by
    // until(0.55) moves 0.1 s. Times must therefore not go backwards.
    auto until = [&](double t) {
        advance(t - now);
        now = t;
    };
    // The sound count is cumulative, so star 2 is checked as 1 at 0.95 s and 2 at 1.05 s.
    for (int i = 1; i <= 4; ++i) {
        until(i * 0.5 - 0.05);
        EXPECT_EQ(played(74), i - 1) << "before star " << i;
        until(i * 0.5 + 0.05);
        EXPECT_EQ(played(74), i) << "star " << i;
    }
    // Star 4 landed at 2.0 s, so its sparkles are looked for 0.3 s later, while star 1 has had 1.8
    // s to settle.
    until(2.3);
    Node* star = ui::Helper::seekNodeByName(popup, "File_Star4");
    EXPECT_EQ(particlesOn(star, "effect_pingxing01"), 1);
    EXPECT_EQ(particlesOn(star, "effect_pingxing02"), 1);
    // The image has the same name inside each star, so the search starts from the star's own node.
    Node* gold = ui::Helper::seekNodeByName(ui::Helper::seekNodeByName(popup, "File_Star1"), "Img_Star");
    ASSERT_NE(gold, nullptr);
    EXPECT_NEAR(gold->getScale(), 1.0f, 0.01f) << "the landed star ends at its own size";
}

TEST_F(StarMarkingTest, NextRunsTheCallbackOnceAfterTheCloseWhateverIsTappedTwice) {
    MarkStarsForm* popup = open(7);
    untilRevealed(popup);
    advance(1.1);
    ui::Widget* next = widget(popup, "Btn_Next");
    back();  // the back key leaves it open
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING), popup);
    audio()->clearCalls();
    tap(next);
    EXPECT_EQ(played(50), 1);
    EXPECT_EQ(closed, 0) << "only after the close animation";
    // This tap comes while the popup is still closing; it must add neither a second sound nor a
    // second callback.
    tap(next);
    advance(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(played(50), 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING), nullptr);
}

TEST_F(StarMarkingTest, NothingBelowThePopupCanBePressed) {
    auto* below = ui::Layout::create();
    below->setContentSize(Size(960, 640));
    below->setTouchEnabled(true);
    int presses = 0;
    below->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) {
        if (t == ui::Widget::TouchEventType::ENDED) ++presses;
    });
    scene->addChild(below, 3);
    MarkStarsForm* popup = open(3);
    untilRevealed(popup);
    advance(1.1);
    tapAt(Vec2(60, 600));
    tapAt(Vec2(480, 320));
    EXPECT_EQ(presses, 0);
    tap(widget(popup, "Btn_Next"));
    advance(0.4);
    // The same point as the first blocked tap, which proves that the listener works and that the
    // popup was what held the touches back.
    tapAt(Vec2(60, 600));
    EXPECT_EQ(presses, 1) << "the screen below answers once the popup has gone";
}

TEST_F(StarMarkingTest, WithoutItsLayoutTheOrderStillGoesOn) {
    LogCapture log;
    // A search path without the layout file makes the popup's loading fail. The callback must then
    // run without any tap on Next, or the order would be stuck.
    FileUtils::getInstance()->setSearchPaths({testing::TempDir()});
    open(6);
    frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_STAR_MARKING), nullptr);
    EXPECT_GE(log.count(LogLevel::Warning, "UI_MarkStars"), 1u);
}

}  // namespace

namespace {

// Ten stars fit the popup's box and stand centred in it.
TEST_F(StarMarkingTest, TheRowOfTenStarsIsCentredInTheBox) {
    MarkStarsForm* popup = open(10);
    untilRevealed(popup);
    // Ten stars at half a second each need 5 s; the extra second lets the last one settle before
    // it is measured.
    advance(6);  // every star has come
    Node* box = ui::Helper::seekNodeByName(popup, "Img_Center");
    ASSERT_NE(box, nullptr);
    const Rect frame = box->getWorldBoundingBox();
    // Both start beyond any real coordinate, so the first star sets both edges.
    float left = 1e9f, right = -1e9f;
    for (int i = 1; i <= MarkStarsForm::kMaxStars; ++i) {
        Node* star = ui::Helper::seekNodeByName(popup, "File_Star" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        Node* gold = ui::Helper::seekNodeByName(star, "Img_Star");
        // The star image is measured where there is one, and the outer node only when it has none.
        const Rect r = (gold ? gold : star)->getWorldBoundingBox();
        left = std::min(left, r.getMinX());
        right = std::max(right, r.getMaxX());
    }
    EXPECT_GT(left, frame.getMinX() + 10);
    EXPECT_LT(right, frame.getMaxX() - 10);
    EXPECT_NEAR((left + right) / 2, frame.getMidX(), 2);
}

}  // namespace
