/*
 * Builds the avatar's node tree from two layouts and keeps its pictures in step with five item ids
 * held in the saved-value store. Creation looks up the nodes and then draws once; a redraw loads
 * the ids, picks which pictures are visible, loads their textures and writes the ids back. Because
 * a redraw begins by loading, a changed id has to be saved before it, as setAvatarItem() does. The
 * animations run apart from this: entering the scene schedules a delayed start for the face and,
 * if it was asked for, one for the hair.
 */
#include "Hall/AvatarRender.h"

#include <string>

#include "Data/SaveManage.h"
#include "Entity/Avatar.h"
#include "Entity/ItemList.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;

namespace {
constexpr const char* kTag = "avatar";
// The order is suit, coat, pants, hat, item, each index one less than the matching Slot value.
// readAvatar() and saveAvatar() index the table by position, so both depend on this order; the
// fourth entry holds the hat id.
constexpr SAVE_ID kSaveIds[5] = {SAVE_ID_INT_AVATAR_SUITID, SAVE_ID_INT_AVATAR_COATID, SAVE_ID_INT_AVATAR_PANTSID,
                                 SAVE_ID_INT_AVATAR_CATID, SAVE_ID_INT_AVATAR_ITEMID};
enum Slot { SLOT_DEFAULT = 0, SLOT_SUIT = 1, SLOT_COAT = 2, SLOT_PANTS = 3, SLOT_HAT = 4, SLOT_ITEM = 5 };

void show(ui::Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// The first item of a class (lowest Index), 0 when the class has none.
int firstOfClass(int classId) {
    std::vector<Avatar*> items = ItemList::getInstance()->getAvatarClass(classId);
    return items.empty() ? 0 : items.front()->AvatarID;
}
}  // namespace

AvatarRender* AvatarRender::create() { return createAuto<AvatarRender>(); }

bool AvatarRender::init() {
    if (!Sprite::init()) return false;
    createUI();
    return true;
}

void AvatarRender::onEnter() {
    Sprite::onEnter();
    playActorStandAnimation();
    if (_bArmAnimation) playActorArmAnimation();
}

void AvatarRender::createUI() {
    avatarNode = ui::LayoutReader::createNode(kAvatarLayout);
    if (avatarNode) {
        addChild(avatarNode, 1);
        // The face is looked up inside the body only, so a node of the same name elsewhere in the
        // layout is not taken for it.
        if (Node* body = ui::Helper::seekNodeByName(avatarNode, "Img_Body"))
            faceNode = ui::Helper::seekNodeByName(body, "FileNode_1");
        // An image that is absent or of another type leaves a null entry, which show(),
        // showItemPicture() and the hat step accept.
        for (int i = 0; i < kPictureCount; ++i)
            pictures[i] = dynamic_cast<ui::ImageView*>(
                ui::Helper::seekWidgetByName(avatarNode, "Img_Avatar_" + std::to_string(i)));
        shoePicture = ui::Helper::seekWidgetByName(avatarNode, "Img_Shoe");
    } else {
        STAGE_LOG_ERROR(kTag, "no avatar layout %s; the avatar draws nothing", kAvatarLayout);
    }
    hairNode = ui::LayoutReader::createNode(kHairLayout);
    if (hairNode) addChild(hairNode, 0);
    show(shoePicture, false);
    refreshAvatar();
}

ui::ImageView* AvatarRender::getPicture(int slot) const {
    return slot >= 0 && slot < kPictureCount ? pictures[slot] : nullptr;
}

// ---------------------------------------------------------------- animations

void AvatarRender::startTimeline(Node* target, const char* layout, int tag) {
    if (!target) return;
    target->stopAllActions();
    // The pending start runs on the avatar, not on the target, so stopping the target's actions
    // does not cancel it; its tag does. Without this, two quick calls would leave two starts
    // waiting.
    stopActionByTag(tag);
    Action* start = Sequence::create(DelayTime::create(kAnimationDelay), CallFunc::create([target, layout] {
                                         ui::ActionTimeline* timeline = ui::LayoutReader::createTimeline(layout);
                                         if (!timeline) return;
                                         // The target may have been given other actions during the
                                         // 0.5 s wait, so it is cleared again before the timeline
                                         // runs.
                                         target->stopAllActions();
                                         target->runAction(timeline);
                                         timeline->play(kStandClip, true);
                                     }));
    start->setTag(tag);
    runAction(start);
}

void AvatarRender::playActorStandAnimation() { startTimeline(faceNode, kFaceTimeline, kFaceStartTag); }

void AvatarRender::playActorArmAnimation() {
    _bArmAnimation = true;
    startTimeline(hairNode, kHairLayout, kHairStartTag);
}

// ---------------------------------------------------------------- outfit

void AvatarRender::readAvatar() {
    SaveManage* save = SaveManage::getInstance();
    suitId = save->getIntSave(kSaveIds[0], 0);
    coatId = save->getIntSave(kSaveIds[1], 0);
    pantsId = save->getIntSave(kSaveIds[2], 0);
    hatId = save->getIntSave(kSaveIds[3], 0);
    itemId = save->getIntSave(kSaveIds[4], 0);
}

void AvatarRender::saveAvatar() {
    SaveManage* save = SaveManage::getInstance();
    save->setIntSave(kSaveIds[0], suitId);
    save->setIntSave(kSaveIds[1], coatId);
    save->setIntSave(kSaveIds[2], pantsId);
    save->setIntSave(kSaveIds[3], hatId);
    save->setIntSave(kSaveIds[4], itemId);
}

void AvatarRender::showItemPicture(int slot, int id) {
    ui::ImageView* picture = pictures[slot];
    // The picture becomes visible before the id is checked, so an id of 0 shows the slot with
    // whatever texture it already has.
    show(picture, true);
    if (!picture || id <= 0) return;
    if (Avatar* item = ItemList::getInstance()->getAvatarByID(id))
        picture->loadTexture(item->AniIcon);
    else
        STAGE_LOG_WARN(kTag, "outfit item %d has no Avatar record; its picture stays", id);
}

void AvatarRender::refreshAvatar() {
    readAvatar();
    // With suit 5, only the suit shows and the shoes are hidden. With suit 0, coat 12 and pants
    // 31, the coat, pants and shoes show. With all three at 0, the default outfit and the shoes
    // show.
    if (suitId != 0 || coatId != 0 || pantsId != 0) {
        show(pictures[SLOT_DEFAULT], false);
        if (suitId > 0) {
            showItemPicture(SLOT_SUIT, suitId);
            show(pictures[SLOT_COAT], false);
            show(pictures[SLOT_PANTS], false);
            show(shoePicture, false);
        } else {
            show(pictures[SLOT_SUIT], false);
            showItemPicture(SLOT_COAT, coatId);
            showItemPicture(SLOT_PANTS, pantsId);
            show(shoePicture, true);
        }
    } else {
        show(pictures[SLOT_DEFAULT], true);
        show(shoePicture, true);
        show(pictures[SLOT_SUIT], false);
        show(pictures[SLOT_COAT], false);
        show(pictures[SLOT_PANTS], false);
        show(pictures[SLOT_ITEM], false);
    }
    if (hatId > 0) {
        showItemPicture(SLOT_HAT, hatId);
    } else {
        show(pictures[SLOT_HAT], true);
        // The slot stays in use without a hat: loading the default texture also replaces that of a
        // hat just taken off.
        if (pictures[SLOT_HAT]) pictures[SLOT_HAT]->loadTexture(kDefaultHat);
    }
    if (itemId > 0)
        showItemPicture(SLOT_ITEM, itemId);
    else
        show(pictures[SLOT_ITEM], false);
    saveAvatar();
}

void AvatarRender::setAvatarItem(int classId, int id) {
    switch (classId) {
        case AVATAR_CLASS_SUIT:
            suitId = id;
            coatId = 0;
            pantsId = 0;
            break;
        case AVATAR_CLASS_COAT:
            suitId = 0;
            coatId = id;
            // A matching half already worn is kept. Choosing coat 12 over suit 5 finds pants at 0,
            // since a suit clears them, and takes the first pants, say 31, giving suit 0, coat 12,
            // pants 31. If that class is empty, pants stay 0.
            if (pantsId == 0) pantsId = firstOfClass(AVATAR_CLASS_PANTS);
            break;
        case AVATAR_CLASS_PANTS:
            suitId = 0;
            pantsId = id;
            if (coatId == 0) coatId = firstOfClass(AVATAR_CLASS_COAT);
            break;
        case AVATAR_CLASS_HAT: hatId = id; break;
        case AVATAR_CLASS_ITEM: itemId = id; break;
        default: return;
    }
    // This must come before the redraw, which reads the ids from the store and would otherwise
    // bring the old ones back.
    saveAvatar();
    refreshAvatar();
}
