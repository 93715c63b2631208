/*
 * Shows the saved level beside the one before it and lists what that level unlocks. createUI reads
 * the level, writes both numbers and passes it to createItems, which clones one template widget
 * for each entry from unlocksAt. Control leaves through _continuation, either from onConfirm once
 * the popup closes or from the fallback given to attachLayout. The continuation therefore has to
 * be set before the popup is shown.
 */
#include "Progress/LevelUpForm.h"

#include <cstdio>

#include "Data/SaveManage.h"
#include "Entity/Avatar.h"
#include "Entity/BoundingBox.h"
#include "Entity/FoodMaterials.h"
#include "Entity/ItemList.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "level-up";
constexpr const char* kRemoveKey = "LevelUpForm::remove";
constexpr int kOpenSound = 51;

// A missing text is logged and skipped, so the rest of the popup still builds. The buffer holds
// any 32-bit int: the longest, -2147483648, takes 11 characters and the terminator.
void setNumber(Node* root, const char* name, int value) {
    auto* text = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(root, name));
    if (!text) {
        STAGE_LOG_WARN(kTag, "%s has no text %s", LevelUpForm::kLayoutFile, name);
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    text->setString(buf);
}

}  // namespace

LevelUpForm* LevelUpForm::create() { return createAuto<LevelUpForm>(); }

LevelUpForm::LevelUpForm() : LayoutPopup(WINDOW_ID_LEVEL_UP, kLayoutFile, kTag) { MavSDK::hideBannerAD(); }

LevelUpForm::~LevelUpForm() = default;

// Reads the item tables only and touches no widget or member, so it can be called without a popup.
// Null records are skipped, and a level that unlocks nothing gives an empty list.
std::vector<LevelUpForm::Entry> LevelUpForm::unlocksAt(int level) {
    std::vector<Entry> entries;
    ItemList* items = ItemList::getInstance();
    for (const FoodMaterials* m : items->getFoodMaterialsByLevel(level))
        if (m) entries.push_back({m->IconPath, 1.0f});
    for (const BoundingBox* box : items->getBoundingBoxByLevel(level)) {
        if (!box) continue;
        const std::string picture = popup::boundingBoxPicture(box);
        if (picture.empty()) {
            STAGE_LOG_WARN(kTag, "BoundBox %d has no picture; left out of the list", box->ID);
            continue;
        }
        entries.push_back({picture, 0.5f});
    }
    for (const Avatar* a : items->getAvatarByLevel(level))
        if (a) entries.push_back({a->UIIcon, 0.6f});
    return entries;
}

void LevelUpForm::createUI() {
    // Without a layout there is nothing to confirm: go on as if confirmed.
    _root = popup::attachLayout(this, kRemoveKey, [this] {
        // Reads the member when it runs instead of copying it now; an unset continuation is
        // skipped, since calling an empty std::function would throw.
        if (_continuation) _continuation();
    });
    if (!_root) {
        // Marks the popup as closing so that onConfirm does nothing from here on and cannot start
        // the continuation again.
        _bClosing = true;
        return;
    }
    popup::popInBox(_root, kLayoutFile, kTag);
    const int level = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0);
    // The first number is derived and not remembered: a saved level of 7 shows 6 and 7, even if
    // the player rose by more than one level.
    setNumber(_root, "Txt_Level1", level - 1);
    setNumber(_root, "Txt_Level2", level);
    _btnConfirm = popup::breathingButton(
        this, _root, "Btn_Confirm", [this](Ref* s, Widget::TouchEventType t) { onConfirm(s, t); }, kLayoutFile, kTag);
    SoundManage::getInstance()->playSound(kOpenSound);
    createItems(level);
    MavSDK::hideBannerAD();
}

void LevelUpForm::createItems(int level) {
    _itemList = dynamic_cast<ui::ListView*>(ui::Helper::seekWidgetByName(_root, "ListView_Items"));
    Widget* model = ui::Helper::seekWidgetByName(_root, "Img_Item");
    if (!_itemList || !model) {
        STAGE_LOG_WARN(kTag, "%s lacks ListView_Items or Img_Item; no list", kLayoutFile);
        return;
    }
    for (const Entry& e : unlocksAt(level)) {
        // Each entry gets its own copy, so picture and scale are set on the clone and the template
        // stays unchanged for the next round.
        Widget* entry = model->clone();
        if (!entry) continue;
        entry->setVisible(true);  // the template itself stays hidden in the layout
        if (auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(entry, "Img_Icon"))) {
            icon->ignoreContentAdaptWithSize(true);
            icon->loadTexture(e.picture);
            icon->setScale(e.scale);
        }
        _itemList->pushBackCustomItem(entry);
    }
}

void LevelUpForm::onConfirm(Ref*, Widget::TouchEventType type) {
    // _bClosing is tested first, so a release during closing does not reach answerReleased at all.
    if (_bClosing || !popup::answerReleased(this, _btnConfirm, type, {_btnConfirm})) return;
    closeThen(_continuation);
}
