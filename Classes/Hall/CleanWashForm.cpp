/*
 * Runs the table-clearing chore as drag and drop. createUI ties every usable desk item to a drop
 * area through its kind code and to a hidden picture through a shared tag. Touches then enter at
 * onTouchItem, which moves the item and lets checkCollision test for a landing after each move. A
 * landing ends in showItem, which reveals the picture and, once no target is left hidden, sets
 * _bFinished and schedules the next form. An idle hint is cancelled on each grab and armed again
 * when an item has settled or landed.
 */
#include "Hall/CleanWashForm.h"

#include <algorithm>
#include <string>

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/GameScene.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "cleanwash";

UIGuideForm* guide() { return UIGuideForm::current(); }

Vec2 worldPoint(Node* node) { return GTools::getInstance()->toWorldPoint(node); }

// One desk item of the table: name, kind code, tag, target picture.
struct DeskItem {
    std::string name;
    int kind;
    // Positive and unique in the table: showItem stops at the first target with this tag, and 0 is
    // kept for landed items.
    int tag;
    std::string target;
};

// Frame items get tags 50 to 55 (49 + n), the left basket item 100 and the right ones 150 and 151.
// The kind is kept apart from the tag, so frame item 3 has kind 50 but tag 52.
std::vector<DeskItem> deskTable() {
    std::vector<DeskItem> rows;
    for (int n = 1; n <= 6; ++n)
        rows.push_back({"Img_Desk_Frame" + std::to_string(n), CleanWashForm::kFrameKind, 49 + n,
                        "Img_Frame_Item" + std::to_string(n)});
    rows.push_back({"Img_Desk_BasketLeft1", CleanWashForm::kLeftBasketKind, 100, "Img_BasketLeft_1"});
    for (int n = 1; n <= 2; ++n)
        rows.push_back({"Img_Desk_BasketRight" + std::to_string(n), CleanWashForm::kRightBasketKind, 149 + n,
                        "Img_BasktRight_" + std::to_string(n)});
    return rows;
}

}  // namespace

CleanWashForm::CleanWashForm() : LayoutForm(WINDOW_ID_CLEAN_WASH, kLayoutFile, kTag) {}

CleanWashForm::~CleanWashForm() { ResourceManager::getInstance()->delayClearMemory(); }

CleanWashForm* CleanWashForm::createInst() { return createAuto<CleanWashForm>(); }

bool CleanWashForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

// The kind alone picks the area, so the two right basket items share one. Callers must handle null
// for an unknown kind.
Node* CleanWashForm::areaOf(int kind) const {
    switch (kind) {
        case kFrameKind: return _frameArea;
        case kLeftBasketKind: return _leftArea;
        case kRightBasketKind: return _rightArea;
        default: return nullptr;
    }
}

bool CleanWashForm::createUI() {
    if (!attachLayout("the chore is not shown")) return false;
    GTools::getInstance()->layoutScale(ui::Helper::seekWidgetByName(_root, "Img_Bg"));
    if (Widget* desk = ui::Helper::seekWidgetByName(_root, "Img_Desk")) desk->setPositionX(_winSize.width / 2);
    _frame = ui::Helper::seekWidgetByName(_root, "Img_Frame");
    _basket = ui::Helper::seekWidgetByName(_root, "Img_Basket");
    if (!_frame || !_basket) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Img_Frame\" or \"Img_Basket\"; the chore is not shown", kLayoutFile);
        return false;
    }
    // Drawing order among siblings: holders at 0, resting items at 1, the dragged item at 2, and
    // each shadow at -1 beneath its parent.
    for (Widget* holder : {_frame, _basket}) {
        holder->setLocalZOrder(0);
        if (Node* shadow = holder->getChildByName("Img_Sd")) shadow->setLocalZOrder(-1);
    }
    _frameArea = ui::Helper::seekNodeByName(_frame, "Panel_FrameCollision");
    _leftArea = ui::Helper::seekNodeByName(_basket, "Panel_BasketCollision1");
    _rightArea = ui::Helper::seekNodeByName(_basket, "Panel_BasketCollision2");
    // A missing area is fatal, unlike a missing item: nothing of that kind could ever land, and
    // the chore could not be finished.
    if (!_frameArea || !_leftArea || !_rightArea) {
        STAGE_LOG_ERROR(kTag, "%s lacks a drop area; the chore is not shown", kLayoutFile);
        return false;
    }

    // Both lists grow only for complete pairs, so _items[i] belongs to _targets[i] and a skipped
    // row does not hold up the finish test in showItem.
    for (const DeskItem& row : deskTable()) {
        Widget* item = ui::Helper::seekWidgetByName(_root, row.name);
        Widget* target = ui::Helper::seekWidgetByName(row.kind == kFrameKind ? _frame : _basket, row.target);
        if (!item || !target) {
            // An item without its picture could never be put away: leave both out.
            STAGE_LOG_WARN(kTag, "%s lacks \"%s\" or \"%s\"; left out", kLayoutFile, row.name.c_str(),
                           row.target.c_str());
            if (item) item->setVisible(false);
            continue;
        }
        item->setUserInt(row.kind);
        item->setTag(row.tag);
        item->setLocalZOrder(1);
        // Taken while the item still stands at its laid-out place; after the first drag that place
        // could no longer be read from the item.
        DragDrop::setHome(item);
        item->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onTouchItem(sender, type); });
        item->setTouchEnabled(true);
        if (Node* shadow = item->getChildByName("Img_Sd")) shadow->setLocalZOrder(-1);
        _items.push_back(item);
        target->setTag(row.tag);
        _targets.push_back(target);
    }
    showGuide(nullptr);
    return true;
}

