/*
 * Shows the current customer's recipe on a popup card and passes the player's choice on. Whoever
 * creates the card sets its public flags and calls show; the widgets are built on the first
 * onEnter, which reads _bFromMaterial, so that flag must be set by then. updateList compares the
 * recipe with the foods held by Player and switches the flags of the slots. The buttons go through
 * close, which runs their follow-up after the closing animation, and _bClosing keeps a second
 * button from starting another.
 */
#include "Hall/MetrialListForm.h"

#include <cstdio>
#include <utility>

#include "Entity/FoodMaterials.h"
#include "Entity/ItemList.h"
#include "Entity/Model.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "Platform/MavSDK.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "ordercard";

GameScene* dayScene() { return GameScene::running(); }

// Popups go over the day scene; with none (a test, a stray caller) over the running scene.
void addToDayScene(Node* popup, int z) {
    if (!popup::addOverDay(popup, z)) STAGE_LOG_ERROR(kTag, "no running scene: the card is not shown");
}

// The dimmed root panel covers the whole window, whatever its width.
void coverWindow(Node* root, const Size& window) {
    if (window.width > 0 && window.height > 0) root->setContentSize(window);
}

}  // namespace

MetrialListForm::MetrialListForm() : LayoutForm(WINDOW_ID_METRIAL_LIST, kLayoutFile, kTag) { MavSDK::hideBannerAD(); }

MetrialListForm::~MetrialListForm() = default;

MetrialListForm* MetrialListForm::create() { return createAuto<MetrialListForm>(); }

bool MetrialListForm::init() { return Form::init(); }

void MetrialListForm::onEnter() {
    Form::onEnter();
    // Entering again (a scene popped over the day) must not build a second card.
    if (!_bBuilt) createUI();
    MavSDK::hideBannerAD();
}

void MetrialListForm::onExit() { Form::onExit(); }

void MetrialListForm::show() { addToDayScene(this, kZOrder); }

void MetrialListForm::createUI() {
    _bBuilt = true;
    // Without a layout there is no button to close the card with, so it does not stay in the
    // scene. Removing it by an action lets onEnter finish first.
    if (!attachLayout("the card closes at once")) {
        runAction(RemoveSelf::create());
        return;
    }
    coverWindow(_root, getWindowSize());

    if (Widget* center = ui::Helper::seekWidgetByName(_root, "Img_Center")) {
        // With cascading off, the zero opacity applies to the panel's own picture and does not
        // pass on to the children.
        center->setCascadeOpacityEnabled(false);
        center->setOpacity(0);
        GTools::getInstance()->autoLayoutNode(center, {LayoutCode::CENTER});
        Form::popIn(center);
    }

    if (Widget* confirm = ui::Helper::seekWidgetByName(_root, "Btn_Confirm")) {
        confirm->setTouchEnabled(true);
        ButtonBreathAction(confirm);
        confirm->addTouchEventListener([this, confirm](Ref*, Widget::TouchEventType type) {
            if (pressRelease(confirm, type, RES_SOUND_ID_BUTTON)) {
                // The flag is copied now because the follow-up runs after the closing animation
                // and then needs nothing from the card. When it is false, confirm merely closes
                // the card.
                const bool toKitchen = _bFromHall;
                close([toKitchen] {
                    if (!toKitchen) return;
                    if (GameScene* scene = dayScene())
                        scene->showWinForm(WINDOW_ID_STEP_FIRST);
                    else
                        STAGE_LOG_WARN(kTag, "no day scene runs: the order cannot start");
                });
            }
        });
    }
    struct Plain {
        const char* name;
        const char* notice;
    };
    // Close and leave differ just in the notice they post once the card has closed.
    for (const Plain& b : {Plain{"Btn_Close", notify::kShowRoleGuid}, Plain{"Btn_Leave", notify::kDenyJob}}) {
        Widget* button = ui::Helper::seekWidgetByName(_root, b.name);
        if (!button) continue;
        button->setTouchEnabled(true);
        const std::string notice = b.notice;
        button->addTouchEventListener([this, button, notice](Ref*, Widget::TouchEventType type) {
            if (pressRelease(button, type, RES_SOUND_ID_BUTTON)) {
                // close would turn down a second run itself; the check here also keeps
                // settleButton off a card that is already closing.
                if (_bClosing) return;
                settleButton(button);
                close([notice] { NotificationCenter::getInstance()->postNotification(notice); });
            }
        });
    }

    updateList();

    Widget* leave = ui::Helper::seekWidgetByName(_root, "Btn_Leave");
    if (_bFromMaterial) {
        if (leave) leave->setVisible(false);
    } else {
        if (leave) leave->setVisible(true);
        // The figure comes after half a second. If the card has closed by then, _root is null and
        // addCustomerFigure returns at once.
        runAction(Sequence::create(DelayTime::create(kFigureDelay), CallFunc::create([this] { addCustomerFigure(); })));
    }
    for (int n = 1; n <= kSlotCount; ++n) {
        Node* slot = ui::Helper::seekWidgetByName(_root, "Panel_Item" + std::to_string(n));
        if (Node* box = slot ? ui::Helper::seekWidgetByName(slot, "Img_Box") : nullptr) box->setVisible(_bFromMaterial);
    }
}

