/*
 * Feeds a queue of ingredients to the player one at a time, with _currentItemType as the only
 * counter. addItem builds the item for that type and wires its callbacks; a hit runs onHit, which
 * plays the sound and later shows the bowl picture, and the finished pour runs onIngredientDone,
 * which raises the counter and calls addItem again. The hint follows _guidePhase: 1 points from
 * the item to its target, 2 asks for a tap on the target. Once the counter has passed kLastType no
 * item is added and the next step is offered.
 */
#include "Kitchen/AddBaseMetrialForm.h"

#include <string>

#include "Data/ResourceManager.h"
#include "GUI/Item/ItemFactory.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LoadingBar.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "addbase";

// Gives null, with a warning in the log, when the root or the name is absent, so callers must test
// the result before they use it.
Widget* seek(Node* root, const std::string& name) {
    Widget* w = root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!w) STAGE_LOG_WARN(kTag, "%s has no \"%s\"", AddBaseMetrialForm::kLayoutFile, name.c_str());
    return w;
}

Vec2 worldPoint(Node* node) { return GTools::getInstance()->toWorldPoint(node); }

// A marker's point in the node's parent space.
Vec2 pointIn(Node* node, Node* marker) {
    // Without a marker the node's own position is the answer, so a layout that lacks a dot leaves
    // the ingredient where the layout put it.
    Node* parent = node->getParent();
    if (!marker) return node->getPosition();
    return parent ? parent->convertToNodeSpace(worldPoint(marker)) : worldPoint(marker);
}

}  // namespace

AddBaseMetrialForm::AddBaseMetrialForm() : Form(WINDOW_ID_ADD_BASE_METRIAL) {}

AddBaseMetrialForm::~AddBaseMetrialForm() { ResourceManager::getInstance()->delayClearMemory(); }

AddBaseMetrialForm* AddBaseMetrialForm::createInst() { return createAuto<AddBaseMetrialForm>(); }

bool AddBaseMetrialForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

int AddBaseMetrialForm::hitSoundOf(int type) {
    switch (type) {
        case EGameItemType_Flour: return 251;
        case EGameItemType_Egg: return 256;
        case EGameItemType_Milk:
        case EGameItemType_OliveOil:
        case EGameItemType_Water: return 250;
        default: return 252;  // yeast, black pepper, sugar, salt
    }
}

// Picture names count from 1 while types count from 11: flour (11) is "Img_Effect1" and salt (19)
// is "Img_Effect9". Types outside that range, or a call before the layout is loaded, give null.
Widget* AddBaseMetrialForm::effectOf(int type) const {
    if (type < kFirstType || type > kLastType || !_root) return nullptr;
    return ui::Helper::seekWidgetByName(_root, "Img_Effect" + std::to_string(type - 10));
}

bool AddBaseMetrialForm::isEffectShown(int type) const {
    // The range test must come first, as it keeps the index inside the array: type 11 reads slot 0
    // and type 19 reads slot 8.
    return type >= kFirstType && type <= kLastType && _effectShown[type - kFirstType];
}

// Only a layout that fails to load makes this return false. Without the bowl area the form still
// opens, but addItem is not scheduled and no ingredient comes.
bool AddBaseMetrialForm::createUI() {
    _root = kitchen::loadStepLayout(kLayoutFile, kTag);
    if (!_root) return false;
    addChild(_root);
    GTools* tools = GTools::getInstance();
    tools->layoutScale(seek(_root, "Img_Bg"));
    _bowl = seek(_root, "Panel_Bowl");
    tools->layoutCenter(_bowl);
    if (Widget* barBg = seek(_root, "Img_BarBg")) barBg->setPositionX(_winSize.width / 2);
    _progressBar = dynamic_cast<ui::LoadingBar*>(seek(_root, "Loading_Bar"));
    if (_progressBar) _progressBar->setPercent(0);
    _collision = seek(_root, "Panel_Collision");
    _dot0 = seek(_root, "Img_Dot0");
    _dot1 = seek(_root, "Img_Dot1");
    if (!_collision) {
        STAGE_LOG_ERROR(kTag, "%s has no bowl area; the step cannot be played", kLayoutFile);
        return true;
    }
    delayExecute(this, kFirstItemDelay, [this] { addItem(); });
    return true;
}

