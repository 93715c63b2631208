/*
 * Taps the first waiting customer in the hall and prints the state around it: the hint flag and
 * Player's _currentRole before and after the tap, and the body's box and touch flags in between.
 * Its own assertion guards just the customer pointer.
 */
#include "test_hall_support.h"
#include "GUI/UIGuideForm.h"
#include "hosts/desktop/ScriptDriver.h"
namespace {
class DbgTest : public hall_test::HallTestBase {};
TEST_F(DbgTest, Hint) {
    startDay();
    RoleArmature* c = firstCustomerWaiting();
    ASSERT_TRUE(c);
    runUntil([this] { return hall->hintShown; }, 2.1);
    printf("hint %d current %p\n", hall->hintShown, (void*)Player::getInstance()->_currentRole);
    auto box = c->body->getWorldBoundingBox();
    printf("body box %f %f %f %f touch %d status %d waiting %d touchable %d\n", box.origin.x, box.origin.y, box.size.width, box.size.height, c->body->isTouchEnabled(), c->getRoleStatus(), c->waiting, c->touchable);
    auto found = desktop::ScriptDriver::findVisible("Panel_Role");
    printf("found %zu\n", found.size());
    tap(c->body);
    printf("hint %d current %p c %p\n", hall->hintShown, (void*)Player::getInstance()->_currentRole, (void*)c);
}
}
