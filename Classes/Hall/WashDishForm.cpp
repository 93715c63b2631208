/*
 * Runs the dish-washing chore as a small state machine driven by clicks and drags. createUI finds
 * the layout's widgets and wires their listeners, then showRag slides the rag in and opens it to
 * touch. From there onClickWaterHandle, checkCollision and checkDishCollision pass control to one
 * another by switching touch on and off and by setting _phase, which the idle hint reads to choose
 * its gesture. The tap's state lives in the switch's bright flag alone, and _dishNumber selects
 * the dish, spot and cabinet picture in play.
 */
#include "Hall/WashDishForm.h"

#include <string>

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/GoodJobForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "washdish";

UIGuideForm* guide() { return UIGuideForm::current(); }

// Markers, tools and targets can hang under different parents, so their places are exchanged in
// world coordinates.
Vec2 worldPoint(Node* node) { return GTools::getInstance()->toWorldPoint(node); }

}  // namespace

WashDishForm::WashDishForm() : LayoutForm(WINDOW_ID_WASH_DISH, kLayoutFile, kTag) {}

WashDishForm::~WashDishForm() { ResourceManager::getInstance()->delayClearMemory(); }

WashDishForm* WashDishForm::createInst() { return createAuto<WashDishForm>(); }

bool WashDishForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

// n counts from 1 and the vector from 0: with three entries, n = 1 reads _dishes[0], while n = 0
// or n = 4 gives null.
Widget* WashDishForm::getDish(int n) const {
    return n >= 1 && n <= static_cast<int>(_dishes.size()) ? _dishes[n - 1] : nullptr;
}

Widget* WashDishForm::getSpot(int n) const {
    Widget* dish = getDish(n);
    return dish ? dynamic_cast<Widget*>(dish->getChildByName("Img_Spot")) : nullptr;
}

// The same n links the pair: "Img_DirtyDish2" is put away on "Img_Dish2".
Widget* WashDishForm::getCabinetDish(int n) const {
    return _root ? ui::Helper::seekWidgetByName(_root, "Img_Dish" + std::to_string(n)) : nullptr;
}

// Bright means the water is off. A missing switch also counts as off.
bool WashDishForm::isWaterOn() const { return _switch && !_switch->isBright(); }

bool WashDishForm::createUI() {
    if (!attachLayout("the chore is not shown")) return false;
    const float W = _winSize.width, H = _winSize.height;

    if (Widget* bg = ui::Helper::seekWidgetByName(_root, "Img_Bg")) {
        // One factor scales both axes, so the picture fills the width and keeps its proportions: a
        // 500 wide picture in a 1000 wide window gets scale 2. The width test avoids a division by
        // zero.
        if (bg->getContentSize().width > 0) bg->setScale(W / bg->getContentSize().width);
        bg->setPosition(Vec2(0, H));
    }
    if (Widget* desk = ui::Helper::seekWidgetByName(_root, "Img_Desk")) {
        if (desk->getContentSize().width > 0) desk->setScale(W / desk->getContentSize().width);
        desk->setPosition(Vec2::ZERO);
    }
    if (Widget* cabinet = ui::Helper::seekWidgetByName(_root, "Img_Cabinit"))
        cabinet->setPosition(Vec2(W - cabinet->getContentSize().width / 2 - kCabinetMargin, H));

    Widget* tap = ui::Helper::seekWidgetByName(_root, "Img_Tap");
    _water = tap ? tap->getChildByName("Particle_Water") : nullptr;
    _rag = ui::Helper::seekWidgetByName(_root, "Img_Rag");
    _switch = ui::Helper::seekWidgetByName(_root, "Btn_Switch");
    _tip = ui::Helper::seekWidgetByName(_root, "Img_Tip");
    _dotWork = ui::Helper::seekNodeByName(_root, "Img_Dot1");
    for (int n = 1; n <= kDishCount; ++n) {
        Widget* dish = ui::Helper::seekWidgetByName(_root, "Img_DirtyDish" + std::to_string(n));
        // Stored before the checks, so that index n - 1 stays in step with the dish number even
        // when the dish is null.
        _dishes.push_back(dish);
        if (!dish || !dish->getChildByName("Img_Spot") || !getCabinetDish(n)) {
            STAGE_LOG_ERROR(kTag, "%s lacks dish %d, its \"Img_Spot\" or its \"Img_Dish%d\"; the chore is not shown",
                            kLayoutFile, n, n);
            return false;
        }
    }
    if (!_rag || !_switch) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Img_Rag\" or \"Btn_Switch\"; the chore is not shown", kLayoutFile);
        return false;
    }

    if (auto* water = dynamic_cast<ParticleSystem*>(_water)) water->stopSystem();
    if (Node* start = ui::Helper::seekNodeByName(_root, "Img_Dot2")) {
        Node* parent = _rag->getParent();
        // The marker's world point is converted into the space of the rag's parent, because
        // setPosition works in that space.
        _rag->setPosition(parent ? parent->convertToNodeSpace(worldPoint(start)) : worldPoint(start));
    }
    _rag->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onTouchItem(sender, type); });
    // The rag stays closed to touch until showRag has brought it to its working place.
    _rag->setTouchEnabled(false);
    if (Node* shadow = _rag->getChildByName("Img_Rag_Sd")) shadow->setLocalZOrder(-1);
    _switch->addClickEventListener([this](Ref* sender) { onClickWaterHandle(sender); });
    _switch->setTouchEnabled(true);
    _switch->setBright(true);
    if (_tip) _tip->setVisible(false);

    for (Widget* dish : _dishes) {
        dish->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onTouchDish(sender, type); });
        // A dish opens to touch only once its spot is gone, in checkCollision.
        dish->setTouchEnabled(false);
        DragDrop::setHome(dish);
    }
    showRag();
    return true;
}

