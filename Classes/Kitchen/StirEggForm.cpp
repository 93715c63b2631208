/*
 * Runs the step in two parts, first cracking an egg into the bowl and then stirring it. After a
 * delay addEgg() slides the egg in and makes it draggable; its hit shows the egg in the bowl, and
 * its finished trigger brings the tools through createStir(). The first stir swaps the bowl egg
 * for the mix, and the timeline's last frame ends the step. _guidePhase follows the two parts, so
 * the idle hint shows the action that is due. Where the egg or the clip cannot be used, the code
 * moves on to the next part instead of waiting.
 */
#include "Kitchen/StirEggForm.h"

#include "Data/ResourceManager.h"
#include "GUI/Item/ItemFactory.h"
#include "GUI/Item/ItemWidget.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;

namespace {
constexpr const char* kTag = "stiregg";
}

StirEggForm::StirEggForm()
    : LayoutForm(kWindowId, kLayoutFile, kTag),
      _tools({"Panel_Collision2", "Img_Dot3", /*restAtRelease=*/false}, kSoundKey) {
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kUnlockItem);
}

StirEggForm::~StirEggForm() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    ResourceManager::getInstance()->delayClearMemory();
}

StirEggForm* StirEggForm::createInst() { return createAuto<StirEggForm>(); }

bool StirEggForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

bool StirEggForm::createUI() {
    if (!attachLayout("the step is not shown")) return false;
    GTools::getInstance()->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    Node* bowl = ui::Helper::seekNodeByName(_root, "Panel_Bowl");
    if (bowl) bowl->setPosition(_winSize.width * 0.5f, _winSize.height * 0.5f);
    _bowlEgg = ui::Helper::seekNodeByName(_root, "Img_BowlEgg0");
    _effect = bowl ? ui::Helper::seekNodeByName(bowl, "File_Effect") : nullptr;
    if (_effect) {
        // The mix stays hidden until a tool first stirs in the bowl, so it does not cover the egg
        // before then.
        _effect->setVisible(false);
        _timeline = ui::LayoutReader::createTimeline(kTimelineFile);
        if (_timeline) {
            _effect->runAction(_timeline);
            _timeline->play(kClip, false);
            _timeline->pause();
            _timeline->setLastFrameCallFunc([this] { finishStir(); });
        }
    }
    if (!_timeline || !_timeline->isAnimationInfoExists(kClip))
        STAGE_LOG_ERROR(kTag, "no stirring timeline \"%s\" in %s on \"File_Effect\"; the first stir ends the step",
                        kClip, kTimelineFile);
    // Unlike the base step, this one sets no stepProgress: there is no fade to work through before
    // the timeline.
    _tools.setTimeline(_timeline, _effect);
    _tools.onPickUp = [this] { kitchen::cancelGuide(this, kGuideKey); };
    _tools.onPutDown = [this] { showGuide(nullptr); };
    _tools.onInBowl = [this] {
        // Tells the delayed fade in onEggCracked() that the mix is already showing.
        _bStirred = true;
        if (_bowlEgg) _bowlEgg->setVisible(false);
        if (_effect) _effect->setVisible(true);
        // Without the clip no last frame can end the step, so the first stir does.
        if (!_timeline || !_timeline->isAnimationInfoExists(kClip)) finishStir();
    };
    delayExecute(this, kEggDelay, [this] { addEgg(); });
    refresh(nullptr);
    return true;
}

