/*
 * Runs a two-part dragging chore on a counter and a belt, driven by a phase that moves from
 * TO_BELT through BELT_RUNNING and TO_COUNTER to DONE. Integer codes on the widgets pair each
 * dragged pizza with its single target, and a target's code drops to 0 once it is filled. Touch
 * events pass through one drag routine into one drop test, which reports when a half has no open
 * target left. The end of the first half recodes the counter, loads the second list and moves the
 * belt; the end of the second opens the popup. An idle hint is rearmed after drops and cancelled
 * while a pizza is held.
 */
#include "Hall/CleanUpDeskForm.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

#include "Data/ResourceManager.h"
#include "Entity/Images.h"
#include "Entity/ItemList.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/GoodJobForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/ListView.h"

using namespace stage;
using stage::ui::ImageView;
using stage::ui::ListView;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "tidy";

UIGuideForm* guide() { return UIGuideForm::current(); }

Vec2 worldPoint(Node* node) { return GTools::getInstance()->toWorldPoint(node); }

}  // namespace

CleanUpDeskForm::CleanUpDeskForm() : LayoutForm(WINDOW_ID_CLEAN_UP_DESK, kLayoutFile, kTag) {}

CleanUpDeskForm::~CleanUpDeskForm() { ResourceManager::getInstance()->delayClearMemory(); }

CleanUpDeskForm* CleanUpDeskForm::createInst() { return createAuto<CleanUpDeskForm>(); }

bool CleanUpDeskForm::init() {
    if (!Form::init()) return false;
    // A missing layout, counter, belt or list makes init() fail, unlike a missing pizza image,
    // which only shortens the counter.
    return createUI();
}

bool CleanUpDeskForm::createUI() {
    if (!attachLayout("the chore is not shown")) return false;
    GTools* tools = GTools::getInstance();
    const float W = _winSize.width;

    tools->layoutScale(ui::Helper::seekWidgetByName(_root, "Img_Bg"));
    if (Widget* bar = ui::Helper::seekWidgetByName(_root, "Img_Bar")) bar->setPositionX(W / 2);
    _panelShowPizza = ui::Helper::seekWidgetByName(_root, "Panel_ShowPizza");
    _listOut = dynamic_cast<ListView*>(ui::Helper::seekWidgetByName(_root, "ListView_Transfer1"));
    _listIn = dynamic_cast<ListView*>(ui::Helper::seekWidgetByName(_root, "ListView_Transfer2"));
    _belt = ui::Helper::seekWidgetByName(_root, "Img_Transfer1");
    // The rest of the class uses the belt and the counter panel without null tests, relying on
    // this check.
    if (!_panelShowPizza || !_listOut || !_listIn || !_belt) {
        STAGE_LOG_ERROR(kTag, "%s lacks the counter, the belt or its lists; the chore is not shown", kLayoutFile);
        return false;
    }
    _panelShowPizza->setPositionX((W - _panelShowPizza->getContentSize().width) / 2);
    // The counter lies above the belt in the first half, so pizzas dragged from it pass over the
    // belt. transferMove() swaps the two orders for the way back.
    _panelShowPizza->setLocalZOrder(2);
    _listOut->setPositionX(0);
    // The incoming list waits a little further right than the belt travels: with W at 1000 it sits
    // at 1100, while the belt moves to -1000.
    _listIn->setPositionX(1.1f * W);
    // The belt's lists only line the pizzas up: no scrolling, and a pizza
    // dragged out of its list stays visible.
    for (ListView* list : {_listOut, _listIn}) {
        list->setTouchEnabled(false);
        list->setClippingEnabled(false);
    }
    _belt->setLocalZOrder(1);

    for (int n = 1; n <= kPizzaCount; ++n) {
        const std::string name = "Img_ShowPizza" + std::to_string(n);
        auto* pizza = dynamic_cast<ImageView*>(ui::Helper::seekWidgetByName(_panelShowPizza, name));
        if (!pizza) {
            STAGE_LOG_WARN(kTag, "%s has no image \"%s\"; the counter has one pizza less", kLayoutFile, name.c_str());
            continue;
        }
        if (Node* shadow = pizza->getChildByName("Img_ShowPizza_Sd")) shadow->setLocalZOrder(-1);
        _showPizzas.push_back(pizza);
    }
    addPizza();
    showGuide(nullptr);
    return true;
}

