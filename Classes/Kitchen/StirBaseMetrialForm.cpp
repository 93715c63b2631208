/*
 * Runs the stirring step in two phases over one shared StirTools. createUI() prepares the picture
 * and a paused timeline, then connects the tools' callbacks before building them. While the dough
 * is still fading in, fadeStep() uses up each stirring step; after that the timeline takes over,
 * and its last frame calls finishStir(). If the clip is missing, fadeStep() ends the step itself.
 * Picking a tool up cancels the idle hint and putting it down arms it again.
 */
#include "Kitchen/StirBaseMetrialForm.h"

#include <algorithm>

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;

namespace {
constexpr const char* kTag = "stirbase";
}

StirBaseMetrialForm::StirBaseMetrialForm()
    : LayoutForm(kWindowId, kLayoutFile, kTag),
      _tools({"Panel_Collision", "Img_Dot2", /*restAtRelease=*/true}, kSoundKey) {
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kUnlockItem);
}

StirBaseMetrialForm::~StirBaseMetrialForm() {
    // The observer's lambda holds this form, so it has to be removed before the form is gone.
    NotificationCenter::getInstance()->removeAllObservers(this);
    ResourceManager::getInstance()->delayClearMemory();
}

StirBaseMetrialForm* StirBaseMetrialForm::createInst() { return createAuto<StirBaseMetrialForm>(); }

bool StirBaseMetrialForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

bool StirBaseMetrialForm::createUI() {
    if (!attachLayout("the step is not shown")) return false;
    GTools::getInstance()->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    if (Node* bowl = ui::Helper::seekNodeByName(_root, "Panel_Bowl"))
        bowl->setPosition(_winSize.width * 0.5f - kBowlLeft, _winSize.height * 0.5f);
    _effectPanel = ui::Helper::seekNodeByName(_root, "Panel_Effect");
    Node* bowlPicture = ui::Helper::seekNodeByName(_root, "Img_Bowl");
    _effect = bowlPicture ? ui::Helper::seekNodeByName(bowlPicture, "File_Effect") : nullptr;
    if (_effectPanel) _effectPanel->setVisible(true);
    if (_effect) {
        _effect->setVisible(true);
        _timeline = ui::LayoutReader::createTimeline(kTimelineFile);
        if (_timeline) {
            _effect->runAction(_timeline);
            // Playing and pausing at once selects the clip but holds it still until stirring
            // resumes it.
            _timeline->play(kClip, false);
            _timeline->pause();
            _timeline->setLastFrameCallFunc([this] { finishStir(); });
        }
        _effect->setOpacity(0);
    }
    if (!_timeline || !_timeline->isAnimationInfoExists(kClip))
        STAGE_LOG_ERROR(kTag,
                        "no stirring timeline \"%s\" in %s on \"File_Effect\"; the step ends once the dough is mixed",
                        kClip, kTimelineFile);
    _tools.setTimeline(_timeline, _effect);
    // True means the step went into the fade, false that the fade is over and the timeline may
    // run.
    _tools.stepProgress = [this] { return fadeStep(); };
    _tools.onPickUp = [this] { kitchen::cancelGuide(this, kGuideKey); };
    _tools.onPutDown = [this] { showGuide(nullptr); };
    createStir();
    refresh(nullptr);
    showGuide(nullptr);
    return true;
}

void StirBaseMetrialForm::createStir() { _tools.build(this, _root); }

void StirBaseMetrialForm::refresh(Ref*) { _tools.refreshLocks(_root); }

bool StirBaseMetrialForm::fadeStep() {
    if (!_effect || _effect->getOpacity() >= 255) {
        // Without a timeline the mixed dough is the end.
        if (!_timeline || !_timeline->isAnimationInfoExists(kClip)) finishStir();
        return false;
    }
    // The sum is clamped as an int before it is narrowed: 253 + 5 gives 258 and is held at 255,
    // where a bare cast would wrap to 2. The ingredients are held at 0 in the same way, as 3 - 5
    // would wrap to 254.
    _effect->setOpacity(static_cast<uint8_t>(std::min(_effect->getOpacity() + kFadeStep, 255)));
    if (_effectPanel)
        _effectPanel->setOpacity(static_cast<uint8_t>(std::max(_effectPanel->getOpacity() - kFadeStep, 0)));
    return true;
}

void StirBaseMetrialForm::finishStir() {
    // Without a clip, further stirring steps can come here again, and Next must be offered only
    // once.
    if (_bDone) return;
    _bDone = true;
    _tools.finish();
    kitchen::offerNextStep();
}

void StirBaseMetrialForm::showGuide(Ref*) {
    // Once the step has ended, putting a tool down must not bring the hint back.
    if (_bDone) return;
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void StirBaseMetrialForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    Node* whisk = ui::Helper::seekNodeByName(_root, "Panel_Stir1");
    Node* bowl = ui::Helper::seekNodeByName(_root, "Panel_Bowl");
    if (!overlay || !whisk || !bowl) return;
    GTools* tools = GTools::getInstance();
    overlay->showRoll(tools->toWorldPoint(whisk), tools->toWorldPoint(bowl));
}