// Called at the start and again after a dish is put away, because checkCollision closed the rag to
// touch. Without the "Img_Dot1" marker the target is the rag's present position, so the move goes
// nowhere but the callback still runs after kRagSlideIn.
void WashDishForm::showRag() {
    Vec2 target = _rag->getPosition();
    if (_dotWork) {
        Node* parent = _rag->getParent();
        target = parent ? parent->convertToNodeSpace(worldPoint(_dotWork)) : worldPoint(_dotWork);
    }
    _rag->runAction(Sequence::create(MoveTo::create(kRagSlideIn, target), CallFunc::create([this] {
                                         // The home is taken after the slide, so that a released
                                         // rag returns to the working place and not to the point
                                         // where it came in.
                                         DragDrop::setHome(_rag);
                                         _rag->setTouchEnabled(true);
                                         showGuide(nullptr);
                                     })));
}

void WashDishForm::setWater(bool on) {
    auto* water = dynamic_cast<ParticleSystem*>(_water);
    if (on) {
        if (water) water->resetSystem();
    } else if (water) {
        water->stopSystem();
    }
}

// The flag is flipped first and then read: a bright switch turns dark, so the water starts and
// phase 1 begins; the next click turns it bright again, stops the water and begins phase 3.
void WashDishForm::onClickWaterHandle(Ref*) {
    if (_bFinished) return;
    _switch->setBright(!_switch->isBright());
    SoundManage* sound = SoundManage::getInstance();
    sound->stopSound();
    sound->playSound(kPickSound);
    if (_switch->isBright()) {
        setWater(false);
        _phase = 3;
    } else {
        sound->playSound(kWaterSound, true, true);
        setWater(true);
        _phase = 1;
    }
    // One click per phase: the switch opens again when the spot is gone or when the dish is in the
    // cabinet. Otherwise the player could turn the tap off with the dish still dirty.
    _switch->setTouchEnabled(false);
    showGuide(nullptr);
}

void WashDishForm::onTouchItem(Ref* sender, Widget::TouchEventType type) {
    auto* rag = dynamic_cast<Widget*>(sender);
    // While the water is off the rag does not react, even though showRag has already enabled its
    // touch for the next dish.
    if (!rag || !isWaterOn()) return;
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            _ragDrag.pickUp(rag);
            cancelGuide();
            break;
        case Widget::TouchEventType::MOVED:
            _ragDrag.follow(rag);
            checkCollision(rag);
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED:
            _ragDrag.glideHome(this, rag);
            // Clearing the flag lets the next stroke sound at once instead of waiting out the gap.
            _bSoundPlaying = false;
            _ragDrag.settle(this, rag, kRagRestoreDelay, [this] { showGuide(nullptr); });
            break;
    }
}

