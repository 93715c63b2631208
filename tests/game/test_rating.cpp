// The day's rating: the first four customers with their stars, and its
// closing.
#include <gtest/gtest.h>

#include "Entity/Role.h"
#include "Hall/OverallRatingForm.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"
#include "test_navmenu_support.h"

using namespace stage;
using navbar_test::NavbarTest;

namespace {

// Builds a rating from customers the test makes up, reads its slots through the widgets' names,
// and closes it with taps. Whether it is still open is asked of UIManager by window id, not of the
// form pointer, which may no longer be valid after closing.
class RatingTest : public NavbarTest {
protected:
    // The customers are set before show, and one frame runs before the caller looks at the slots.
    // A failed create is reported with EXPECT and a null return, because ASSERT cannot be used in
    // a function that returns a value.
    OverallRatingForm* open(std::vector<RoleArmature*> list) {
        OverallRatingForm* rating = OverallRatingForm::create();
        EXPECT_NE(rating, nullptr);
        if (!rating) return nullptr;
        rating->setCustomers(std::move(list));
        rating->show();
        frames(1);
        return rating;
    }
    ui::Widget* slot(OverallRatingForm* r, int n) { return widget(r, "Img_RoleBg" + std::to_string(n)); }
    std::string starsOf(OverallRatingForm* r, int n) {
        auto* t = dynamic_cast<ui::Text*>(widget(slot(r, n), "Txt_Num"));
        return t ? t->getString() : "<none>";
    }
    static bool ratingOpen() { return UIManager::getInstance()->findForm(WINDOW_ID_OVERALL_RATING) != nullptr; }
};

TEST_F(RatingTest, ShowsTheFirstFourCustomersWithTheirStars) {
    struct Case {
        std::vector<int> stars;
    };
    // Fewer customers than slots, more than slots, and none. With six, the slots show 1 to 4 and
    // the last two customers appear nowhere; the star count 0 must still show its slot.
    for (const Case& c : {Case{{10, 7, 0}}, Case{{1, 2, 3, 4, 5, 6}}, Case{{}}}) {
        std::vector<RoleArmature*> list;
        for (size_t i = 0; i < c.stars.size(); ++i)
            list.push_back(customer(static_cast<int>(i % 6) + 1, 1, c.stars[i]));
        OverallRatingForm* rating = open(list);
        ASSERT_NE(rating, nullptr);
        for (int n = 1; n <= 4; ++n) {
            const bool shown = static_cast<size_t>(n) <= c.stars.size();
            EXPECT_EQ(slot(rating, n)->isVisible(), shown) << "slot " << n << " of " << c.stars.size();
            if (!shown) continue;
            // Slots count from 1 and the list from 0, so slot 2 of the first case shows "x 7".
            EXPECT_EQ(starsOf(rating, n), "x " + std::to_string(c.stars[static_cast<size_t>(n - 1)]));
            auto* icon = dynamic_cast<ui::ImageView*>(widget(slot(rating, n), "Img_Icon"));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getRenderFile(), list[static_cast<size_t>(n - 1)]->role->Icon);
        }
        // The old form must be gone before the next case opens another under the same window id.
        rating->removeFromParent();
        frames(1);
    }
}

TEST_F(RatingTest, TheBackgroundAndConfirmEachCloseItOnce) {
    for (const char* target : {"Img_Bg", "Btn_Confirm"}) {
        // The effect counts below are per target, so the calls of the previous round must be
        // dropped first.
        audio()->clearCalls();
        OverallRatingForm* rating = open({customer(1, 1, 8)});
        advance(0.3);
        ui::Widget* w = widget(rating, target);
        ASSERT_NE(w, nullptr);
        // The background is tapped 20 units inside its top left corner, since its centre may lie
        // under the popup's other widgets.
        const Vec2 p = std::string(target) == "Img_Bg"
                           ? Vec2(w->getWorldBoundingBox().getMinX() + 20, w->getWorldBoundingBox().getMaxY() - 20)
                           : centreOf(w);
        // The second tap arrives while the form may still be closing; it must not start a second
        // close, which the two counts of 1 below would reveal.
        tapAt(p);
        tapAt(p);
        advance(0.35);
        EXPECT_FALSE(ratingOpen()) << target;
        EXPECT_EQ(effectCount(50), 1) << target;
        EXPECT_EQ(effectCount(52), 1) << target;
    }
}

TEST_F(RatingTest, AnEmptyDayStillOpensAndCloses) {
    OverallRatingForm* rating = open({});
    advance(0.3);
    tap(widget(rating, "Btn_Confirm"));
    advance(0.35);
    EXPECT_FALSE(ratingOpen());
}

}  // namespace