void CleanUpDeskForm::setPizzaPicture(ImageView* pizza, int imagesId) {
    Images* picture = ItemList::getInstance()->getImagesByID(imagesId);
    if (!picture || picture->Path.empty()) {
        STAGE_LOG_WARN(kTag, "no picture for Images %d; the pizza keeps its picture", imagesId);
        return;
    }
    pizza->loadTexture(picture->Path);
}

ImageView* CleanUpDeskForm::copyPizza(ImageView* pizza, int code, int opacity) {
    auto* copy = dynamic_cast<ImageView*>(pizza->clone());
    if (!copy) return nullptr;
    // Sized to its picture (a missing picture keeps the laid-out size, so
    // the copy can still be seen and dropped).
    if (copy->getVirtualRendererSize().width > 0) copy->ignoreContentAdaptWithSize(true);
    copy->setUserInt(code);
    copy->setOpacity(static_cast<uint8_t>(opacity));
    copy->setScale(1.0f);
    // Copies start untouchable. Belt slots stay so, while incoming pizzas are enabled once the
    // belt has stopped.
    copy->setTouchEnabled(false);
    if (Node* shadow = copy->getChildByName("Img_ShowPizza_Sd")) shadow->setLocalZOrder(-1);
    return copy;
}

void CleanUpDeskForm::addPizza() {
    const int n = static_cast<int>(_showPizzas.size());
    std::vector<int> indices(n);
    std::iota(indices.begin(), indices.end(), 0);
    // At least one pizza stays good when images are missing: 12 pizzas give 6 bad ones, 4 give 3,
    // and 1 or none gives 0.
    const int bad = std::min(kBadCount, std::max(0, n - 1));
    std::set<int> drawn;
    // The draw yields positions in the list, so each is mapped back to the counter index stored
    // there.
    for (int index : GTools::getInstance()->randomIndexFromList(indices, bad)) drawn.insert(indices[index]);

    int kBad = 0, kGood = 0;
    // Codes follow counter order, not draw order, and addNewPizza() relies on that. If the first
    // and fourth of four pizzas are bad, the codes are 561, 551, 552, 562. Six good pizzas reach
    // only 556, so the two ranges do not meet.
    for (int i = 0; i < n; ++i) {
        ImageView* pizza = _showPizzas[i];
        Node* particle = pizza->getChildByName("Particle_1");
        if (drawn.count(i)) {
            const int code = kBadCodeBase + ++kBad;
            pizza->setUserInt(code);
            setPizzaPicture(pizza, code);
            if (particle) particle->setVisible(true);
            // The slot is copied after the bad picture is loaded, so it shows the same pizza at a
            // lower opacity. It stays hidden until its own pizza is dragged.
            if (ImageView* slot = copyPizza(pizza, code, kSlotOpacity)) {
                slot->setName("Img_BeltSlot" + std::to_string(kBad));
                slot->setVisible(false);
                _drag.showShadow(slot, false);
                _listOut->pushBackCustomItem(slot);
            }
        } else {
            const int code = kGoodCodeBase + ++kGood;
            pizza->setUserInt(code);
            setPizzaPicture(pizza, code);
            if (particle) particle->setVisible(false);
        }
    }
    for (ImageView* pizza : _showPizzas) {
        pizza->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { onTouchPizzaShow(sender, type); });
        pizza->setTouchEnabled(true);
        DragDrop::setHome(pizza);
        pizza->setLocalZOrder(0);
    }
}

std::vector<Widget*> CleanUpDeskForm::outgoingSlots() const {
    return _listOut ? _listOut->getItems() : std::vector<Widget*>{};
}

std::vector<Widget*> CleanUpDeskForm::incomingPizzas() const {
    return _listIn ? _listIn->getItems() : std::vector<Widget*>{};
}

std::vector<Widget*> CleanUpDeskForm::counterTargets() const {
    return std::vector<Widget*>(_showPizzas.begin(), _showPizzas.end());
}

// ---------------------------------------------------------------- dragging

void CleanUpDeskForm::onTouchPizzaShow(Ref* sender, Widget::TouchEventType type) {
    // Once a half has ended, late events are dropped here. That includes the release of the last
    // pizza, which is why endFirstHalf() sends the pizzas home itself.
    if (_phase != Phase::TO_BELT) return;
    if (auto* pizza = dynamic_cast<Widget*>(sender)) dragPizza(pizza, type, true);
}

void CleanUpDeskForm::onTouchPizzaTransfer(Ref* sender, Widget::TouchEventType type) {
    if (_phase != Phase::TO_COUNTER) return;
    if (auto* pizza = dynamic_cast<Widget*>(sender)) dragPizza(pizza, type, false);
}

