/*
 * Lets the player wipe a mark picture away with a dragged mould and offers the next step once
 * little enough of it is left. onTouchMould does the work itself: _drag moves the mould, _mask
 * erases at the finger and _gate limits the press sound. A touch cancels the idle hint, and a
 * release that does not pass arms it again. createUI has to find the bowl panel and the mould
 * first, since the handlers use the mould unchecked.
 */
#include "Kitchen/BrushMarkForm.h"

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "brushmark";
}

BrushMarkForm::BrushMarkForm() : LayoutForm(kWindowId, kLayoutFile, kTag) {}

BrushMarkForm::~BrushMarkForm() { ResourceManager::getInstance()->delayClearMemory(); }

BrushMarkForm* BrushMarkForm::createInst() { return createAuto<BrushMarkForm>(); }

bool BrushMarkForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

bool BrushMarkForm::createUI() {
    if (!attachLayout("the step is not shown")) return false;
    GTools* tools = GTools::getInstance();
    tools->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    _panelBowl = ui::Helper::seekNodeByName(_root, "Panel_Bowl");
    _markArea = ui::Helper::seekNodeByName(_root, "Panel_Collision");
    _mould = ui::Helper::seekWidgetByName(_root, "Img_Mould");
    // The mark area and the mould's face share the name "Panel_Collision", so this search has to
    // start at the mould, not at the root.
    _mouldFace = _mould ? ui::Helper::seekNodeByName(_mould, "Panel_Collision") : nullptr;
    if (!_panelBowl || !_mould) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Panel_Bowl\" or \"Img_Mould\"; the step is not shown", kLayoutFile);
        return false;
    }
    _panelBowl->setPosition(_winSize.width * 0.5f, _winSize.height * 0.5f);

    Node* sprite = ui::Helper::seekNodeByName(_panelBowl, "Sprite_Mark");
    if (!sprite) STAGE_LOG_ERROR(kTag, "%s has no \"Sprite_Mark\"; the mark passes at the first release", kLayoutFile);
    _mask.buildOnPanel(sprite, _panelBowl, kMaskZOrder);
    if (!_markArea) STAGE_LOG_WARN(kTag, "%s has no mark area \"Panel_Collision\"", kLayoutFile);
    // An area 90 wide gives a radius of 45; without the area the radius is 40.
    _mask.setRadius(_markArea ? _markArea->getContentSize().width * 0.5f : 40.0f);

    _mould->setTouchEnabled(true);
    // Stored before the first drag, while the mould still stands where the layout put it.
    _mould->setUserString(mav::MavUtils::pointToString(_mould->getPosition()));
    _mould->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { onTouchMould(type); });
    showGuide(nullptr);
    return true;
}

void BrushMarkForm::onTouchMould(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            _drag.pickUp(_mould);
            // The eraser is only placed here and not stamped, so the first disc comes with the
            // first move.
            _mask.placeEraser(_mask.toMaskSpace(_mould->getTouchBeganPosition()));
            kitchen::cancelGuide(this, kGuideKey);
            break;
        case Widget::TouchEventType::MOVED: {
            _drag.follow(_mould);
            // Placing comes before stamping: stamp takes no position and works where the eraser
            // was last put.
            _mask.placeEraser(_mask.toMaskSpace(_mould->getTouchMovePosition()));
            _mask.stamp();
            GTools* tools = GTools::getInstance();
            // The overlap decides about the sound alone; the stamp above has already been made.
            // Both boxes are taken in world space because the two nodes have different parents. If
            // either is missing, the step goes on without the sound.
            if (_markArea && _mouldFace && tools->toWorldRect(_markArea).intersectsRect(tools->toWorldRect(_mouldFace)))
                _gate.play(this, kPressSound);
            break;
        }
        case Widget::TouchEventType::ENDED:
            if (checkFinishMark()) {
                _bPassed = true;
                kitchen::offerNextStep();
            } else {
                showGuide(nullptr);
            }
            // Outside the branch, so the mould glides back whether or not the mark passed.
            _drag.glideHome(this, _mould);
            break;
        case Widget::TouchEventType::CANCELED: break;
    }
}

bool BrushMarkForm::checkFinishMark() { return _mask.passes(kThreshold); }

// The hint is armed under kGuideKey, the same key a new touch cancels.
void BrushMarkForm::showGuide(Ref*) {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void BrushMarkForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    // Without the mark area there is no goal to point at, so no hint is shown.
    if (!overlay || !_markArea) return;
    GTools* tools = GTools::getInstance();
    overlay->showSlideGuide(tools->toWorldPoint(_mould), tools->toWorldPoint(_markArea));
}
