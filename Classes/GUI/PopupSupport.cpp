/*
 * Puts popups on screen, fills their layouts and takes them down again. LayoutPopup::show() adds
 * the form to the day scene or the running scene, and its first onEnter() calls the subclass's
 * createUI(), which can use the helpers here to attach the layout, pop the box in and place the
 * icon. A released answer button locks the buttons it is given, after which closePopup() plays the
 * closing animation and runs the callback. Without a readable layout or a box the form is still
 * removed, only without the animation.
 */
#include "GUI/PopupSupport.h"

#include "Data/SaveManage.h"
#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/Form.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockTipForm.h"
#include "Hall/GameScene.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace popup {

bool addOverDay(Node* popup, int z) {
    if (!popup) return false;
    if (GameScene* day = GameScene::running()) {
        day->addPopLayer(popup, z);
        return true;
    }
    // hasInstance() is asked first so that getInstance() is not called when there is no director;
    // that case then counts as having no scene.
    Scene* scene = Director::hasInstance() ? Director::getInstance()->getRunningScene() : nullptr;
    if (!scene) return false;
    scene->addChild(popup, z);
    return true;
}

void showOnScene(Form* popup, const char* tag) {
    if (popup && !addOverDay(popup, kZOrder))
        STAGE_LOG_ERROR(tag, "window %d: no running scene to show the popup in", popup->getWindowID());
}

ui::Widget* coverWindow(Node* root, const char* layoutFile, const char* tag) {
    ui::Widget* panel = root ? ui::Helper::seekWidgetByName(root, kPanelGame) : nullptr;
    if (!panel) {
        // A null root stays silent; only a root that lacks the panel gets a log line.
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
    // Must be on before loading so that the icon takes the picture's own size, even after an
    // earlier failure switched it off and forced the fallback size.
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
    // The content size leaves out the node's scale, so repeated calls do not compound: a picture
    // 240 high fitted to 120 gets scale 0.5 each time. Testing own also avoids a division by zero.
    icon->setScale(own > 0 && height > 0 ? height / own : 1.0f);
}

std::string boundingBoxPicture(const BoundingBox* box) {
    if (!box || box->Icons.empty()) return {};
    const Images* image = ItemList::getInstance()->getImagesByID(box->Icons.front());
    return image ? image->Path : std::string();
}

bool boundingBoxOpen(const BoundingBox* box) {
    return box && (box->IsLock == 0 || Permission::getInstance()->getItemPermission(box->Key));
}

void offerBoundingBoxUnlock(const BoundingBox* box, int kind) {
    if (!box) return;
    // The comparison is strict: with UnlockLv 5, a saved level of 4 brings the tip and 5 brings
    // the coin popup.
    if (box->UnlockLv > SaveManage::getInstance()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0)) {
        if (UnlockTipForm* tip = UnlockTipForm::create()) {
            tip->setKind(kind);
            tip->setItemId(box->ID);
            tip->show();
        }
    } else if (UnlockItemForm* unlock = UnlockItemForm::create()) {
        unlock->setKind(kind);
        unlock->setItemId(box->ID);
        unlock->show();
    }
}

void leaveNextFrame(Form* form, const char* key, std::function<void()> first) {
    if (!form) return;
    form->scheduleOnce(
        [form, first = std::move(first)](float) {
            // Removing the form can drop its last reference, so this one keeps it alive until the
            // callback has finished with it.
            RefPtr<Form> keep(form);
            if (first) first();
            form->removeFromParent();
        },
        0, key);
}

Node* attachLayout(LayoutForm* form, const char* removeKey, std::function<void()> first) {
    if (!form) return nullptr;
    Node* root = form->attachLayout("the popup shows nothing");
    if (!root) {
        leaveNextFrame(form, removeKey, std::move(first));
        return nullptr;
    }
    coverWindow(root, form->getLayoutFile(), form->getTag());
    return root;
}

void popInBox(Node* root, const char* layoutFile, const char* tag) {
    ui::Widget* box = root ? ui::Helper::seekWidgetByName(root, kBox) : nullptr;
    if (!box) {
        STAGE_LOG_WARN(tag, "%s has no \"%s\"", layoutFile, kBox);
        return;
    }
    GTools::getInstance()->autoLayoutNode(box, {LayoutCode::CENTER});
    Form::popIn(box);
}

ui::ImageView* showIconOn(Node* root, ui::Widget* background, const std::string& picture) {
    auto* icon = root ? dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(root, "Img_Icon")) : nullptr;
    if (!icon) return nullptr;
    // Read before loadIcon, which can change the icon's own content size. A placeholder gets
    // exactly this size, so the fitting that follows leaves it at scale 1.
    const Size size = background ? background->getContentSize() : icon->getContentSize();
    loadIcon(icon, picture, size);
    fitIconHeight(icon, size.height);
    return icon;
}

ui::Widget* breathingButton(Form* form, Node* root, const char* name, ui::Widget::ccWidgetTouchCallback onTouch,
                            const char* layoutFile, const char* tag) {
    ui::Widget* button = root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!button) {
        STAGE_LOG_WARN(tag, "%s has no \"%s\"", layoutFile, name);
        return nullptr;
    }
    button->addTouchEventListener(std::move(onTouch));
    form->ButtonBreathAction(button);
    return button;
}

bool answerReleased(Form* form, ui::Widget* pressed, ui::Widget::TouchEventType type,
                    std::initializer_list<ui::Widget*> lock) {
    // Callers pass every touch step through here; until pressRelease answers true nothing is
    // locked, and the caller must not close the popup.
    if (!form->pressRelease(pressed, type, RES_SOUND_ID_BUTTON)) return false;
    for (ui::Widget* b : lock)
        if (b) b->setTouchEnabled(false);
    Form::settleButton(pressed);
    return true;
}

LayoutPopup::LayoutPopup(WINDOW_ID id, const char* layoutFile, const char* tag) : LayoutForm(id, layoutFile, tag) {
    MavSDK::hideBannerAD();
}

LayoutPopup::~LayoutPopup() = default;

void LayoutPopup::show() { showOnScene(this, getTag()); }

void LayoutPopup::onEnter() {
    Form::onEnter();
    if (!_bBuilt) {
        _bBuilt = true;
        createUI();
    }
    MavSDK::hideBannerAD();
}

void LayoutPopup::closeThen(std::function<void()> next) {
    _bClosing = true;
    closePopup(
        this, _root, kBox,
        [this, next = std::move(next)](Ref*) {
            // Cleared before next runs, so nothing called from there can reach the old widgets
            // through _root.
            _root = nullptr;
            if (next) next();
        },
        getTag());
}

void closePopup(Form* form, Node* root, const char* box, std::function<void(Ref*)> done, const char* tag) {
    if (!form) return;
    if (root && ui::Helper::seekWidgetByName(root, box)) {
        form->closeFormAction(root, true, kPanelGame, box, std::move(done));
        return;
    }
    STAGE_LOG_WARN(tag, "window %d: no \"%s\" to animate; closing at once", form->getWindowID(), box);
    // Either done or removeFromParent may release the form; the extra reference keeps it valid to
    // the end. done comes first, as it does in the animated case's callback order for the opener:
    // it gets its turn before this function removes the form.
    RefPtr<Form> keep(form);
    if (done) done(nullptr);
    form->removeFromParent();
}

}  // namespace popup
