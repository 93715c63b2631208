/*
 * Runs the egg-wash step: it looks up the layout's nodes, hands them to a MaskBrush and acts on
 * what the brush reports. createUI must find the brush and the bowl panel before it binds _brush
 * and builds the mask, because both are used without a further check. After that, touches go
 * straight to _brush, which calls back on touch begin, pass or fail. The begin callback cancels
 * the idle hint, a fail arms it again, and a pass sets _bPassed, which keeps the hint away for
 * good.
 */
#include "Kitchen/BrushEggForm.h"

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "brushegg";
}

// Static, so the constructor can call it while _brush is still being built.
MaskBrush::Rule BrushEggForm::rule() {
    MaskBrush::Rule r;
    r.gain = 2;
    r.loss = 2;
    r.sourceSound = 400;
    r.targetSound = 401;
    r.gateSeconds = 0.5f;
    r.stopSoundsAtRelease = true;
    r.threshold = 0.1;
    return r;
}

BrushEggForm::BrushEggForm() : LayoutForm(kWindowId, kLayoutFile, kTag), _brush(rule(), kSoundKey) {}

BrushEggForm::~BrushEggForm() { ResourceManager::getInstance()->delayClearMemory(); }

BrushEggForm* BrushEggForm::createInst() { return createAuto<BrushEggForm>(); }

bool BrushEggForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

bool BrushEggForm::createUI() {
    if (!attachLayout("the step is not shown")) return false;
    GTools* tools = GTools::getInstance();
    tools->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    if (Node* shadow = ui::Helper::seekNodeByName(_root, "Img_Egg_Sd")) shadow->setLocalZOrder(-1);
    // Hidden at the start, and nothing in this form shows it again.
    if (Node* egg = ui::Helper::seekNodeByName(_root, "Img_Egg")) egg->setVisible(false);

    _brushWidget = ui::Helper::seekWidgetByName(_root, "Img_Brush");
    _bowl = ui::Helper::seekNodeByName(_root, "Img_Bowl");
    _bowlEgg = ui::Helper::seekNodeByName(_root, "Img_BowlEgg");
    _pizza = ui::Helper::seekNodeByName(_root, "Img_Pizza");
    Node* panel = ui::Helper::seekNodeByName(_root, "Panel_Bowl");
    // Only these two stop the step; the nodes found below may be null and are checked where this
    // form uses them.
    if (!_brushWidget || !panel) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Img_Brush\" or \"Panel_Bowl\"; the step is not shown", kLayoutFile);
        return false;
    }
    _head = ui::Helper::seekNodeByName(_brushWidget, "Panel_Brush");
    _brushEgg = ui::Helper::seekNodeByName(_brushWidget, "Img_BrushEgg");
    if (!_head || !_brushEgg || !_bowlEgg || !_pizza)
        STAGE_LOG_WARN(kTag, "%s lacks the brush head, its tip, the egg bowl or the dough; that part does nothing",
                       kLayoutFile);

    _brushWidget->setTouchEnabled(true);
    // Written before any drag, while the layout position is still the current one.
    _brushWidget->setUserString(mav::MavUtils::pointToString(_brushWidget->getPosition()));
    _brushWidget->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { _brush.onTouch(type); });
    _brush.bind(this, _brushWidget, _head, _brushEgg, _bowlEgg, _pizza);
    _brush.onBegan = [this] { kitchen::cancelGuide(this, kGuideKey); };
    _brush.onPass = [this] { onPass(); };
    _brush.onFail = [this] { showGuide(nullptr); };

    if (_bowl) {
        // The bowl slides in from where the layout puts it to its home at the right edge.
        Node* parent = _bowl->getParent();
        // A window 960 wide and a bowl 200 wide give x = 960 - 0.7 * 200 = 820.
        const Vec2 world(_winSize.width - kBowlInside * _bowl->getContentSize().width, _bowl->getPositionY());
        const Vec2 home = parent ? parent->convertToNodeSpace(world) : world;
        // The goal goes into the user string first, since restoreWidgetPosition is given only the
        // node and the time.
        _bowl->setUserString(mav::MavUtils::pointToString(home));
        restoreWidgetPosition(_bowl, kBowlSlideIn);
    }

    Node* sprite = ui::Helper::seekNodeByName(panel, "Sprite_Pizza");
    if (!sprite) STAGE_LOG_ERROR(kTag, "%s has no \"Sprite_Pizza\"; the wash passes at the first release", kLayoutFile);
    _brush.mask().buildOnPanel(sprite, panel, kMaskZOrder);
    // The head's height is cut to a whole number: 61.8 gives a radius of 61.
    _brush.mask().setRadius(_head ? static_cast<float>(static_cast<int>(_head->getContentSize().height)) : 30.0f);

    delayExecute(this, kFirstGuide, [this] { showGuide(nullptr); });
    return true;
}

void BrushEggForm::onPass() {
    _bPassed = true;
    if (_brushEgg) {
        _brushEgg->setOpacity(255);
        _brushEgg->setVisible(true);
    }
    _brushWidget->setTouchEnabled(false);
    kitchen::offerNextStep();
}

void BrushEggForm::showGuide(Ref*) {
    // The first hint is armed by a timer from createUI, which may run out after a quick pass.
    if (_bPassed) return;
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

// The target is chosen when the hint fires, not when it is armed. With no overlay at that moment
// the hint is dropped, and the next failed release arms a new one.
void BrushEggForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    GTools* tools = GTools::getInstance();
    Node* to = _brush.paint() != 0 ? _pizza : _bowlEgg;
    if (to) overlay->showRoll(tools->toWorldPoint(_brushWidget), tools->toWorldPoint(to));
}
