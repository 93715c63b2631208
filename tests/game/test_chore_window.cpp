// Wash the window (window 40): the three tools, the film erased on the real
// render texture, the end of each step happening once, the popup.
#include <cmath>

#include "stage/render/Image.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Sprite.h"
#include "test_chore_support.h"
#include "test_shot_windows.h"

using namespace stage;
using stage::ui::Widget;

namespace {

class WindowTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        form = addChore<WashWindowForm>();
        ASSERT_NE(form, nullptr);
        advance(WashWindowForm::kToolSlideIn + 0.05);  // the detergent slides in
    }

    Node* area(Widget* tool, const char* name) { return tool->getChildByName(name); }
    // The finger point that puts the tool's collision area's anchor on target.
    Vec2 fingerFor(Widget* tool, Node* collision, Vec2 target) { return target - (world(collision) - world(tool)); }
    // Holds the tool and touches each drop once, then lets go.
    void sprayEveryDrop() {
        Widget* tool = form->getDetergent();
        Node* hit = area(tool, "Panel_DetergentCollision");
        down(centreOf(tool));
        // One move is enough for a drop to count. The tool's collision panel has to be on the
        // drop, so the finger point is worked out from the panel and not from the tool.
        for (Widget* drop : form->getDrops()) move(fingerFor(tool, hit, world(drop)));
        up(world(tool));
    }
    int alphaAt(int x, int y) {
        // newImage hands over a new image, so adopt takes it without adding a reference. Pixels
        // lie row after row in 4 bytes with alpha last: in an image 600 wide, pixel (100, 150)
        // starts at (150 * 600 + 100) * 4 = 360400 and its alpha is 3 bytes further on.
        RefPtr<Image> img = RefPtr<Image>::adopt(form->getFilm()->newImage(false));
        const uint8_t* px = img->getData() + (static_cast<size_t>(y) * img->getWidth() + x) * 4;
        return px[3];
    }
    // Wipes the whole film in rows, one move per step, then lets go.
    void wipeEverything() {
        Widget* rag = form->getRag();
        Node* hit = area(rag, "Panel_RagCollision");
        const Vec2 origin = world(form->getFilmPanel());
        const Size size = form->getFilmPanel()->getContentSize();
        down(centreOf(rag));
        // The grid runs up to 40 units past the panel so that the edges are wiped too. Its spacing
        // has to stay small against the disc the rag erases, or too much film remains for the step
        // to end.
        for (float y = 0; y <= size.height + 40; y += 50)
            for (float x = 0; x <= size.width + 40; x += 40) move(fingerFor(rag, hit, origin + Vec2(x, y)));
        up(world(rag));
    }
    void finishStepOne() {
        sprayEveryDrop();
        // Waits out the end of the step, the parking of the detergent and the slide-in of the rag,
        // so the caller can pick up the rag straight away.
        advance(WashWindowForm::kStepEndDelay + WashWindowForm::kParkTime + WashWindowForm::kToolSlideIn + 0.1);
    }

    WashWindowForm* form = nullptr;
};

TEST_F(WindowTest, BuildsTheFilmOverTheGlassAndBringsTheDetergent) {
    RenderTexture* film = form->getFilm();
    ASSERT_NE(film, nullptr);
    const Size panel = form->getFilmPanel()->getContentSize();
    // One film pixel for each unit of the panel, which lets the tests use a point on the panel
    // directly as a pixel.
    EXPECT_EQ(film->getPixelsWide(), static_cast<int>(panel.width));
    EXPECT_EQ(film->getPixelsHigh(), static_cast<int>(panel.height));
    // The film covers the panel exactly.
    const Rect box = film->getWorldBoundingBox();
    const Rect glass = form->getFilmPanel()->getWorldBoundingBox();
    EXPECT_NEAR(box.origin.x, glass.origin.x, 0.5);
    EXPECT_NEAR(box.origin.y, glass.origin.y, 0.5);
    EXPECT_NEAR(form->filmLeft(), 1.0, 0.01);
    EXPECT_EQ(form->getStep(), 1);
    EXPECT_TRUE(form->getDetergent()->isTouchEnabled());
    EXPECT_FALSE(form->getRag()->isTouchEnabled());
    EXPECT_EQ(form->getDrops().size(), 10u);
    EXPECT_EQ(form->getMuds().size(), 8u);
    for (Widget* drop : form->getDrops()) EXPECT_FALSE(drop->isVisible());
}

