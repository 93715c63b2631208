#pragma once
// Shared pieces of the making-step tests: a running day scene that opens a
// step by its window id the way the navigation bar does, its Next button,
// and points on an erase mask.
#include <gtest/gtest.h>

#include <functional>

#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/EraseMask.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Sprite.h"
#include "test_chore_support.h"

namespace kitchen_test {

class KitchenTest : public chores_test::ChoreTest {
protected:
    // A day scene showing step `id` after its loading bar.
    template <class T>
    T* openStep(int id) {
        day = runDayScene();
        if (!day) return nullptr;
        if (beforeOpen) beforeOpen();
        day->showWinForm(id);
        advance(GameScene::kLoadingSeconds + 0.05);
        return dynamic_cast<T*>(day->getCurrentNode());
    }
    NavMenuForm* nav() const { return day ? day->getNavForm() : nullptr; }
    bool nextShown() const {
        stage::Node* next = nav() ? stage::ui::Helper::seekWidgetByName(nav()->getRoot(), "Btn_Next") : nullptr;
        return next && next->isVisible();
    }
    UIGuideForm* overlay() const { return day ? day->getGuideForm() : nullptr; }
    bool fingerShown() const { return overlay() && overlay()->getFinger() && overlay()->getFinger()->isVisible(); }
    // The world point of a mask-space point.
    static stage::Vec2 onMask(const EraseMask& mask, stage::Vec2 p) {
        return mask.texture()->getSprite()->convertToWorldSpace(p);
    }
    static int stopAllCalls() { return static_cast<int>(audio()->callsOf("stopAllEffects").size()); }

    GameScene* day = nullptr;
    // Runs after the day scene has started (the hall clears the order) and
    // before the step opens: the order the step works on.
    std::function<void()> beforeOpen;
};

}  // namespace kitchen_test