void CleanWashForm::onTouchItem(Ref* sender, Widget::TouchEventType type) {
    auto* item = dynamic_cast<Widget*>(sender);
    if (!item) return;
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            cancelGuide();
            item->setLocalZOrder(2);
            _drag.pickUp(item);
            break;
        case Widget::TouchEventType::MOVED:
            _drag.follow(item);
            // Tested after follow, so the check sees the position of this very move.
            checkCollision(item);
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED:
            // A landed item is on its way out: it must not take touches again.
            if (item->getTag() <= 0) break;
            _drag.glideHome(this, item);
            item->setLocalZOrder(1);
            _drag.settle(this, item, kRestoreDelay, [this] { showGuide(nullptr); });
            // The pause (0.5 s) outlasts both the glide home (0.2 s) and the restore delay (0.3
            // s).
            delayEnableWidget(item, kTouchPause);
            break;
    }
}

void CleanWashForm::checkCollision(Widget* item) {
    Node* area = areaOf(item->getUserInt());
    if (!area || item->getTag() <= 0) return;
    if (!DragDrop::hits(item, area, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT)) return;
    // Item and area may hang under different parents, so the area's world point is converted into
    // the item's parent space before the item snaps to it.
    if (Node* parent = item->getParent()) item->setPosition(parent->convertToNodeSpace(worldPoint(area)));
    SoundManage::getInstance()->playSound(kLandSound);
    item->setTouchEnabled(false);
    const int tag = item->getTag();
    // The counted reference keeps the item alive until the callback at the end of the sequence has
    // used it.
    RefPtr<Widget> held(item);
    item->runAction(
        Sequence::create(ScaleTo::create(kShrinkTime, 0.0f), Hide::create(), CallFunc::create([this, held, tag] {
                             // The tag is copied before the shrink because showItem needs it to
                             // find the picture. Zeroing the item's tag afterwards takes it out of
                             // the hint's search.
                             showItem(tag);
                             held->setTag(0);
                             showGuide(nullptr);
                         })));
}

void CleanWashForm::showItem(int tag) {
    for (Widget* target : _targets) {
        if (target->getTag() == tag) {
            target->setVisible(true);
            break;
        }
    }
    // Visibility is the only record of progress, so the layout must deliver the targets hidden:
    // createUI does not hide them, and a visible one counts as done.
    const bool all = std::all_of(_targets.begin(), _targets.end(), [](Widget* t) { return t->isVisible(); });
    if (!all || _bFinished) return;
    // Set before the delay starts, so the next form is scheduled once and a hint that fires
    // meanwhile returns at once.
    _bFinished = true;
    delayExecute(this, kNextDelay, [] {
        if (GameScene* day = GameScene::running())
            day->showWinForm(WINDOW_ID_WASH_DISH);
        else
            STAGE_LOG_WARN(kTag, "no day scene to show the dish washing on");
    });
}

// ---------------------------------------------------------------- hint

void CleanWashForm::showGuide(Ref*) {
    UIGuideForm::rearmIdleHint(this, kGuideDelay, kGuideKey, [this](float dt) { onScheduleGuide(dt); });
}

// Owner and key must match those given in showGuide, or the armed hint would not be found.
void CleanWashForm::cancelGuide() { UIGuideForm::cancelIdleHint(this, kGuideKey); }

void CleanWashForm::onScheduleGuide(float) {
    UIGuideForm* overlay = guide();
    if (!overlay || _bFinished) return;
    // The first item in table order that has not landed is shown: with tags 50 and 51 gone, the
    // hint slides from item 52 to the frame area.
    for (Widget* item : _items) {
        Node* area = areaOf(item->getUserInt());
        if (!area) return;
        if (item->getTag() == 0) continue;
        overlay->showSlideGuide(worldPoint(item), worldPoint(area));
        return;
    }
}
