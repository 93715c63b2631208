/*
 * Puts the loading screen into a scene, runs the glide over its layout and then swaps that scene
 * for the home screen. The constructor loads the sheets before init attaches the layout, and the
 * destructor gives them back. Both callbacks of the glide lead to goHome, where one flag lets the
 * first call through and drops the second.
 */
#include "Hall/LoadingForm.h"

#include "Data/ResourceManager.h"
#include "GUI/LoadingGlide.h"
#include "Hall/HomeForm.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace {
constexpr const char* kTag = "loading";
constexpr const char* kFrameKey = "loadResouceSchedule";
}  // namespace

Scene* LoadingForm::scene() {
    Scene* scene = Scene::create();
    if (LoadingForm* form = createInst())
        scene->addChild(form);
    else
        STAGE_LOG_ERROR(kTag, "the loading screen cannot be built");
    return scene;
}

LoadingForm* LoadingForm::createInst() { return createAuto<LoadingForm>(); }

LoadingForm::LoadingForm() : LayoutForm(WINDOW_ID_LOADING, kLayoutFile, kTag) {
    ResourceManager::getInstance()->loadResourceByScene(RESOURCE_SCENE_LOADING);
}

LoadingForm::~LoadingForm() { ResourceManager::getInstance()->removeResourceByScene(RESOURCE_SCENE_LOADING, true); }

bool LoadingForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void LoadingForm::createUI() {
    // A failed attach does not stop the method: the glide starts even so, and its callbacks are
    // what lead on to the home screen.
    attachLayout("the home screen follows after the bar's time", 1);
    const LoadingGlide glide = LoadingGlide::layOut(_root);
    _loadingBar = glide.bar;
    _marker = glide.marker;
    // Home when the bar is full or, at the latest, when the glide ends.
    glide.start(
        this, kSeconds, kFrameKey, [this] { goHome(); }, [this] { goHome(); }, kLayoutFile, kTag);
}

void LoadingForm::goHome() {
    if (_bLeft) return;
    _bLeft = true;
    unschedule(kFrameKey);
    if (_loadingBar) _loadingBar->setPercent(100);
    Director::getInstance()->replaceScene(HomeForm::scene());
}
