#include "GUI/PopupSupport.h"

#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "GUI/Form.h"
#include "Hall/GameScene.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace popup {

void showOnScene(Form* popup, const char* tag) {
    if (!popup) return;
    if (GameScene* day = GameScene::running()) {
        day->addPopLayer(popup, kZOrder);
        return;
    }
    Scene* scene = Director::hasInstance() ? Director::getInstance()->getRunningScene() : nullptr;
    if (!scene) {
        STAGE_LOG_ERROR(tag, "window %d: no running scene to show the popup in", popup->getWindowID());
        return;
    }
    scene->addChild(popup, kZOrder);
}

Node* loadLayout(const char* file, const char* tag) {
    Node* root = ui::LayoutReader::createNode(file);
    if (!root) STAGE_LOG_ERROR(tag, "%s cannot be read; the popup shows nothing", file);
    return root;
}

ui::Widget* coverWindow(Node* root, const char* layoutFile, const char* tag) {
    ui::Widget* panel = root ? ui::Helper::seekWidgetByName(root, kPanelGame) : nullptr;
    if (!panel) {
        if (root) STAGE_LOG_WARN(tag, "%s has no \"%s\"; touches reach the screen below", layoutFile, kPanelGame);
        return nullptr;
    }
    panel->setContentSize(Director::getInstance()->getWinSize());
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);
    return panel;
}

bool loadIcon(ui::ImageView* icon, const std::string& picture, const Size& fallback) {
    if (!icon) return false;
    icon->ignoreContentAdaptWithSize(true);
    icon->loadTexture(picture);
    if (icon->hasPicture()) return true;
    if (!picture.empty()) {
        // The engine has logged the missing file; show its placeholder.
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize(fallback);
    }
    return false;
}

void fitIconHeight(ui::ImageView* icon, float height) {
    if (!icon) return;
    const float own = icon->getContentSize().height;
    icon->setScale(own > 0 && height > 0 ? height / own : 1.0f);
}

std::string boundingBoxPicture(const BoundingBox* box) {
    if (!box || box->Icons.empty()) return {};
    const Images* image = ItemList::getInstance()->getImagesByID(box->Icons.front());
    return image ? image->Path : std::string();
}

void closePopup(Form* form, Node* root, const char* box, std::function<void(Ref*)> done, const char* tag) {
    if (!form) return;
    if (root && ui::Helper::seekWidgetByName(root, box)) {
        form->closeFormAction(root, true, kPanelGame, box, std::move(done));
        return;
    }
    STAGE_LOG_WARN(tag, "window %d: no \"%s\" to animate; closing at once", form->getWindowID(), box);
    RefPtr<Form> keep(form);
    if (done) done(nullptr);
    form->removeFromParent();
}

}  // namespace popup
