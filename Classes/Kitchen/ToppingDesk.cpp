/*
 * Builds the shared parts of the topping steps from one layout and handles the drag of a piece.
 * loadDeskLayout comes first, since placeDish looks its nodes up under the root it returns;
 * pictureOn and iconPicture supply what is drawn, and dragPiece is called again for each touch
 * event of a piece. Layout nodes that are not found are skipped.
 */
#include "Kitchen/ToppingDesk.h"

#include <algorithm>

#include "Entity/FoodMaterials.h"
#include "Entity/Images.h"
#include "Entity/ItemList.h"
#include "GUI/DragDrop.h"
#include "GUI/Form.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/StepSupport.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace kitchen {

Node* loadDeskLayout(Form* form, const char* tag) {
    Node* root = loadStepLayout(kDeskLayout, tag);
    if (!root) return nullptr;
    form->addChild(root);
    GTools::getInstance()->layoutScale(ui::Helper::seekNodeByName(root, "Img_Bg"));
    if (Node* front = ui::Helper::seekNodeByName(root, "Img_BarBg")) {
        front->setLocalZOrder(kDeskFrontZOrder);
        front->setPositionX(form->getWindowSize().width * 0.5f);
        // The counter's front edge runs from side to side of a wider window too.
        const float width = front->getContentSize().width;
        // Stretches but does not shrink: a 960 wide edge gives 1280 / 960 = 1.33 in a 1280 window
        // and stays at 1 in an 800 one. The width test keeps an empty picture from dividing by
        // zero.
        if (width > 0) front->setScaleX(std::max(1.0f, form->getWindowSize().width / width));
    }
    // The pizza lies in the middle of the window, its drop areas with it.
    if (Node* desk = ui::Helper::seekNodeByName(root, "Img_Desk")) {
        desk->setPositionX(form->getWindowSize().width * 0.5f);
        // Positions are copied without conversion, so both areas need a parent with the same
        // coordinates as the desk's.
        for (const char* name : {"Panel_Desk", "Panel_DeskCollision"})
            if (Node* area = ui::Helper::seekNodeByName(root, name)) area->setPosition(desk->getPosition());
    }
    return root;
}

ui::Widget* placeDish(Node* root) {
    ui::Widget* dish = ui::Helper::seekWidgetByName(root, "Panel_Dish");
    if (!dish) return nullptr;
    Node* start = ui::Helper::seekNodeByName(root, "Img_Dot1");
    Node* home = ui::Helper::seekNodeByName(root, "Img_Dot2");
    if (home) {
        // The dish stands at its home only while setHome runs and then jumps to the start point;
        // swapping the two would record the start as home.
        dish->setPosition(home->getPosition());
        DragDrop::setHome(dish);
    }
    if (start) dish->setPosition(start->getPosition());
    return dish;
}

DecoRender* pictureOn(Node* panel, int zOrder) {
    if (!panel) return nullptr;
    DecoRender* picture = DecoRender::create();
    if (!picture) {
        STAGE_LOG_WARN("desk", "no pizza picture; the desk shows none");
        return nullptr;
    }
    const Size size = panel->getContentSize();
    picture->setPosition(Vec2(size.width * 0.5f * panel->getScaleX(), size.height * 0.5f * panel->getScaleY()));
    panel->addChild(picture, zOrder);
    return picture;
}

std::string iconPicture(const FoodMaterials* material, size_t index, const char* tag) {
    // No log here, as there is no ID to name.
    if (!material) return kMissingPiece;
    if (index >= material->Icons.size()) {
        STAGE_LOG_WARN(tag, "Material %d has no icon %zu; a placeholder shows instead", material->ID, index);
        return kMissingPiece;
    }
    const Images* image = ItemList::getInstance()->getImagesByID(material->Icons[index]);
    if (!image || image->Path.empty()) {
        STAGE_LOG_WARN(tag, "Material %d: icon id %d has no Images row; a placeholder shows instead", material->ID,
                       material->Icons[index]);
        return kMissingPiece;
    }
    return image->Path;
}

// The DragDrop is rebuilt for each event, so nothing it holds lasts from pick-up to release. moved
// runs after follow and sees the piece in its new place; ended runs as soon as glideHome returns.
// CANCELED falls into default and ends the drag like ENDED.
void dragPiece(Form* form, ui::Widget* piece, int touchEvent, const std::string& guideKey, RES_SOUND_ID pickSound,
               const std::function<void()>& moved, const std::function<void()>& ended) {
    const DragDrop drag("", pickSound, DragDrop::kGlideHome);
    switch (static_cast<ui::Widget::TouchEventType>(touchEvent)) {
        case ui::Widget::TouchEventType::BEGAN:
            drag.pickUp(piece);
            cancelGuide(form, guideKey);
            break;
        case ui::Widget::TouchEventType::MOVED:
            drag.follow(piece);
            if (moved) moved();
            break;
        default:
            drag.glideHome(form, piece);
            if (ended) ended();
            break;
    }
}

}  // namespace kitchen
