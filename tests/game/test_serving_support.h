#pragma once
// Shared pieces of the serving tests: the day-scene fixture with a customer
// of role 1 as the order's current customer.
#include <gtest/gtest.h>

#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Role/RoleArmature.h"
#include "test_chore_support.h"

namespace serving_test {

class CustomerTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f);
        ASSERT_NE(customer, nullptr);
        Player::getInstance()->setCurrentRole(customer);
    }
    void TearDown() override {
        Player::getInstance()->setCurrentRole(nullptr);
        customer = nullptr;
        ChoreTest::TearDown();
    }
    stage::RefPtr<RoleArmature> customer;
};

}  // namespace serving_test
