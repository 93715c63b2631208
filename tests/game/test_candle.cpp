// The candle progress bar: a 5 s rise to 100 % and a 5 s fall to 0, for
// ever, while the bar slides up and down; the driving dot stays invisible.
#include "GUI/Candle.h"
#include "stage/ui/ImageView.h"
#include "test_popup_support.h"

using namespace stage;
using popup_test::PopupTest;

namespace {

class CandleTest : public PopupTest {
protected:
    Candle* make() {
        Candle* candle = Candle::create();
        EXPECT_TRUE(candle);
        candle->setPosition(Vec2(480, 100));
        scene->addChild(candle);
        return candle;
    }
};

TEST_F(CandleTest, StandsUprightAndStartsEmpty) {
    Candle* candle = make();
    EXPECT_GT(candle->getBarSize().width, 0);
    EXPECT_EQ(candle->getBarSize(), candle->getContentSize());  // the picture's size
    EXPECT_EQ(candle->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(candle->getRotation(), 90);
    EXPECT_EQ(candle->getDirection(), ui::LoadingBar::Direction::LEFT);
    EXPECT_EQ(candle->getRenderFile(), Candle::kBarPicture);
    EXPECT_FLOAT_EQ(candle->getPercent(), 0);
    EXPECT_EQ(candle->getDot()->getOpacity(), 0);
    EXPECT_EQ(candle->getDot()->getParent(), candle);
}

TEST_F(CandleTest, FillsInFiveSecondsAndEmptiesInTheNextFive) {
    Candle* candle = make();
    struct Step {
        double at;      // seconds since creation
        float percent;  // expected fill
        bool rising;
    };
    const Step steps[] = {{2.5, 50, true},  {4.9, 98, true}, {5.1, 98, false},
                          {7.6, 48, false}, {10.1, 0, true}, {12.6, 50, true}};
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(candle->getPercent(), s.percent, 2.5);
        EXPECT_EQ(candle->isRising(), s.rising);
        EXPECT_EQ(candle->getDot()->getOpacity(), 0);
    }
    // One whole cycle later it is where it was.
    advance(10.0);
    EXPECT_NEAR(candle->getPercent(), 50, 2.5);
}

// The screen places the bar after creating it; the slide keeps that place.
TEST_F(CandleTest, BarSlidesUpByItsWidthThenDownFromWhereItStands) {
    Candle* candle = make();
    const float width = candle->getBarSize().width;
    // Each half lasts 5 s and up to a frame: allow a frame of slide per half.
    const float frame = 2 * width / 5 / 60;
    advance(5.0);
    EXPECT_NEAR(candle->getPositionY(), 100 + width, frame);
    EXPECT_FLOAT_EQ(candle->getPositionX(), 480);
    advance(5.0);
    EXPECT_NEAR(candle->getPositionY(), 100 - width, 2 * frame);
    EXPECT_FLOAT_EQ(candle->getPositionX(), 480);
    advance(5.0);
    EXPECT_NEAR(candle->getPositionY(), 100 + width, 3 * frame);
}

TEST_F(CandleTest, RemovingTheBarStopsIt) {
    RefPtr<Candle> candle(make());
    advance(1.0);
    candle->removeFromParent();
    const float percent = candle->getPercent();
    advance(3.0);
    EXPECT_FLOAT_EQ(candle->getPercent(), percent);
}

TEST_F(CandleTest, MissingPictureLeavesItEmptyAndStill) {
    services_test::TempDir empty;
    FileUtils::getInstance()->setSearchPaths({empty.str()});
    services_test::LogCapture logs;
    Candle* candle = make();
    EXPECT_EQ(logs.count(LogLevel::Warning, "no width"), 1u);
    advance(12.0);
    EXPECT_FLOAT_EQ(candle->getPercent(), 0);
    EXPECT_TRUE(candle->isRising());
}

}  // namespace
