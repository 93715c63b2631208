#include "Hall/LoadingForm.h"

#include "Data/ResourceManager.h"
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

LoadingForm::LoadingForm() : Form(WINDOW_ID_LOADING) {
    ResourceManager::getInstance()->loadResourceByScene(RESOURCE_SCENE_LOADING);
}

LoadingForm::~LoadingForm() { ResourceManager::getInstance()->removeResourceByScene(RESOURCE_SCENE_LOADING, true); }

bool LoadingForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void LoadingForm::createUI() {
    GTools* tools = GTools::getInstance();
    _root = ui::LayoutReader::createNode(kLayoutFile);
    if (_root) {
        addChild(_root, 1);
        tools->layoutScale(ui::seekWidgetByName(_root, "Img_Bg"));
        ui::Widget* panel = ui::seekWidgetByName(_root, "Img_Bg_Loading");
        tools->autoLayoutNode(panel, {LayoutCode::CENTER});
        _loadingBar = dynamic_cast<ui::LoadingBar*>(panel ? ui::seekWidgetByName(panel, "Loadbar_Loading") : nullptr);
        _marker = _loadingBar ? ui::seekWidgetByName(_loadingBar, "Img_Current_Percent") : nullptr;
    } else {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; the home screen follows in %.1f s", kLayoutFile,
                        static_cast<double>(kSeconds));
    }

    if (_loadingBar && _marker) {
        const float width = _loadingBar->getContentSize().width;
        // The share is x / width: a marker laid out elsewhere would end the
        // bar early or never, so it starts at the left end.
        _marker->setPositionX(0);
        _loadingBar->setPercent(0);
        schedule([this](float dt) { onFrame(dt); }, kFrameKey);
        _marker->runAction(
            Sequence::create(MoveBy::create(kSeconds, Vec2(width, 0)), CallFunc::create([this] { goHome(); })));
    } else {
        if (_root) STAGE_LOG_ERROR(kTag, "%s has no Loadbar_Loading with Img_Current_Percent", kLayoutFile);
        runAction(Sequence::create(DelayTime::create(kSeconds), CallFunc::create([this] { goHome(); })));
    }
}

void LoadingForm::onFrame(float) {
    const float width = _loadingBar->getContentSize().width;
    const float percent = width > 0 ? _marker->getPositionX() / width * 100.0f : 100.0f;
    _loadingBar->setPercent(percent);
    if (_loadingBar->getPercent() >= 100.0f) goHome();
}

void LoadingForm::goHome() {
    if (_bLeft) return;
    _bLeft = true;
    unschedule(kFrameKey);
    if (_loadingBar) _loadingBar->setPercent(100);
    Director::getInstance()->replaceScene(HomeForm::scene());
}
