#pragma once
// Shared pieces of the chore, good-job and sweeping tests: the day-scene
// fixture (res/, an empty store, fresh registries, a 960 x 640 window), the
// tutorial overlay on the running scene, touch helpers that go through the
// dispatcher's queue, and lookups of what the chores leave on the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/UIGuideForm.h"
#include "Hall/CleanUpDeskForm.h"
#include "Hall/CleanWashForm.h"
#include "Hall/GameScene.h"
#include "Hall/GoodJobForm.h"
#include "Hall/WashDishForm.h"
#include "Hall/WashWindowForm.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/ui/Widget.h"
#include "test_gamescene_support.h"

namespace chores_test {

class ChoreTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        guide = UIGuideForm::create();
        ASSERT_NE(guide, nullptr);
        scene->addChild(guide, 2);
        frames(1);
    }

    // The day scene's own builders of the chores, without stand-ins.
    static void installChoreBuilders() { GameScene::resetMainFormBuilders(); }

    // A chore form made as the day scene makes it, on the plain test scene.
    template <class T>
    T* addChore() {
        T* form = T::createInst();
        EXPECT_NE(form, nullptr);
        if (form) scene->addChild(form, 1);
        frames(1);
        return form;
    }

    // ---- raw touches, one frame each
    void down(stage::Vec2 p) {
        dispatcher()->queueTouch(stage::TouchPhase::Began, 1, p);
        frames(1);
    }
    void move(stage::Vec2 p) {
        dispatcher()->queueTouch(stage::TouchPhase::Moved, 1, p);
        frames(1);
    }
    void up(stage::Vec2 p) {
        dispatcher()->queueTouch(stage::TouchPhase::Ended, 1, p);
        frames(1);
    }
    // Down at from, `steps` moves in a straight line to to, up at to.
    void drag(stage::Vec2 from, stage::Vec2 to, int steps = 10) {
        down(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
        up(to);
    }
    static stage::Vec2 world(stage::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    // Good-job popups on the running scene.
    std::vector<GoodJobForm*> popups() const {
        std::vector<GoodJobForm*> found;
        stage::Scene* running = director->getRunningScene();
        if (!running) return found;
        for (stage::Node* child : running->getChildren())
            if (auto* popup = dynamic_cast<GoodJobForm*>(child)) found.push_back(popup);
        return found;
    }
    // Particle systems of that file below node (direct children).
    static int particlesOn(stage::Node* node, const std::string& file) {
        int n = 0;
        for (stage::Node* child : node->getChildren())
            if (auto* p = dynamic_cast<stage::ParticleSystem*>(child);
                p && p->getFile().find(file) != std::string::npos)
                ++n;
        return n;
    }
    static int stopEffectCalls() { return static_cast<int>(audio()->callsOf("stopAllEffects").size()); }

    UIGuideForm* guide = nullptr;
};

}  // namespace chores_test
