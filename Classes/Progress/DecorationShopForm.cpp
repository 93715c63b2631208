/*
 * Fills two panels with wall and floor pictures and saves the id of the one chosen. A tap goes
 * through onTapPicture, which either applies the picture by onClickedBounding or offers its
 * unlock. The tapped id stays in _lastTappedId, so refresh(), called on the unlock notice, can
 * redraw the lock marks and apply the picture that has just become available. _bFloorTab decides
 * which panel onCutType shows.
 */
#include "Progress/DecorationShopForm.h"

#include <string>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "GUI/UnlockItemForm.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "decoration";
constexpr const char* kRemoveKey = "DecorationShopForm::remove";
constexpr float kFloorLock = 1.0f;
const Size kIconPlaceholder(96, 96);

bool available(const BoundingBox* box) { return popup::boundingBoxOpen(box); }

// Any type other than the wall type maps to the second panel. The pairing has to agree with the
// fillPanel calls in createUI, or refresh() would set lock marks on the wrong panel.
const char* panelOf(int type) { return type == DecorationShopForm::kTypeWall ? "Panel_Items1" : "Panel_Items2"; }

void playTap() { SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON); }

}  // namespace

DecorationShopForm* DecorationShopForm::create() { return createAuto<DecorationShopForm>(); }

DecorationShopForm::DecorationShopForm() : LayoutPopup(WINDOW_ID_DECORATION_SHOP, kLayoutFile, kTag) {
    // The lambda holds this, so the destructor has to remove the observer before the object is
    // gone.
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kUnlockItem);
}

DecorationShopForm::~DecorationShopForm() {
    NotificationCenter::getInstance()->removeObserver(this, notify::kUnlockItem);
}

void DecorationShopForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) return;
    popup::popInBox(_root, kLayoutFile, kTag);

    _btnWall = progress::need(_root, "Btn_Wall", kLayoutFile, kTag);
    _btnFloor = progress::need(_root, "Btn_Floor", kLayoutFile, kTag);
    for (Widget* tab : {_btnWall, _btnFloor}) {
        if (!tab) continue;
        tab->setTouchEnabled(true);
        tab->addTouchEventListener([this, tab](Ref*, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::ENDED) return;
            playTap();
            // Each handler keeps its own tab pointer; comparing it with _btnFloor turns the
            // pressed button into the flag that onCutType reads.
            _bFloorTab = tab == _btnFloor;
            onCutType();
        });
    }
    fillPanel("Panel_Items1", kTypeWall);
    fillPanel("Panel_Items2", kTypeFloor);
    if (Widget* close = progress::need(_root, "Btn_Close", kLayoutFile, kTag)) {
        close->setTouchEnabled(true);
        close->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::ENDED || _bClosing) return;
            playTap();
            // Set before the closing starts, so a second release on the button during it is
            // ignored.
            _bClosing = true;
            popup::closePopup(
                this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
        });
    }
    onCutType();
    // Only sets the lock marks at this point: _lastTappedId is still 0, so opening the shop
    // neither saves nor announces a decoration.
    refresh(nullptr);
}

// Slot k shows boxes[k - 1], and refresh() relies on the same order for its lock marks. With 4
// boxes, icons 5 and 6 are hidden and get no handler; boxes beyond kSlots are not shown.
void DecorationShopForm::fillPanel(const char* panelName, int type) {
    Widget* panel = progress::need(_root, panelName, kLayoutFile, kTag);
    if (!panel) return;
    const std::vector<BoundingBox*> boxes = ItemList::getInstance()->getBoundingBoxByType(type);
    for (int k = 1; k <= kSlots; ++k) {
        const std::string name = "Img_Icon" + std::to_string(k);
        auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(panel, name));
        if (!icon) continue;
        if (k > static_cast<int>(boxes.size())) {
            icon->setVisible(false);
            continue;
        }
        const BoundingBox* box = boxes[static_cast<size_t>(k - 1)];
        // The handler captures this id by value and not the box pointer; onTapPicture looks the
        // record up again at each tap.
        const int id = box->ID;
        icon->setTag(id);
        icon->setTouchEnabled(true);
        icon->addTouchEventListener([this, icon, id, type](Ref*, Widget::TouchEventType t) {
            if (t == Widget::TouchEventType::ENDED) onTapPicture(icon, id, type);
        });
        icon->setVisible(true);
        const std::string picture = popup::boundingBoxPicture(box);
        if (picture.empty()) STAGE_LOG_WARN(kTag, "decoration %d has no picture record", id);
        popup::loadIcon(icon, picture, kIconPlaceholder);
    }
}

