// GTools, mav::MavUtils and mav::Singleton.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "GameLayout.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "Utils/Singleton.h"
#include "stage/app/GLView.h"
#include "stage/base/Clock.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"
#include "test_helpers_support.h"

using namespace stage;
using mav::MavUtils;
using services_test::LogCapture;

// ---------------------------------------------------------------- random and lists

TEST(GToolsRandom, StaysWithinBasePlusCount) {
    // A fixed seed repeats the same draws on a given C library, so the check that three values
    // turn up does not depend on luck from run to run.
    std::srand(7);
    GTools* t = GTools::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, GTools::getInstance());
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // The arguments are base and count, giving base to base + count - 1: (5, 1) can yield
        // nothing but 5, while (0, 3) yields 0, 1 or 2.
        EXPECT_EQ(t->random(5, 1), 5);
        int v = t->random(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
        seen.insert(v);
    }
    // The bounds alone would pass a generator stuck on one value; three distinct results show that
    // both ends are reached.
    EXPECT_EQ(seen.size(), 3u);
}

// A count below one leaves no range to draw from, so the base comes back unchanged. Two such calls
// must leave two Error lines, which keeps a bad count in the data visible.
TEST(GToolsRandom, CountBelowOneYieldsBaseAndLogsInsteadOfCrashing) {
    LogCapture log;
    EXPECT_EQ(GTools::getInstance()->random(9, 0), 9);
    EXPECT_EQ(GTools::getInstance()->random(9, -4), 9);
    EXPECT_EQ(log.count(LogLevel::Error, "function:"), 2u);
}

TEST(GToolsLists, FindValueInList) {
    GTools* t = GTools::getInstance();
    // The first match wins: 4 stands at 0 and 2, and the answer is 0. A missing value gives -1,
    // also for an empty list, so a caller has to test for that before indexing.
    EXPECT_EQ(t->findValueInList({4, 7, 4}, 4), 0);
    EXPECT_EQ(t->findValueInList({4, 7, 4}, 7), 1);
    EXPECT_EQ(t->findValueInList({4, 7, 4}, 9), -1);
    EXPECT_EQ(t->findValueInList({}, 0), -1);
}

TEST(GToolsLists, RandomIndexFromListDrawsDistinctIndices) {
    std::srand(11);
    GTools* t = GTools::getInstance();
    const std::vector<int> three{10, 20, 30};
    // The request must be smaller than the list. Asking for all three gives an empty result, not a
    // shuffle of the whole list, and so do 4 of three, 0, and a draw from nothing.
    EXPECT_TRUE(t->randomIndexFromList(three, 3).empty());
    EXPECT_TRUE(t->randomIndexFromList(three, 4).empty());
    EXPECT_TRUE(t->randomIndexFromList(three, 0).empty());
    EXPECT_TRUE(t->randomIndexFromList({}, 1).empty());
    for (int round = 0; round < 50; ++round) {
        std::vector<int> two = t->randomIndexFromList(three, 2);
        // Fatal on purpose, since two[0] and two[1] are read next.
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        // The results are positions, not values: 10, 20 and 30 lie outside 0 to 2, so returning
        // list values by mistake would fail here.
        for (int i : two) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, 3);
        }
    }
}

// ---------------------------------------------------------------- layout

class GToolsLayout : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        // Taken before the overwrite below. The two factors are globals that outlive the fixture,
        // so TearDown must put them back or later tests would lay out with this one's numbers.
        saved = {GAME_SCALE_X, GAME_SCALE_Y};
        view = GLView::create("Orlenbay", Size(1136, 640));
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        // Gives about 1.1833 for x, so x = 100 scales to about 118.33. The y factor stays 1, which
        // leaves heights alone until a test sets its own.
        GAME_SCALE_X = 1136.0f / 960.0f;
        GAME_SCALE_Y = 1.0f;
        node = RefPtr<Node>(Node::create());
    }
    void TearDown() override {
        GAME_SCALE_X = saved.first;
        GAME_SCALE_Y = saved.second;
        director->setOpenGLView(nullptr);
        director->reset();
    }
    Director* director = nullptr;
    GLView* view = nullptr;
    RefPtr<Node> node;
    // The x factor is first, the y factor second.
    std::pair<float, float> saved;
};