void StirEggForm::addEgg() {
    auto* image = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(_root, "Img_Egg"));
    ui::Widget* target = ui::Helper::seekWidgetByName(_root, "Panel_Collision");
    Node* home = ui::Helper::seekNodeByName(_root, "Img_Dot1");
    Node* from = ui::Helper::seekNodeByName(_root, "Img_Dot0");
    if (!image || !target) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Img_Egg\" or \"Panel_Collision\"; the tools come at once", kLayoutFile);
        createStir();
        return;
    }
    target->setTag(1);
    GTools* tools = GTools::getInstance();
    // The dots may have another parent than the image, so the point goes through world space. A
    // missing dot leaves the image where it is.
    auto placeAt = [&](Node* dot) {
        if (dot && image->getParent())
            image->setPosition(image->getParent()->convertToNodeSpace(tools->toWorldPoint(dot)));
    };
    placeAt(home);
    // The home point is recorded while the image stands at Img_Dot1. Moving it to Img_Dot0 before
    // this line would store the start of the slide as its home.
    image->setUserString(mav::MavUtils::pointToString(image->getPosition()));
    _egg = ItemFactory::getInstance()->create(image, EGameItemType_Egg, kEggItem);
    if (!_egg || !_egg->isEnabled()) {
        // An egg that cannot be used must not hold the step up.
        STAGE_LOG_ERROR(kTag, "the egg (item %d) cannot be used; the tools come at once", kEggItem);
        _guidePhase = kPhaseStir;
        createStir();
        showGuide(nullptr);
        return;
    }
    _egg->setTargetWidget(target);
    _egg->touchCallback = [this](ItemWidget*) {
        SoundManage::getInstance()->playSound(kTouchSound);
        kitchen::cancelGuide(this, kGuideKey);
    };
    _egg->releaseCallback = [this](ItemWidget*) { showGuide(nullptr); };
    _egg->hitCallback = [this](ItemWidget*) { onEggCracked(); };
    _egg->hitEndCallback = [](ItemWidget* egg) {
        if (ui::Widget* t = egg->getTargetWidget()) t->setTag(0);
    };
    // The tools wait for the egg's trigger to finish and then for kToolsDelay more, so they do not
    // appear while the egg is still in use.
    _egg->finishTriggerCallback = [this](ItemWidget* egg) {
        egg->flyOffOnRestore = true;
        delayExecute(this, kToolsDelay, [this] { createStir(); });
    };
    // From here the image only makes its entrance: it starts at Img_Dot0 and slides home in
    // kEggSlide seconds.
    placeAt(from);
    image->setVisible(true);
    restoreWidgetPosition(image, kEggSlide);
    // The hint is armed when the slide is over, so its idle time does not run while the egg is
    // still arriving.
    delayExecute(this, kEggSlide, [this] { showGuide(nullptr); });
}

void StirEggForm::onEggCracked() {
    // Set before any later hint is armed, so the next one points at the whisk and no longer at the
    // egg.
    _guidePhase = kPhaseStir;
    SoundManage::getInstance()->playSound(kCrackSound);
    if (!_bowlEgg) return;
    // The sequence runs on even when the fade is skipped, so the hint is armed either way. It is
    // armed 1 s after the fade begins and idles for 2 s, which makes 3 s before the player sees
    // it.
    _bowlEgg->runAction(Sequence::create(DelayTime::create(kEggFadeDelay), CallFunc::create([this] {
                                             // Once stirred, the cracked egg stays under the mix.
                                             if (_bStirred) return;
                                             // Opacity goes to 0 before the node is shown, or the
                                             // egg would flash at full strength ahead of the fade.
                                             _bowlEgg->setOpacity(0);
                                             _bowlEgg->setVisible(true);
                                             _bowlEgg->runAction(FadeIn::create(kEggFade));
                                         }),
                                         DelayTime::create(1.0f), CallFunc::create([this] { showGuide(nullptr); })));
}

void StirEggForm::createStir() {
    // A repeated call leaves the built tools and their state alone.
    if (_tools.isBuilt()) return;
    _tools.build(this, _root);
    // The panels are shown here and not in createUI(), because the tools come only after the egg.
    for (int tag : {StirTools::kWhisk, StirTools::kMixer})
        if (stage::ui::Widget* panel = _tools.panel(tag)) panel->setVisible(true);
    // The refresh in createUI() ran before the tools were built, so the locks are applied again
    // now.
    refresh(nullptr);
}

void StirEggForm::refresh(Ref*) { _tools.refreshLocks(_root); }

void StirEggForm::finishStir() {
    // Both the last frame and, without a clip, every stir in the bowl can lead here; only the
    // first call counts.
    if (_bDone) return;
    _bDone = true;
    _tools.finish();
    kitchen::offerNextStep();
}

void StirEggForm::showGuide(Ref*) {
    if (_bDone) return;
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void StirEggForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    GTools* tools = GTools::getInstance();
    if (_guidePhase == kPhaseEgg) {
        // The hint slides from the egg to its target. With no usable egg nothing is drawn in this
        // phase.
        if (_egg && _egg->getRender() && _egg->getTargetWidget())
            overlay->showSlideGuide(tools->toWorldPoint(_egg->getRender()),
                                    tools->toWorldPoint(_egg->getTargetWidget()));
        return;
    }
    Node* whisk = ui::Helper::seekNodeByName(_root, "Panel_Stir1");
    Node* bowl = ui::Helper::seekNodeByName(_root, "Panel_Bowl");
    // After the egg, the hint shows a rolling motion from the whisk to the bowl, and nothing if
    // either is absent from the layout.
    if (whisk && bowl) overlay->showRoll(tools->toWorldPoint(whisk), tools->toWorldPoint(bowl));
}
