#include "Kitchen/DoughTapForm.h"

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"

using namespace stage;
using stage::ui::ActionTimeline;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "doughtap";
}

DoughTapForm::DoughTapForm(WINDOW_ID id, Dough dough, const char* guideKey)
    : LayoutForm(id, kLayoutFile, kTag), _dough(dough), _guideKey(guideKey) {}

DoughTapForm::~DoughTapForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool DoughTapForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

std::string DoughTapForm::clipOfTap(int k) const {
    return _dough.tapClip ? std::string(_dough.tapClip) : "animation" + std::to_string(k);
}

bool DoughTapForm::createUI() {
    if (!attachLayout("the step is not shown")) return false;
    GTools::getInstance()->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    _panelBowl = ui::Helper::seekNodeByName(_root, "Panel_Bowl");
    _tapArea = ui::Helper::seekWidgetByName(_root, "Panel_Collision");
    if (!_panelBowl || !_tapArea) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Panel_Bowl\" or \"Panel_Collision\"; the step is not shown", kLayoutFile);
        return false;
    }
    _panelBowl->setPosition(_winSize.width * 0.5f, _winSize.height * 0.5f);
    if (Node* bar = ui::Helper::seekNodeByName(_root, "Img_BarBg")) bar->setPositionX(_winSize.width * 0.5f);
    _progressBar = dynamic_cast<ui::LoadingBar*>(ui::Helper::seekWidgetByName(_root, "Loading_Bar"));
    if (_progressBar) _progressBar->setPercent(0);

    _doughNode = ui::LayoutReader::createNode(_dough.file);
    if (_doughNode) {
        const Size size = _panelBowl->getContentSize();
        _doughNode->setPosition(size.width * 0.5f * _panelBowl->getScaleX(),
                                size.height * 0.5f * _panelBowl->getScaleY());
        _panelBowl->addChild(_doughNode);
        if (_dough.firstClip) {
            if (ActionTimeline* first = ui::LayoutReader::createTimeline(_dough.file)) {
                _doughNode->runAction(first);
                first->play(_dough.firstClip, false);
            }
        }
        if (Node* sizer = ui::Helper::seekNodeByName(_doughNode, _dough.sizer))
            _tapArea->setContentSize(sizer->getContentSize());
        else
            STAGE_LOG_WARN(kTag, "%s has no \"%s\"; the tap area keeps its layout size", _dough.file, _dough.sizer);
    } else {
        STAGE_LOG_ERROR(kTag, "cannot read %s; the dough is not shown", _dough.file);
    }
    _tapArea->setTouchEnabled(true);
    _tapArea->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { onTouchDough(type); });
    showGuide(nullptr);
    return true;
}

void DoughTapForm::onTouchDough(Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::BEGAN) {
        kitchen::cancelGuide(this, _guideKey);
        return;
    }
    // A cancelled touch counts for nothing; the idle hint comes back.
    if (type == Widget::TouchEventType::CANCELED && _tapCount < kTaps) showGuide(nullptr);
    if (type != Widget::TouchEventType::ENDED || _tapCount >= kTaps) return;
    _tapArea->setTouchEnabled(false);
    ++_tapCount;
    _panelBowl->stopAllActions();
    _stage = ui::LayoutReader::createTimeline(_dough.file);
    const std::string clip = clipOfTap(_tapCount);
    if (!_bWorkSoundOn) {
        _bWorkSoundOn = true;
        SoundManage::getInstance()->playSound(kWorkSound, true, true);
    }
    if (!_stage || !_stage->isAnimationInfoExists(clip)) {
        if (!_bMissingClipLogged) {
            _bMissingClipLogged = true;
            STAGE_LOG_ERROR(kTag, "%s has no clip \"%s\"; its stages end at once", _dough.file, clip.c_str());
        }
        _stage = nullptr;
        finishStage();
        return;
    }
    _panelBowl->runAction(_stage);
    _stage->setLastFrameCallFunc([this] { finishStage(); });
    _stage->play(clip, false);
}

void DoughTapForm::finishStage() {
    if (_progressBar) _progressBar->setPercent(static_cast<float>(_tapCount) / kTaps * 100.0f);
    SoundManage::getInstance()->stopSound();
    if (_tapCount >= kTaps) {
        kitchen::offerNextStep();
        return;
    }
    _tapArea->setTouchEnabled(true);
    showGuide(nullptr);
    _bWorkSoundOn = false;
    SoundManage::getInstance()->playSound(kStageSound);
}

void DoughTapForm::showGuide(Ref*) {
    kitchen::armGuide(this, _guideKey, [this] { onScheduleGuide(0); });
}

void DoughTapForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay || !_tapArea) return;
    const Vec2 at = GTools::getInstance()->toWorldPoint(_tapArea);
    overlay->showSlideGuide(at - Vec2(0, kGuideReach), at + Vec2(0, kGuideReach));
}