std::vector<bool> MetrialListForm::fetchedMarks(const std::vector<int>& formula, const std::vector<int>& fetchedIds) {
    std::vector<bool> marks(formula.size(), false);
    // Tracks which fetched entries are spent. Formula {3, 3, 5} with fetched {5, 3} gives {true,
    // false, true}: the single 3 goes to the first slot, and the second finds nothing left.
    std::vector<bool> used(fetchedIds.size(), false);
    for (size_t i = 0; i < formula.size(); ++i) {
        for (size_t k = 0; k < fetchedIds.size(); ++k) {
            if (!used[k] && fetchedIds[k] == formula[i]) {
                used[k] = true;
                marks[i] = true;
                break;
            }
        }
    }
    return marks;
}

void MetrialListForm::updateList() {
    if (!_root) return;
    RoleArmature* customer = Player::getInstance()->currentRole();
    // With no customer the slots keep whatever the layout shows.
    if (!customer) return;
    ItemList* items = ItemList::getInstance();
    _model = items->getModelByID(customer->model);
    if (!_model) {
        STAGE_LOG_WARN(kTag, "recipe %d has no record: the card shows no ingredients", customer->model);
        return;
    }
    std::vector<int> fetchedIds;
    for (const FoodMaterials* food : Player::getInstance()->selFoods())
        if (food) fetchedIds.push_back(food->ID);
    const std::vector<int>& formula = _model->Formula;
    const std::vector<bool> marks = fetchedMarks(formula, fetchedIds);
    // Counts pieces, not matches. Three fetched for a recipe of three makes this true even if one
    // of them is wrong, and the slot left unmarked then shows Img_Flag0; with two fetched, an
    // unmarked slot shows neither flag.
    const bool allFetched = fetchedIds.size() >= formula.size();

    for (int n = 1; n <= kSlotCount; ++n) {
        Widget* slot = ui::Helper::seekWidgetByName(_root, "Panel_Item" + std::to_string(n));
        if (!slot) continue;
        const size_t i = static_cast<size_t>(n - 1);
        // A recipe of 5 fills slots 1 to 5 and hides 6 to 12; entries past the twelfth have no
        // slot and are not drawn.
        if (i >= formula.size()) {
            slot->setVisible(false);
            continue;
        }
        const FoodMaterials* food = items->getFoodMaterialsByID(formula[i]);
        if (auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(slot, "Img_Icon"))) {
            // Keeps the icon at its layout size instead of taking on the size of the loaded
            // picture.
            icon->ignoreContentAdaptWithSize(false);
            if (food)
                icon->loadTexture(food->IconPath);
            else
                STAGE_LOG_WARN(kTag, "ingredient %d of recipe %d has no record", formula[i], _model->ID);
        }
        Widget* missing = ui::Helper::seekWidgetByName(slot, "Img_Flag0");
        Widget* fetched = ui::Helper::seekWidgetByName(slot, "Img_Flag1");
        if (fetched) fetched->setVisible(marks[i]);
        if (missing) missing->setVisible(!marks[i] && allFetched);
        slot->setVisible(true);
    }
}

void MetrialListForm::addCustomerFigure() {
    if (!_root) return;
    RoleArmature* customer = Player::getInstance()->currentRole();
    if (!customer || !customer->role) {
        STAGE_LOG_WARN(kTag, "no current customer: the card shows no figure");
        return;
    }
    Widget* hero = ui::Helper::seekWidgetByName(_root, "Img_Hero");
    if (!hero) return;
    hero->setPositionX(getWindowSize().width + kFigureOffsetX);
    hero->setOpacity(255);
    hero->setVisible(true);
    hero->setCascadeOpacityEnabled(true);
    RoleArmature* figure = RoleArmature::create(customer->role, 1.0f);
    if (!figure) return;
    hero->addChild(figure);
    figure->waitAction();
    figure->setScale(kFigureScale);
    figure->setPosition(customer->role->SelectUIPos);
}

void MetrialListForm::close(std::function<void()> after) {
    if (_bClosing || !_root) return;
    _bClosing = true;
    closeFormAction(_root, true, "Panel_Game", "Img_Center", [this, after = std::move(after)](Ref*) {
        // Cleared before the follow-up runs, so a delayed addCustomerFigure or a later updateList
        // or close stops at its null test.
        _root = nullptr;
        if (after) after();
    });
}