// Each row runs one code list on a node at (100, 600). Centre codes set half the design size, 568
// or 320. RIGHT moves by the width beyond 960: 100 + (1136 - 960) = 276. TOP changes nothing on
// this 640-high design.
TEST_F(GToolsLayout, CodesMoveTheNodeOnTheDesignSize) {
    using L = LayoutCode;
    const L unknown = static_cast<L>(99);
    const L negative = static_cast<L>(-1);
    struct Case {
        std::vector<L> codes;
        Vec2 expected;
    };
    // W = 1136, H = 640, node at (100, 600).
    const Case cases[] = {
        {{L::CENTER_X, L::TOP, L::END}, {568, 600}},
        {{unknown, L::END}, {100, 600}},
        {{L::TOP, L::END}, {100, 600}},
        {{L::BOTTOM, L::LEFT, L::END}, {100, 600}},
        {{L::RIGHT, L::END}, {276, 600}},
        {{L::CENTER, L::END}, {568, 320}},
        {{L::CENTER_Y, L::END}, {100, 320}},
        {{L::CENTER_X_TOP, L::END}, {568, 600}},
        {{L::CENTER_Y_RIGHT, L::END}, {276, 320}},
        {{L::SCALE_POSITION, L::END}, {100 * 1136.0f / 960.0f, 600}},
        {{L::END, L::CENTER}, {100, 600}},              // a leading END ends the list at once
        {{L::RIGHT, negative, L::CENTER}, {276, 600}},  // so does any code below 0
    };
    for (const Case& c : cases) {
        // Needed for each case because some codes work from the current position: RIGHT on a node
        // left at 276 by an earlier row would give 452.
        node->setPosition(100, 600);
        // A braced argument has its length fixed where it is written, hence one call per length. A
        // row must hold two or three codes; with a single one, the other branch would index past
        // the end.
        if (c.codes.size() == 2)
            GTools::getInstance()->autoLayoutNode(node.get(), {c.codes[0], c.codes[1]});
        else
            GTools::getInstance()->autoLayoutNode(node.get(), {c.codes[0], c.codes[1], c.codes[2]});
        EXPECT_TRUE(node->getPosition().equals(c.expected, 1e-3f))
            << "codes " << static_cast<int>(c.codes[0]) << "," << static_cast<int>(c.codes[1]) << " gave "
            << node->getPosition().x << "," << node->getPosition().y;
    }
}

// The walk is bounded by the list's own length, so END is optional. Where END does appear, it
// still cuts the list: the CENTER behind it would have given (568, 320) instead of (276, 600).
TEST_F(GToolsLayout, ListWithoutEndAppliesEveryCode) {
    node->setPosition(100, 600);
    GTools::getInstance()->autoLayoutNode(node.get(), {LayoutCode::CENTER_X, LayoutCode::TOP});
    EXPECT_TRUE(node->getPosition().equals({568, 600}));
    node->setPosition(100, 600);
    GTools::getInstance()->autoLayoutNode(node.get(), {LayoutCode::RIGHT, LayoutCode::END, LayoutCode::CENTER});
    EXPECT_TRUE(node->getPosition().equals({276, 600}));
}