TEST_F(WindowTest, TheGlassStaysInTheFrameAtEveryWindowShape) {
    // A taller window moves the frame up to keep its distance from the top;
    // the film, drops and mud must move with it.
    float topGap = -1;
    for (const shots_test::Window& w : shots_test::kWindows) {
        SCOPED_TRACE(w.name);
        shots_test::useWindow(director, w);
        // Built after the window has changed, so the layout is made for this shape.
        WashWindowForm* shaped = addChore<WashWindowForm>();
        ASSERT_NE(shaped, nullptr);
        const Rect frame = ui::Helper::seekWidgetByName(shaped, "Img_Window")->getWorldBoundingBox();
        const Rect glass = shaped->getFilmPanel()->getWorldBoundingBox();
        EXPECT_NEAR(glass.getMidX(), frame.getMidX(), 0.5);
        EXPECT_GE(glass.getMinY(), frame.getMinY());
        EXPECT_LE(glass.getMaxY(), frame.getMaxY());
        // -1 means that no gap is known yet. The first shape sets it and the others must match it
        // within half a unit.
        if (topGap < 0) topGap = frame.getMaxY() - glass.getMaxY();
        EXPECT_NEAR(frame.getMaxY() - glass.getMaxY(), topGap, 0.5);
        shaped->removeFromParent();
    }
}

TEST_F(WindowTest, TheDetergentShowsADropAtOnceAndFadesItIn) {
    Widget* tool = form->getDetergent();
    Node* hit = area(tool, "Panel_DetergentCollision");
    Widget* drop = form->getDrops()[0];
    down(centreOf(tool));
    move(fingerFor(tool, hit, world(drop)));
    EXPECT_TRUE(drop->isVisible());
    // The user int is 0 as soon as the drop is shown, long before the fade is over, which marks it
    // as done for later touches.
    EXPECT_EQ(drop->getUserInt(), 0);
    EXPECT_LT(drop->getOpacity(), 40);
    advance(0.5);
    EXPECT_EQ(drop->getOpacity(), 255);
    // Touching it again changes nothing.
    move(fingerFor(tool, hit, world(drop)) + Vec2(1, 0));
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(drop->getUserInt(), 0);
    up(world(drop));
    EXPECT_EQ(form->getStep(), 1);
}

TEST_F(WindowTest, EveryDropShownEndsStepOneOnceAndBringsTheRag) {
    sprayEveryDrop();
    EXPECT_TRUE(form->isStepDone());
    EXPECT_EQ(played(WashWindowForm::kDoneSound), 1);
    EXPECT_EQ(particlesOn(form, WashWindowForm::kDoneEffect), 1);
    // Further touches on the detergent are ignored until it is parked.
    Widget* tool = form->getDetergent();
    drag(centreOf(tool), centreOf(tool) + Vec2(50, 50), 3);
    // The count covers the whole test, so a 1 here means that the extra drag did not end the step
    // a second time.
    EXPECT_EQ(played(WashWindowForm::kDoneSound), 1);
    advance(WashWindowForm::kStepEndDelay + WashWindowForm::kParkTime + 0.05);
    EXPECT_EQ(form->getStep(), 2);
    EXPECT_FALSE(tool->isTouchEnabled());
    EXPECT_TRUE(tool->getChildByName("Img_Detergent_Sd")->isVisible());
    advance(WashWindowForm::kToolSlideIn + 0.05);
    EXPECT_TRUE(form->getRag()->isTouchEnabled());
}

TEST_F(WindowTest, TheRagErasesADiscCentredOnItsCollisionArea) {
    finishStepOne();
    ASSERT_EQ(form->getStep(), 2);
    Widget* rag = form->getRag();
    Node* hit = area(rag, "Panel_RagCollision");
    // One move with the collision area over the film's pixel (100, 150).
    const Vec2 target = world(form->getFilmPanel()) + Vec2(100, 150);
    down(centreOf(rag));
    move(fingerFor(rag, hit, target));
    EXPECT_EQ(alphaAt(100, 150), 0);
    // The radius is the full width of the collision area, not half of it. Three pixels either way
    // leave room for a rough edge: with a width of 60, the film is gone at x = 157 and still there
    // at x = 163.
    const int radius = static_cast<int>(hit->getContentSize().width);
    EXPECT_EQ(alphaAt(100 + radius - 3, 150), 0);
    EXPECT_NE(alphaAt(100 + radius + 3, 150), 0);
    EXPECT_NE(alphaAt(100, 150 + radius + 3), 0);
    EXPECT_NE(alphaAt(400, 300), 0);
    up(target);
}

