#pragma once
// Test fixture: a clean director with a running 960x640 scene.
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = stage::Director::getInstance();
        director->reset();
        director->setAnimationInterval(1.0f / 60.0f);
        scene = stage::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    // Runs n frames.
    void frames(int n) { director->advanceFrames(n); }

    stage::Director* director = nullptr;
    stage::Scene* scene = nullptr;
};