TEST_F(GToolsLayout, ScaleAndSizeCodesUseTheLayoutGlobals) {
    // Differs from the x factor, so a mix-up of the axes shows in the results below. TearDown
    // restores it.
    GAME_SCALE_Y = 1.125f;
    node->setScale(2, 3);
    node->setContentSize(Size(96, 64));
    GTools* t = GTools::getInstance();
    // Multiplies the scale the node already has and does not replace it: 3 becomes 3 * 1.125 =
    // 3.375. Calling it twice would therefore scale twice.
    t->layoutScale(node.get());
    EXPECT_FLOAT_EQ(node->getScaleX(), 2 * GAME_SCALE_X);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3 * 1.125f);
    // Works on the content size and not on the node's scale: 96 x 64 becomes 113.6 x 72.
    t->autoLayoutNode(node.get(), {LayoutCode::SCALE_SIZE});
    EXPECT_FLOAT_EQ(node->getContentSize().width, 96 * GAME_SCALE_X);
    EXPECT_FLOAT_EQ(node->getContentSize().height, 64 * 1.125f);
    // Back to 1 so that the single-axis codes can be told apart: after SCALE_X the y scale must
    // still be exactly 1.
    node->setScale(1, 1);
    t->autoLayoutNode(node.get(), {LayoutCode::SCALE_X});
    EXPECT_FLOAT_EQ(node->getScaleX(), GAME_SCALE_X);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    t->autoLayoutNode(node.get(), {LayoutCode::SCALE_Y});
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.125f);
}

TEST_F(GToolsLayout, TopRightAndCentreHelpers) {
    GTools* t = GTools::getInstance();
    // RIGHT is relative, 900 + 176 = 1076, while the centre helper is absolute and gives (568,
    // 320) wherever the node was before.
    node->setPosition(900, 600);
    t->layoutTop(node.get());
    t->layoutRight(node.get());
    EXPECT_TRUE(node->getPosition().equals({1076, 600}));
    t->layoutCenter(node.get());
    EXPECT_TRUE(node->getPosition().equals({568, 320}));
    // Null nodes are ignored.
    t->layoutTop(nullptr);
    t->autoLayoutNode(nullptr, {LayoutCode::CENTER});
    t->layoutScale(nullptr);
}

TEST_F(GToolsLayout, WorldPointAndRect) {
    GTools* t = GTools::getInstance();
    // A null node gives zeros, which a caller cannot tell from a real node at the origin.
    EXPECT_EQ(t->toWorldPoint(nullptr), Vec2::ZERO);
    EXPECT_EQ(t->toWorldRect(nullptr), Rect::ZERO);

    RefPtr<Node> parent(Node::create());
    // The parent's scale applies to the child's offset and size, then its position is added: x =
    // 100 + 2 * 10 = 120, y = 50 + 2 * 20 = 90, and 30 x 40 grows to 60 x 80.
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setContentSize(Size(30, 40));
    parent->addChild(child);
    EXPECT_TRUE(t->toWorldPoint(child).equals({120, 90}));
    Rect r = t->toWorldRect(child);
    EXPECT_TRUE(r.origin.equals({120, 90}));
    EXPECT_FLOAT_EQ(r.size.width, 60);
    EXPECT_FLOAT_EQ(r.size.height, 80);
    // A node without a parent is already in world space.
    EXPECT_TRUE(t->toWorldPoint(parent.get()).equals({100, 50}));
}

// The named node is a grandchild of the root passed in, so a search limited to direct children
// would miss it.
TEST_F(GToolsLayout, SetWidgetZOrderFindsDeepNodes) {
    Node* a = Node::create();
    Node* b = Node::create();
    b->setName("Img_Deep");
    a->addChild(b);
    node->addChild(a);
    GTools::getInstance()->setWidgetZOrder(node.get(), "Img_Deep", 7);
    EXPECT_EQ(b->getLocalZOrder(), 7);
    GTools::getInstance()->setWidgetZOrder(node.get(), "Img_None", 7);  // nothing found, nothing done
    // Passes 3 where the node already holds 7, so a change made in spite of the null root would be
    // seen.
    GTools::getInstance()->setWidgetZOrder(nullptr, "Img_Deep", 3);
    EXPECT_EQ(b->getLocalZOrder(), 7);
}