TEST_F(WindowTest, ReleasingWithFilmLeftKeepsTheRagStepAndAFullWipeEndsItOnce) {
    finishStepOne();
    Widget* rag = form->getRag();
    // One short wipe and a release: more than kFilmLeft remains, so the rag's step goes on.
    drag(centreOf(rag), world(form->getFilmPanel()) + Vec2(280, 200), 4);
    advance(WashWindowForm::kReleaseDelay + 0.05);
    EXPECT_EQ(form->getStep(), 2);
    EXPECT_FALSE(form->isStepDone());
    EXPECT_GT(form->filmLeft(), WashWindowForm::kFilmLeft);

    wipeEverything();
    EXPECT_LT(form->filmLeft(), WashWindowForm::kFilmLeft);
    // The film is already low enough here, but the step is ended by the check that follows the
    // release after this delay.
    advance(WashWindowForm::kReleaseDelay + 0.05);
    EXPECT_TRUE(form->isStepDone());
    EXPECT_FALSE(form->getFilm()->isVisible());
    // A second touch and release while the rag is parked changes nothing.
    drag(centreOf(rag), centreOf(rag) + Vec2(20, 0), 2);
    advance(WashWindowForm::kReleaseDelay + 0.05);
    advance(WashWindowForm::kStepEndDelay + WashWindowForm::kParkTime + 0.1);
    EXPECT_EQ(form->getStep(), 3);
    // Long enough for a second ending to show, had the extra drag started one: the step would then
    // have moved past 3.
    advance(WashWindowForm::kToolSlideIn + WashWindowForm::kParkTime + 1.0);
    EXPECT_EQ(form->getStep(), 3);
    EXPECT_TRUE(form->getBrush()->isTouchEnabled());
    EXPECT_TRUE(popups().empty());
}

TEST_F(WindowTest, AMudSpotGoesOnTheTwentiethTouchAndTheBrushEndsTheChore) {
    finishStepOne();
    wipeEverything();
    advance(WashWindowForm::kReleaseDelay + WashWindowForm::kStepEndDelay + WashWindowForm::kParkTime +
            WashWindowForm::kToolSlideIn + 0.2);
    ASSERT_EQ(form->getStep(), 3);
    Widget* brush = form->getBrush();
    Node* hit = area(brush, "Panel_BrushCollision");
    Widget* mud = form->getMuds()[0];
    down(centreOf(brush));
    for (int i = 0; i < 19; ++i) move(fingerFor(brush, hit, world(mud)) + Vec2(i % 2, 0));
    EXPECT_TRUE(mud->isVisible());
    // The mud fades evenly over 20 touches, so after 19 a twentieth is left: 255 / 20 = 12.75, cut
    // to 12.
    EXPECT_EQ(mud->getOpacity(), 12);
    move(fingerFor(brush, hit, world(mud)));
    EXPECT_FALSE(mud->isVisible());
    EXPECT_EQ(mud->getUserInt(), 0);
    up(world(mud));
    // Scrub the rest, 20 touches each.
    down(centreOf(brush));
    // The user int reaches 0 when a spot is gone, so the first one, already scrubbed, is skipped.
    for (Widget* m : form->getMuds())
        for (int i = 0; i < 20 && m->getUserInt() > 0; ++i) move(fingerFor(brush, hit, world(m)) + Vec2(i % 2, 0));
    up(world(brush));
    EXPECT_TRUE(form->isStepDone());
    advance(WashWindowForm::kStepEndDelay + WashWindowForm::kParkTime + 0.1);
    EXPECT_EQ(form->getStep(), 4);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getCallerId(), WINDOW_ID_WASH_WINDOW);
}

TEST_F(WindowTest, TheScrubSoundPlaysAtMostTwiceASecondAndAgainAfterARelease) {
    Widget* tool = form->getDetergent();
    const Vec2 start = centreOf(tool);
    const Vec2 away = start + Vec2(0, 40);
    down(start);
    for (int i = 0; i < 20; ++i) move(away + Vec2(static_cast<float>(i), 0));  // about 1/3 s
    EXPECT_EQ(played(WashWindowForm::kSpraySound), 1);
    // With the 20 moves before, these make 32 frames or about 0.53 s, just past the half second
    // between two sounds.
    for (int i = 0; i < 12; ++i) move(away + Vec2(static_cast<float>(i), 0));
    EXPECT_EQ(played(WashWindowForm::kSpraySound), 2);
    up(away);
    // Lets the tool get back to start. Only about a third of a second lies between the second
    // sound and the next move, so the third sound comes from the release clearing the wait, not
    // from the wait running out.
    advance(0.25);
    down(start);
    move(away);
    EXPECT_EQ(played(WashWindowForm::kSpraySound), 3);
    up(away);
}

}  // namespace