void CleanUpDeskForm::dragPizza(Widget* pizza, Widget::TouchEventType type, bool firstHalf) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            _drag.pickUp(pizza);
            pizza->setLocalZOrder(1);
            cancelGuide();
            break;
        case Widget::TouchEventType::MOVED:
            // The pizza is moved first, so the drop test sees its new position.
            _drag.follow(pizza);
            if (firstHalf)
                checkBadPizzaCollision(pizza, true);
            else
                checkWellPizzaCollision(pizza, true);
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED: {
            _drag.glideHome(this, pizza);
            if (firstHalf)
                checkBadPizzaCollision(pizza, false);
            else
                checkWellPizzaCollision(pizza, false);
            // The reference keeps the pizza alive until the delayed callback, even if its list is
            // emptied meanwhile. The 0.3 s delay outlasts the 0.2 s glide, so the pizza stays on
            // top until it is home.
            RefPtr<Widget> held(pizza);
            _drag.settle(this, pizza, kRestoreDelay, [this, held] {
                held->setLocalZOrder(0);
                showGuide(nullptr);
            });
            break;
        }
    }
}

void CleanUpDeskForm::checkBadPizzaCollision(Widget* pizza, bool show) {
    if (dropTest(pizza, show, outgoingSlots(), true)) endFirstHalf();
}

void CleanUpDeskForm::checkWellPizzaCollision(Widget* pizza, bool show) {
    if (dropTest(pizza, show, counterTargets(), false)) endSecondHalf();
}

bool CleanUpDeskForm::dropTest(Widget* pizza, bool show, const std::vector<Widget*>& targets, bool firstHalf) {
    const int code = pizza->getUserInt();
    bool hit = false;
    for (Widget* target : targets) {
        // Only the target with the pizza's own code reacts: pizza 563 shows and can fill slot 563,
        // and passes over 562 without effect.
        if (code <= 0 || target->getUserInt() != code) continue;
        target->setVisible(show);
        // A drop counts during the drag only.
        if (!show || hit || !DragDrop::hits(pizza, target, DragDrop::Hit::PIECE_HOLDS_TARGET_POINT)) continue;
        hit = true;
        target->setOpacity(255);
        // Clearing the target's code marks it filled. Later events no longer match it, so the
        // release does not hide it again. The dragged pizza keeps its own code, which
        // addNewPizza() needs to find the emptied spots.
        target->setUserInt(0);
        const Size size = target->getContentSize();
        addParticleOnNode(kLandEffect, target,
                          Vec2(size.width * 0.5f * target->getScaleX(), size.height * 0.5f * target->getScaleY()), 100);
        pizza->setTouchEnabled(false);
        pizza->setVisible(false);
        if (firstHalf)
            if (Node* particle = pizza->getChildByName("Particle_1")) particle->setVisible(false);
        SoundManage::getInstance()->playSound(kLandSound);
    }
    const bool over = std::all_of(targets.begin(), targets.end(), [](Widget* t) { return t->getUserInt() <= 0; });
    // Each half ends once, whatever events follow.
    const Phase half = firstHalf ? Phase::TO_BELT : Phase::TO_COUNTER;
    // The caller changes the phase as soon as this is true, so a later call for the same half
    // gives false.
    const bool ends = over && _phase == half;
    // The hint is not rearmed when the belt is about to run; the belt's own sequence does that
    // after it stops.
    if (hit && !(firstHalf && ends)) showGuide(nullptr);
    return ends;
}

void CleanUpDeskForm::endFirstHalf() {
    // The phase changes first, so touches arriving from here on are ignored while the belt runs.
    _phase = Phase::BELT_RUNNING;
    cancelGuide();
    for (ImageView* pizza : _showPizzas) {
        _drag.glideHome(this, pizza);
        pizza->setTouchEnabled(false);
    }
    transferMove();
}