void DecorationShopForm::onCutType() {
    // The button of the chosen tab is the bright one: with _bFloorTab false, the wall button is
    // bright and the wall panel visible.
    if (_btnWall) _btnWall->setBright(!_bFloorTab);
    if (_btnFloor) _btnFloor->setBright(_bFloorTab);
    if (Widget* walls = progress::need(_root, "Panel_Items1", kLayoutFile, kTag)) walls->setVisible(!_bFloorTab);
    if (Widget* floors = progress::need(_root, "Panel_Items2", kLayoutFile, kTag)) floors->setVisible(_bFloorTab);
}

void DecorationShopForm::onTapPicture(Widget* icon, int id, int type) {
    playTap();
    // Stored before the availability test, because refresh() needs the id of a locked picture
    // after its unlock.
    _lastTappedId = id;
    const BoundingBox* box = ItemList::getInstance()->getBoundingBoxById(id);
    if (box && available(box))
        onClickedBounding(id);
    else
        popup::offerBoundingBoxUnlock(box, UNLOCK_KIND_BOUNDING);
    if (type == kTypeFloor) delayEnableWidget(icon, kFloorLock);
}

void DecorationShopForm::onClickedBounding(int id) {
    const BoundingBox* box = ItemList::getInstance()->getBoundingBoxById(id);
    if (!box) return;
    SaveManage* save = SaveManage::getInstance();
    // The save slot follows the record's own Type and not the open tab, so the call gives the same
    // result from a tap and from refresh(). The id is saved before the notice goes out, so
    // observers that read the save find the new value.
    if (box->Type == kTypeFloor)
        save->setIntSave(SAVE_ID_INT_DECORATE_FLOOR_ID, id);
    else if (box->Type == kTypeWall)
        save->setIntSave(SAVE_ID_INT_DECORATE_WALL_ID, id);
    else
        return;
    NotificationCenter::getInstance()->postNotification(notify::kRefreshDecoration);
}

void DecorationShopForm::refresh(Ref*) {
    if (!_root) return;
    ItemList* items = ItemList::getInstance();
    for (int type : {kTypeWall, kTypeFloor}) {
        Widget* panel = ui::Helper::seekWidgetByName(_root, panelOf(type));
        if (!panel) continue;
        const std::vector<BoundingBox*> boxes = items->getBoundingBoxByType(type);
        for (int k = 1; k <= kSlots && k <= static_cast<int>(boxes.size()); ++k) {
            // The lock mark is searched for inside the slot's frame, Img_Iconbg1 and so on, and
            // not inside the icon that fillPanel handles.
            const std::string frame = "Img_Iconbg" + std::to_string(k);
            Widget* bg = ui::Helper::seekWidgetByName(panel, frame);
            if (Widget* lock = bg ? ui::Helper::seekWidgetByName(bg, "Img_Lock") : nullptr)
                lock->setVisible(!available(boxes[static_cast<size_t>(k - 1)]));
        }
    }
    // Only what the player owns now is applied: a notice from elsewhere never
    // puts on a picture that is still locked.
    if (_lastTappedId > 0) {
        const BoundingBox* last = items->getBoundingBoxById(_lastTappedId);
        // May save and announce a picture that is already applied, which only repeats the same id.
        // It cannot loop: onClickedBounding posts kRefreshDecoration, while this form listens to
        // kUnlockItem.
        if (last && available(last)) onClickedBounding(_lastTappedId);
    }
}
