#include "AppDelegate.h"

#include <cstdlib>

#include "stage/app/GLView.h"
#include "stage/base/Clock.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

using namespace stage;

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("Orlenbay"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);
    std::srand(seedOverride_ ? *seedOverride_ : static_cast<unsigned>(Clock::epochSeconds()));
    // The game's first scene comes with its start-up; until then an empty scene runs.
    director->runWithScene(Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
