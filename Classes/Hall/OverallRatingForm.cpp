/*
 * Fills a fixed row of slots with the day's customers and closes on a tap. The customers must be
 * set before the form enters the scene, because onEnter builds the widgets from them once. Both
 * the background and the confirm button end in closeRating, and they share its closing flag so
 * that the sound and the closing animation run a single time.
 */
#include "Hall/OverallRatingForm.h"

#include <cstdio>
#include <string>

#include "Entity/Role.h"
#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "Platform/MavSDK.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"
#include "stage/ui/TextAtlas.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "rating";

// Popups go over the day scene; with none (a test, a stray caller) over the running scene.
void addToDayScene(Node* popup, int z) {
    if (!popup::addOverDay(popup, z)) STAGE_LOG_ERROR(kTag, "no running scene: the rating is not shown");
}

// The count may be laid out as plain text or as a picture font, so both types are tried. A null
// widget fails both casts and nothing happens, which lets callers pass a search result unchecked.
void setWidgetText(Widget* widget, const std::string& text) {
    if (auto* t = dynamic_cast<ui::Text*>(widget))
        t->setString(text);
    else if (auto* a = dynamic_cast<ui::TextAtlas*>(widget))
        a->setString(text);
}

}  // namespace

OverallRatingForm::OverallRatingForm() : LayoutForm(WINDOW_ID_OVERALL_RATING, kLayoutFile, kTag) {
    MavSDK::hideBannerAD();
}

OverallRatingForm::~OverallRatingForm() = default;

OverallRatingForm* OverallRatingForm::create() { return createAuto<OverallRatingForm>(); }

bool OverallRatingForm::init() { return Form::init(); }

void OverallRatingForm::onEnter() {
    Form::onEnter();
    // Entering again (a scene popped over the day) must not build a second popup.
    if (!_bBuilt) createUI();
    // Repeated on each entry besides the constructor, since a banner may have come up between
    // building the form and showing it.
    MavSDK::hideBannerAD();
}

void OverallRatingForm::onExit() { Form::onExit(); }

void OverallRatingForm::show() { addToDayScene(this, kZOrder); }

void OverallRatingForm::createUI() {
    // Set before the layout is read, so a failed attempt is not repeated on the next entry.
    _bBuilt = true;
    if (!attachLayout("the rating closes at once")) {
        // Removal goes through an action because this runs inside onEnter; the form leaves its
        // parent only after it has finished entering.
        runAction(RemoveSelf::create());
        return;
    }
    const Size window = getWindowSize();
    if (window.width > 0 && window.height > 0) _root->setContentSize(window);

    if (Widget* center = ui::Helper::seekWidgetByName(_root, "Img_Center")) {
        GTools::getInstance()->autoLayoutNode(center, {LayoutCode::CENTER});
        Form::popIn(center);
    }

    for (int n = 1; n <= kSlotCount; ++n) {
        Widget* slot = ui::Helper::seekWidgetByName(_root, "Img_RoleBg" + std::to_string(n));
        if (!slot) continue;
        // Slot names count from 1 and the vector from 0. With two customers, slots 1 and 2 are
        // filled and 3 and 4 are hidden; a null entry hides its slot as well. Customers beyond the
        // fourth are not shown.
        const size_t i = static_cast<size_t>(n - 1);
        RoleArmature* customer = i < _customers.size() ? _customers[i] : nullptr;
        if (!customer) {
            slot->setVisible(false);
            continue;
        }
        auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(slot, "Img_Icon"));
        if (icon && customer->role)
            icon->loadTexture(customer->role->Icon);
        else if (!customer->role)
            STAGE_LOG_WARN(kTag, "customer %zu has no role: its picture is left out", i + 1);
        // 32 bytes hold the prefix, the longest 32-bit number (11 characters with its sign) and
        // the terminator.
        char stars[32];
        std::snprintf(stars, sizeof stars, "x %d", static_cast<int>(customer->stars));
        setWidgetText(ui::Helper::seekWidgetByName(slot, "Txt_Num"), stars);
        slot->setVisible(true);
    }

    if (Widget* bg = ui::Helper::seekWidgetByName(_root, "Img_Bg")) {
        bg->setTouchEnabled(true);
        bg->addClickEventListener([this](Ref*) {
            // Tested here as well as in closeRating, so a second tap does not play the button
            // sound again.
            if (_bClosing) return;
            SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
            closeRating();
        });
    }
    if (Widget* confirm = ui::Helper::seekWidgetByName(_root, "Btn_Confirm")) {
        RepeatButtonAction(confirm);
        confirm->setTouchEnabled(true);
        // Uses the raw touch events because the press effect starts on BEGAN while the closing
        // waits for ENDED. Other events, such as a cancelled touch, leave the popup open.
        confirm->addTouchEventListener([this, confirm](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) {
                ButtonAction(confirm);
            } else if (type == Widget::TouchEventType::ENDED) {
                if (_bClosing) return;
                SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
                closeRating();
            }
        });
    }
}

void OverallRatingForm::closeRating() {
    if (_bClosing || !_root) return;
    _bClosing = true;
    // The root is forgotten once the closing reports back, so no later call works on it.
    closeFormAction(_root, true, "Panel_Game", "Img_Center", [this](Ref*) { _root = nullptr; });
}