void AddBaseMetrialForm::addItem() {
    const int type = _currentItemType;
    if (type > kLastType || !_collision) return;
    _effectShown[type - kFirstType] = false;

    // A fresh drop target with one use, where the bowl area is.
    Widget* target = _collision->clone();
    target->setTag(1);
    target->setPosition(_collision->getPosition());
    if (Node* parent = _collision->getParent()) parent->addChild(target);
    _currentTarget = target;

    auto* image = dynamic_cast<ui::ImageView*>(seek(_root, "Img_Item" + std::to_string(type - 10)));
    ItemWidget* item = nullptr;
    if (image) {
        // The image is put at its resting place first so that this point can be stored in its user
        // string. It is moved to the start point further down, and restoreWidgetPosition later
        // slides it to the stored one.
        image->setPosition(pointIn(image, _dot1));
        image->setUserString(mav::MavUtils::pointToString(image->getPosition()));
        item = ItemFactory::getInstance()->create(image, type, type);
    }
    // A failed ingredient goes straight to onIngredientDone, which calls addItem for the following
    // type. Several bad ones in a row therefore nest, at most nine deep, because each round raises
    // the counter.
    if (!item || !item->isUsable()) {
        STAGE_LOG_ERROR(kTag, "ingredient %d cannot be used; it counts as poured", type);
        if (image) image->setVisible(false);
        onIngredientDone(nullptr);
        return;
    }
    item->setTargetWidget(target);
    item->touchCallback = [this](ItemWidget*) {
        cancelGuide();
        SoundManage::getInstance()->playSound(kTouchSound);
    };
    // The type is captured by value because _currentItemType may already name the next ingredient
    // when the hit's delayed work runs.
    item->hitCallback = [this, type](ItemWidget*) { onHit(type); };
    item->hitEndCallback = [](ItemWidget* w) {
        // Tag 0 uses up this target. The next ingredient is not affected, since addItem gives it a
        // clone of its own.
        if (Widget* t = w->getTargetWidget()) t->setTag(0);
    };
    item->finishTriggerCallback = [this](ItemWidget* w) { onIngredientDone(w); };
    item->releaseCallback = [this](ItemWidget*) { showGuide(); };
    _currentItem = item;

    image->setPosition(pointIn(image, _dot0));
    image->runAction(Sequence::create(DelayTime::create(kSlideDelay), CallFunc::create([this, image] {
                                          image->setVisible(true);
                                          restoreWidgetPosition(image, kSlideTime);
                                          showGuide();
                                      })));
}

void AddBaseMetrialForm::onHit(int type) {
    cancelGuide();
    // The item is now at the bowl, so a hint armed from here on shows a tap instead of a drag.
    // onIngredientDone sets the phase back to 1.
    _guidePhase = 2;
    SoundManage::getInstance()->playSound(hitSoundOf(type));
    // The picture of the ingredient that was hit, even if the next one has
    // come by the time it fades in.
    runAction(Sequence::create(DelayTime::create(kEffectDelay), CallFunc::create([this, type] {
                                   // A second hit on the same ingredient stops here and does not
                                   // restart the fade. The flag is set before the picture is
                                   // looked up, so a missing picture is logged once and
                                   // isEffectShown still answers true.
                                   if (_effectShown[type - kFirstType]) return;
                                   _effectShown[type - kFirstType] = true;
                                   Widget* effect = effectOf(type);
                                   if (!effect) {
                                       STAGE_LOG_WARN(kTag, "%s has no bowl picture for ingredient %d", kLayoutFile,
                                                      type);
                                       return;
                                   }
                                   effect->setVisible(true);
                                   effect->setOpacity(0);
                                   effect->runAction(FadeIn::create(kEffectFade));
                               })));
}

// The item is null when it could not be built. The bar is set before the counter is raised, so it
// counts the ingredient just poured: flour gives 1/9, about 11 percent, and salt gives 9/9,
// exactly 100.
void AddBaseMetrialForm::onIngredientDone(ItemWidget* item) {
    _guidePhase = 1;
    if (_progressBar)
        _progressBar->setPercent(static_cast<float>(_currentItemType - 10) / static_cast<float>(kCount) * 100.0f);
    ++_currentItemType;
    SoundManage::getInstance()->playSound(kPouredSound);
    if (item) item->flyOffOnRestore = true;
    if (_currentItemType <= kLastType) {
        addItem();
        showGuide();
        return;
    }
    _currentItem = nullptr;
    cancelGuide();
    kitchen::offerNextStep();
}

// ---------------------------------------------------------------- hint

void AddBaseMetrialForm::showGuide() {
    // Nothing is armed after the salt. This also covers the case where addItem skipped an unusable
    // last ingredient and ended the step before the outer onIngredientDone reaches its own
    // showGuide.
    if (_currentItemType > kLastType) return;
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void AddBaseMetrialForm::cancelGuide() { kitchen::cancelGuide(this, kGuideKey); }

void AddBaseMetrialForm::onScheduleGuide(float) {
    UIGuideForm* guide = UIGuideForm::current();
    // The hint may fire when no item is in play, for example before the first one arrives, so both
    // pointers are tested.
    if (!guide || !_currentItem || !_currentTarget) return;
    if (_guidePhase == 1)
        guide->showSlideGuide(worldPoint(_currentItem->getRender()), worldPoint(_currentTarget));
    else
        guide->showClick(worldPoint(_currentTarget));
}