TEST_F(GToolsLayout, ScreenSplashFadesOutAndRemovesItself) {
    Scene* scene = Scene::create();
    // The splash is added to the running scene, so one has to be running before the call.
    director->runWithScene(scene);
    GTools::getInstance()->screenSplash();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getLocalZOrder(), 100);
    // The fade must be over within 0.6 seconds and the splash gone from the scene, or it would
    // stay on top at order 100.
    director->advance(0.6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// ---------------------------------------------------------------- pixels

TEST(GToolsPixels, ReadsOneBasedPixelsAndClampsToThePicture) {
    // 3 x 2 picture; pixel (x, y) holds (x, y, 10 * x + y, 255).
    uint8_t rgba[3 * 2 * 4];
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Rows are packed without padding, four bytes a pixel: pixel (2, 1) starts at (1 * 3 +
            // 2) * 4 = 20 of 24 bytes.
            uint8_t* p = rgba + (y * 3 + x) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(10 * x + y);
            p[3] = 255;
        }
    RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(img->initWithRawData(rgba, 3, 2));
    GTools* t = GTools::getInstance();
    struct Case {
        Vec2 p;
        int x, y;
    };
    // The steps are truncate, subtract one, clamp: (2.9, 1.2) becomes (2, 1), then pixel (1, 0).
    // Both (0, 0) and (1, 1) end at pixel (0, 0), the former through the clamp. The axes clamp
    // separately, so (2, 99) keeps x = 1.
    const Case cases[] = {
        {{1, 1}, 0, 0}, {{3, 2}, 2, 1},       {{2.9f, 1.2f}, 1, 0},  // truncated, then 1-based
        {{0, 0}, 0, 0}, {{-50, -50}, 0, 0},                          // clamped at 0
        {{4, 3}, 2, 1}, {{1000, 1000}, 2, 1}, {{2, 99}, 1, 1},       // clamped at the far edges
    };
    for (const Case& c : cases) {
        Color4B col = t->getSpriteColor4BByPixel(img.get(), c.p);
        EXPECT_EQ(col, Color4B(c.x, c.y, 10 * c.x + c.y, 255)) << c.p.x << "," << c.p.y;
    }
    // No picture, or one without data, gives alpha 0, which no pixel of the picture above has.
    EXPECT_EQ(t->getSpriteColor4BByPixel(nullptr, {1, 1}), Color4B(0, 0, 0, 0));
    RefPtr<Image> empty = RefPtr<Image>::adopt(new Image());
    EXPECT_EQ(t->getSpriteColor4BByPixel(empty.get(), {1, 1}), Color4B(0, 0, 0, 0));
}

// ---------------------------------------------------------------- interstitial pacing

TEST(GToolsPacing, MoreThanSixtySecondsSinceTheLastEnd) {
    GTools* t = GTools::getInstance();
    // The pacing state lives in the singleton and would carry over between tests, so it is reset
    // at the start and again at the end.
    t->resetAdPacing();
    Clock::pinEpoch(1'700'000'000);
    EXPECT_TRUE(t->canShowRandomPopAd());  // the first request is allowed
    t->endRandomPopAd();
    struct Case {
        double after;
        bool allowed;
    };
    // Elapsed time counts in whole seconds and must exceed 60: 60.5 counts as 60 and is refused,
    // 61 is the first allowed. The waits are all measured from the one endRandomPopAd above, not
    // from the previous row.
    for (const Case& c : {Case{30, false}, Case{60, false}, Case{60.5, false}, Case{61, true}, Case{500, true}}) {
        Clock::pinEpoch(1'700'000'000 + c.after);
        EXPECT_EQ(t->canShowRandomPopAd(), c.allowed) << c.after;
    }
    Clock::unpin();
    t->resetAdPacing();
}

TEST(GToolsPacing, LogsTheRequestCount) {
    GTools* t = GTools::getInstance();
    t->resetAdPacing();
    Clock::pinEpoch(2'000'000);
    t->endRandomPopAd();
    // Starts after the first endRandomPopAd, so the two lines counted below come from the two
    // requests alone.
    LogCapture log;
    Clock::pinEpoch(2'000'010);
    t->canShowRandomPopAd();
    t->canShowRandomPopAd();
    ASSERT_EQ(log.count(LogLevel::Debug, "time="), 2u);
    // The logged number is that of earlier requests since the last end: the first request logs 0,
    // the second 1. The time is 2'000'010 - 2'000'000 = 10.
    EXPECT_EQ(log.all().back().text, "time=10 , _popAdTimes=1");
    // Ending restarts both values at the pinned moment, so the next request logs 0 seconds and 0
    // earlier requests.
    t->endRandomPopAd();
    t->canShowRandomPopAd();
    EXPECT_EQ(log.all().back().text, "time=0 , _popAdTimes=0");
    Clock::unpin();
    t->resetAdPacing();
}

TEST(GToolsTime, MachineTimeAndFormats) {
    Clock::pinEpoch(1'234'567);
    EXPECT_EQ(GTools::getInstance()->currentMachineTime(), 1'234'567);
    Clock::unpin();
    // Minutes are unpadded and seconds take two digits: 125 = 2 * 60 + 5. Whole hours are dropped,
    // so 3659 seconds shows as "0:59".
    EXPECT_EQ(GTools::getInstance()->intToTime(125), "2:05");
    EXPECT_EQ(GTools::getInstance()->intToTime(3600 + 59), "0:59");
    EXPECT_EQ(GTools::getInstance()->intToTime(70), "1:10");
    // 7322 = 2 * 3600 + 2 * 60 + 2, so each field is 2 and is padded to two digits.
    EXPECT_EQ(MavUtils::toStringForHourTime(7322), "02");
    EXPECT_EQ(MavUtils::toStringForMinuteTime(7322), "02");
    EXPECT_EQ(MavUtils::toStringForSecondTime(7322), "02");
    EXPECT_EQ(MavUtils::toStringForSecondTime(59), "59");
}

// ---------------------------------------------------------------- texts

TEST(MavUtilsSplit, ListTexts) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    // Empty items between or after delimiters are kept, so positions in a list stay meaningful;
    // "{}" is no items, not one empty item. The opening brace must be the very first character,
    // whereas the closing one may be missing.
    const Case cases[] = {
        {"{1,2,3}", {"1", "2", "3"}},
        {"{7}", {"7"}},
        {"{1,,2}", {"1", "", "2"}},
        {"{1,2,}", {"1", "2", ""}},
        {"{}", {}},
        {"", {}},
        {"1,2", {}},  // no leading brace
        {" {1}", {}},
        {"{4,5", {"4", "5"}},  // no closing brace: up to the end
        {"{8}9,10}", {"8"}},   // up to the first closing brace
    };
    for (const Case& c : cases) EXPECT_EQ(MavUtils::SplitString(c.text, ","), c.items) << c.text;
}

TEST(MavUtilsSplit, NullTextAndOddDelimitersGiveEmptyListsSafely) {
    EXPECT_TRUE(MavUtils::SplitString(nullptr, ",").empty());
    EXPECT_TRUE(MavUtils::SplitStringToInt(nullptr, ",").empty());
    // An empty delimiter would match at any position and never move a search forward, so it has to
    // be turned away before splitting.
    EXPECT_TRUE(MavUtils::SplitString("{1,2}", "").empty());
    EXPECT_TRUE(MavUtils::SplitString("{1,2}", nullptr).empty());
    // The delimiter is matched as a whole, giving two items with no empty one between the colons.
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(MavUtils::SplitString(std::string("{a::b}"), std::string("::")), (std::vector<std::string>{"a", "b"}));
}

TEST(MavUtilsSplit, ToIntAndFloat) {
    EXPECT_EQ(MavUtils::SplitStringToInt("{10,20}", ","), (std::vector<int>{10, 20}));
    // Empty or unreadable items become 0 and keep their place, so the list has four entries and
    // the -3 stays at index 3.
    EXPECT_EQ(MavUtils::SplitStringToInt("{1,,x,-3}", ","), (std::vector<int>{1, 0, 0, -3}));
    EXPECT_TRUE(MavUtils::SplitStringToInt("{}", ",").empty());
    EXPECT_EQ(MavUtils::SplitStringToFloat("{1.5,-2}", ","), (std::vector<float>{1.5f, -2.0f}));
}

TEST(MavUtilsSplit, LongListsAreReadWhole) {
    std::string text = "{";
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i) {
        text += (i ? "," : "") + std::to_string(1000 + i);
        expected.push_back(1000 + i);
    }
    text += "}";
    // 100 four-digit numbers, 99 commas and two braces make 501 characters; the check keeps the
    // text long enough to expose a reader that stops early.
    ASSERT_GT(text.size(), 400u);
    EXPECT_EQ(MavUtils::SplitStringToInt(text, ","), expected);
}

TEST(MavUtilsPoints, PointSizeAndRectTexts) {
    EXPECT_TRUE(MavUtils::toPoint("{3.5,-2}").equals({3.5f, -2}));
    EXPECT_EQ(MavUtils::toPoint(static_cast<const char*>(nullptr)), Vec2::ZERO);
    // A bad component becomes 0 without spoiling the good one; text without braces gives zero for
    // both.
    EXPECT_TRUE(MavUtils::toPoint("{4,x}").equals({4, 0}));
    EXPECT_EQ(MavUtils::toPoint("nonsense"), Vec2::ZERO);
    EXPECT_EQ(MavUtils::toCCSize("{120,80}"), Size(120, 80));
    EXPECT_EQ(MavUtils::toCCSize(static_cast<const char*>(nullptr)), Size::ZERO);
    EXPECT_EQ(MavUtils::toSize(std::string("{1,2}")), Size(1, 2));
    EXPECT_EQ(MavUtils::toRect("{1,2,3,4}"), Rect(1, 2, 3, 4));
}

TEST(MavUtilsPoints, PointToStringRoundTrips) {
    std::string s = MavUtils::pointToString({12.5f, -3});
    // Six decimals are written, in the braces that toPoint expects. 12.5 and -3 are exact in
    // binary and survive the trip; finer fractions would be rounded.
    EXPECT_EQ(s, "{12.500000,-3.000000}");
    EXPECT_TRUE(MavUtils::toPoint(s).equals({12.5f, -3}));
}

TEST(MavUtilsTime, CurrentTimeDigits) {
    // In UTC this is 1970-01-01 00:00:00, whose later fields need zero padding to reach 4 + 5 * 2
    // = 14 digits.
    Clock::pinEpoch(0);
    std::string t = MavUtils::getcurrTime();
    Clock::unpin();
    EXPECT_EQ(t.size(), 14u);  // YYYYMMDDhhmmss
}

// ---------------------------------------------------------------- singleton

namespace {
// The constructor count is never lowered, so it shows how many instances were ever built. The type
// belongs to one test, which lets that test expect no instance at its start.
struct Counted : mav::Singleton<Counted> {
    static inline int made = 0;
    Counted() { ++made; }
    int value = 0;
};
// Here the count drops in the destructor, so 0 means the object was really deleted and not just
// forgotten.
struct CountedRef : mav::Singleton<CountedRef, stage::Ref> {
    static inline int alive = 0;
    CountedRef() { ++alive; }
    ~CountedRef() override { --alive; }
};
}  // namespace

TEST(Singleton, CreatesOnceOnFirstUse) {
    // Asking must not create the instance; the single construction counted further down covers
    // this call too.
    EXPECT_FALSE(Counted::hasInstance());
    Counted* a = Counted::getInstance();
    a->value = 3;
    EXPECT_EQ(Counted::getInstance(), a);
    EXPECT_EQ(Counted::getInstance()->value, 3);
    EXPECT_EQ(Counted::made, 1);
    Counted::destroyInstance();
    EXPECT_FALSE(Counted::hasInstance());
}

TEST(Singleton, RefBasedInstanceIsReleasedOnlyByTheTestHook) {
    CountedRef* r = CountedRef::getInstance();
    // The singleton holds the one reference, so destroyInstance releasing it runs the destructor.
    // After that r dangles and must not be used.
    EXPECT_EQ(r->getReferenceCount(), 1u);
    EXPECT_EQ(CountedRef::alive, 1);
    CountedRef::destroyInstance();
    EXPECT_EQ(CountedRef::alive, 0);
}