// Runs once per move event of the rag. A spot at opacity 3 needs three overlapping moves: 3 to 2,
// 2 to 1, and the third hides it. At 0 neither branch applies, so the completion steps cannot run
// twice for one spot.
void WashDishForm::checkCollision(Widget* rag) {
    if (!isWaterOn()) return;
    Widget* spot = getSpot(_dishNumber);
    if (!spot) return;
    Node* area = rag->getChildByName("Panel_RagCollision");
    if (!DragDrop::hits(area ? area : rag, spot, DragDrop::Hit::BOXES_OVERLAP)) return;
    const int opacity = spot->getOpacity();
    if (opacity == 1) {
        spot->setVisible(false);
        spot->setOpacity(0);
        // The dish accepts touch from here, but onTouchDish still refuses it until the tap is
        // turned off.
        getDish(_dishNumber)->setTouchEnabled(true);
        rag->setTouchEnabled(false);
        _ragDrag.glideHome(this, rag);
        // The touch ends here, with no release: the shadow comes back now.
        _ragDrag.showShadow(rag, true);
        _switch->setTouchEnabled(true);
        _phase = 2;
        showGuide(nullptr);
    } else if (opacity > 1) {
        spot->setOpacity(static_cast<uint8_t>(opacity - 1));
    }
    // Moves arrive far faster than the sound should repeat, so the flag holds it back until
    // showSoundRepeat clears it after kScrubSoundGap.
    if (!_bSoundPlaying) {
        _bSoundPlaying = true;
        SoundManage::getInstance()->playSound(kScrubSound);
        scheduleOnce([this](float dt) { showSoundRepeat(dt); }, kScrubSoundGap, kScrubKey);
    }
}

void WashDishForm::onTouchDish(Ref* sender, Widget::TouchEventType type) {
    auto* dish = dynamic_cast<Widget*>(sender);
    // Once a dish is put away and _dishNumber has moved on, the remaining events of that same drag
    // fail this test, so the hidden dish is not sent home.
    if (!dish || isWaterOn() || dish != getDish(_dishNumber)) return;
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            _dishDrag.pickUp(dish);
            if (_tip) _tip->setVisible(true);
            cancelGuide();
            break;
        case Widget::TouchEventType::MOVED:
            _dishDrag.follow(dish);
            checkDishCollision();
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED:
            if (_tip) _tip->setVisible(false);
            _dishDrag.glideHome(this, dish);
            showGuide(nullptr);
            break;
    }
}

// Called during the drag, so the dish snaps into the cabinet without waiting for the release.
void WashDishForm::checkDishCollision() {
    if (isWaterOn() || _bFinished) return;
    Widget* dish = getDish(_dishNumber);
    Widget* cabinet = getCabinetDish(_dishNumber);
    if (!dish || !cabinet || !DragDrop::hits(dish, cabinet, DragDrop::Hit::PIECE_HOLDS_TARGET_POINT)) return;
    dish->setVisible(false);
    dish->setTouchEnabled(false);
    if (_tip) _tip->setVisible(false);
    cabinet->setVisible(true);
    cancelGuide();
    SoundManage::getInstance()->playSound(kPutAwaySound);
    // For dishes 1 and 2 the cycle starts over at phase 0 with the switch open. After dish 3 the
    // number stays at 3 and _bFinished blocks further clicks, put-away checks and hints.
    if (_dishNumber < kDishCount) {
        ++_dishNumber;
        _phase = 0;
        _bSoundPlaying = false;
        _switch->setTouchEnabled(true);
        showRag();
        return;
    }
    _bFinished = true;
    delayExecute(this, kPopupDelay,
                 [] { GoodJobForm::open(WINDOW_ID_CLEAN_WASH, GoodJobForm::dayOverContinuation()); });
}

void WashDishForm::showSoundRepeat(float) { _bSoundPlaying = false; }

// ---------------------------------------------------------------- hint

void WashDishForm::showGuide(Ref*) {
    UIGuideForm::rearmIdleHint(this, kGuideDelay, kGuideKey, [this](float dt) { onScheduleGuide(dt); });
}

void WashDishForm::cancelGuide() { UIGuideForm::cancelIdleHint(this, kGuideKey); }

// Phases 0 and 2 both wait for the switch, so they share the click hint, moved left by a quarter
// of the switch's width: 20 for a width of 80. The other phases show the drag that is due.
void WashDishForm::onScheduleGuide(float) {
    UIGuideForm* overlay = guide();
    if (!overlay || _bFinished) return;
    switch (_phase) {
        case 0:
        case 2: overlay->showClick(worldPoint(_switch) - Vec2(_switch->getContentSize().width / 4, 0)); break;
        case 1:
            if (Widget* dish = getDish(_dishNumber)) overlay->showSlideGuide(worldPoint(_rag), worldPoint(dish));
            break;
        case 3:
            if (Widget* dish = getDish(_dishNumber))
                if (Widget* cabinet = getCabinetDish(_dishNumber))
                    overlay->showSlideGuide(worldPoint(dish), worldPoint(cabinet));
            break;
        default: break;
    }
}
