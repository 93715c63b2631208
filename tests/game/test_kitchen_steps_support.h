#pragma once
// Shared pieces of the fetching and pouring tests: a running day scene that
// opens a making step for a customer with a chosen recipe (recipes of
// tests/fixtures/kitchen, everything else from res/), and the bar's Next.
#include <gtest/gtest.h>

#include <string>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Role/RoleArmature.h"
#include "test_chore_support.h"

namespace steps_test {

class StepTest : public chores_test::ChoreTest {
protected:
    void SetUp() override {
        ChoreTest::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths(
            {std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/kitchen", std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        ItemList::destroyInstance();
        JsonReader::getInstance()->clear();
    }
    void TearDown() override {
        Player::getInstance()->reset();
        customer = nullptr;
        ItemList::destroyInstance();
        ChoreTest::TearDown();
    }

    // A customer with the recipe becomes the one being served.
    void serve(int recipe) {
        customer = RoleArmature::create(RoleList::getInstance()->getRoleByID(1), 1.0f);
        ASSERT_NE(customer, nullptr);
        customer->model = recipe;
        customer->demand = 1;
        Player::getInstance()->setCurrentRole(customer.get());
    }
    // A day scene showing step id after its loading bar, for a customer
    // with the recipe when one is given (the hall clears the order first).
    template <class T>
    T* openStep(int id, int recipe = 0) {
        day = runDayScene();
        if (!day) return nullptr;
        if (recipe > 0) serve(recipe);
        // The bar has computed the level from the stars; a test may set its own.
        if (playerLevel >= 0) SaveManage::getInstance()->setIntSave(SAVE_ID_INT_ROLE_LEVEL, playerLevel);
        day->showWinForm(id);
        advance(GameScene::kLoadingSeconds + 0.05);
        return dynamic_cast<T*>(day->getCurrentNode());
    }
    NavMenuForm* nav() const { return day ? day->getNavForm() : nullptr; }
    stage::ui::Widget* nextButton() const {
        return nav() ? stage::ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next") : nullptr;
    }
    bool nextShown() const { return nextButton() && nextButton()->isVisible(); }
    // Presses Next and waits for the next step to be built.
    void pressNext() {
        tap(nextButton());
        advance(0.5 + GameScene::kLoadingSeconds + 0.1);
    }
    UIGuideForm* overlay() const { return day ? day->getGuideForm() : nullptr; }
    bool tapHintShown() const { return overlay() && overlay()->getTapMark() && overlay()->getTapMark()->isVisible(); }
    bool fingerShown() const { return overlay() && overlay()->getFinger() && overlay()->getFinger()->isVisible(); }
    static std::vector<int> chosenIds() {
        std::vector<int> ids;
        for (const FoodMaterials* m : Player::getInstance()->selFoods()) ids.push_back(m ? m->ID : -1);
        return ids;
    }

    GameScene* day = nullptr;
    stage::RefPtr<RoleArmature> customer;
    int playerLevel = -1;
};

}  // namespace steps_test
