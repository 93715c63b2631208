/*
 * Tells the player at which level an item becomes available. createUI takes the kind and id set by
 * the opener, reads picture and level from the matching record, and fills the layout even when
 * there is no record. onConfirm only closes the popup, with _bClosing keeping the close from
 * starting twice.
 */
#include "GUI/UnlockTipForm.h"

#include "Entity/ItemList.h"
#include "GUI/PopupSupport.h"
#include "GUI/UnlockItemForm.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "unlock-tip";
constexpr const char* kRemoveKey = "UnlockTipForm::remove";

}  // namespace

UnlockTipForm* UnlockTipForm::create() { return createAuto<UnlockTipForm>(); }

UnlockTipForm::UnlockTipForm() : LayoutPopup(WINDOW_ID_UNLOCK_TIP, kLayoutFile, kTag) {}

UnlockTipForm::~UnlockTipForm() = default;

void UnlockTipForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) {
        _bClosing = true;
        return;
    }
    popup::popInBox(_root, kLayoutFile, kTag);

    std::string picture;
    // These defaults are what the popup shows when the lookup fails: the level text becomes "0"
    // and the picture name stays empty.
    int level = 0;
    bool found = false;
    ItemList* items = ItemList::getInstance();
    // Only kinds 3 and 2 are looked up. A stirring tool (5) also has a BoundingBox record, but
    // here it falls through to the warning and shows level 0.
    if (_kind == UNLOCK_KIND_BOUNDING) {
        if (const BoundingBox* box = items->getBoundingBoxById(_itemId)) {
            picture = popup::boundingBoxPicture(box);
            level = box->UnlockLv;
            found = true;
        }
    } else if (_kind == UNLOCK_KIND_MATERIAL) {
        if (const FoodMaterials* material = items->getFoodMaterialsByID(_itemId)) {
            picture = material->IconPath;
            level = material->UnlockLv;
            found = true;
        }
    }
    if (!found) STAGE_LOG_WARN(kTag, "no record for kind %d, id %d", _kind, _itemId);

    _levelText = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Lv"));
    if (_levelText) _levelText->setString(std::to_string(level));

    _icon = popup::showIconOn(_root, getChildWidgetByName(_root, "Img_IconBg"), picture);

    _btnConfirm = popup::breathingButton(
        this, _root, "Btn_Confirm", [this](Ref* s, Widget::TouchEventType t) { onConfirm(s, t); }, kLayoutFile, kTag);
}

void UnlockTipForm::onConfirm(Ref*, Widget::TouchEventType type) {
    if (_bClosing || !popup::answerReleased(this, _btnConfirm, type, {_btnConfirm})) return;
    _bClosing = true;
    popup::closePopup(
        this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
}