void CleanUpDeskForm::addNewPizza() {
    int i = 1;
    for (ImageView* pizza : _showPizzas) {
        // The index advances only on a match, so the i-th bad pizza in counter order is found by
        // 560 + i. Codes 561, 551, 552, 562 become 551, 0, 0, 552.
        if (pizza->getUserInt() == kBadCodeBase + i) {
            const int code = kGoodCodeBase + i;
            // The good picture is loaded before copying, so the incoming pizza and its spot look
            // alike. The spot then turns faint and hidden, and the copy sets its own full opacity
            // and visibility.
            setPizzaPicture(pizza, code);
            pizza->setUserInt(code);
            pizza->setOpacity(kSpotOpacity);
            pizza->setVisible(false);
            // The copy carries its own spot's code.
            if (ImageView* incoming = copyPizza(pizza, code, 255)) {
                incoming->setName("Img_NewPizza" + std::to_string(i));
                incoming->setVisible(true);
                _drag.showShadow(incoming, true);
                incoming->addTouchEventListener(
                    [this](Ref* sender, Widget::TouchEventType type) { onTouchPizzaTransfer(sender, type); });
                incoming->setTouchEnabled(false);
                incoming->setLocalZOrder(0);
                _listIn->pushBackCustomItem(incoming);
            }
            ++i;
        } else {
            // A pizza that was good all along must lose its code. Its old 551 would otherwise
            // match an incoming 551, and the counter would not count as full.
            pizza->setUserInt(0);
        }
    }
}

void CleanUpDeskForm::transferMove() {
    // The second list is filled before the belt starts, so the good pizzas arrive with the
    // movement.
    addNewPizza();
    const float W = _winSize.width;
    _belt->runAction(Sequence::create(DelayTime::create(kBeltWait), MoveTo::create(kBeltMove, Vec2(-W, 0)),
                                      CallFunc::create([this] {
                                          // From the start, the wait of 0.5 s and the move of 2 s
                                          // put this callback at 2.5 s, and the hint is rearmed at
                                          // 3 s. Emptying the old list also leaves
                                          // onScheduleGuide() no slots, so it turns to the
                                          // incoming pizzas.
                                          _listOut->removeAllItems();
                                          _panelShowPizza->setLocalZOrder(1);
                                          _belt->setLocalZOrder(2);
                                          for (Widget* incoming : incomingPizzas()) {
                                              // Homes are recorded only now, when the pizzas have
                                              // reached the place they should glide back to.
                                              DragDrop::setHome(incoming);
                                              incoming->setTouchEnabled(true);
                                          }
                                          _phase = Phase::TO_COUNTER;
                                      }),
                                      DelayTime::create(kBeltWait), CallFunc::create([this] { showGuide(nullptr); })));
}

void CleanUpDeskForm::endSecondHalf() {
    _phase = Phase::DONE;
    cancelGuide();
    for (Widget* incoming : incomingPizzas()) {
        incoming->setTouchEnabled(false);
        // The carried copies disappear, while the counter's own pizzas, made opaque by the drops,
        // remain as the finished picture.
        incoming->setVisible(false);
    }
    delayExecute(this, kPopupDelay,
                 [] { GoodJobForm::open(WINDOW_ID_CLEAN_UP_DESK, GoodJobForm::prepareTaskContinuation()); });
}

// ---------------------------------------------------------------- hint

void CleanUpDeskForm::showGuide(Ref*) {
    UIGuideForm::rearmIdleHint(this, kGuideDelay, kGuideKey, [this](float dt) { onScheduleGuide(dt); });
}

void CleanUpDeskForm::cancelGuide() { UIGuideForm::cancelIdleHint(this, kGuideKey); }

void CleanUpDeskForm::onScheduleGuide(float) {
    UIGuideForm* overlay = guide();
    // Nothing can be dragged in these two phases, so no hint is shown even if the timer fires.
    if (!overlay || _phase == Phase::BELT_RUNNING || _phase == Phase::DONE) return;
    auto firstCounterPizza = [this](int code) -> Widget* {
        for (ImageView* pizza : _showPizzas)
            if (pizza->getUserInt() == code) return pizza;
        return nullptr;
    };
    bool requested = false;
    // Each request replaces the one before: the last open slot wins.
    for (Widget* slot : outgoingSlots()) {
        // Filled slots have to be skipped before the lookup, because their code 0 is no pairing.
        if (slot->getUserInt() == 0) continue;
        if (Widget* pizza = firstCounterPizza(slot->getUserInt())) {
            overlay->showSlideGuide(worldPoint(pizza), worldPoint(slot));
            requested = true;
        }
    }
    if (requested) return;
    for (Widget* incoming : incomingPizzas()) {
        if (incoming->getUserInt() == 0) continue;
        // A placed incoming pizza still carries its code, say 552, but its spot is now 0, so the
        // lookup finds nothing and only open spots get a hint.
        if (Widget* spot = firstCounterPizza(incoming->getUserInt()))
            overlay->showSlideGuide(worldPoint(incoming), worldPoint(spot));
    }
}
