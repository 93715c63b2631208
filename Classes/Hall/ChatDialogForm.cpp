/*
 * Shows a customer's speech popup, settles which medal card that customer brings and closes on a
 * tap. Creation lays out the box, then agrees on one card id between the current customer and the
 * Player singleton, drawing a random card only when neither has one. The customer's figure is
 * added last. Closing runs once and posts its notification when the closing action calls back.
 */
#include "Hall/ChatDialogForm.h"

#include "Entity/ItemList.h"
#include "Entity/MedalCard.h"
#include "Entity/Permission.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "Role/RoleArmature.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Text.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "chat";
constexpr float kBoxMargin = 50.0f;

// Popups go over the day scene; with none (a test, a stray caller) over the running scene.
void addToDayScene(Node* popup, int z) {
    if (!popup::addOverDay(popup, z)) STAGE_LOG_ERROR(kTag, "no running scene: the chat is not shown");
}

}  // namespace

ChatDialogForm::ChatDialogForm() : LayoutForm(WINDOW_ID_CHAT_DIALOG, kLayoutFile, kTag) {}

ChatDialogForm::~ChatDialogForm() = default;

ChatDialogForm* ChatDialogForm::createInst() { return createAuto<ChatDialogForm>(); }

bool ChatDialogForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void ChatDialogForm::onEnter() { Form::onEnter(); }

void ChatDialogForm::onExit() { Form::onExit(); }

void ChatDialogForm::show() { addToDayScene(this, kZOrder); }

std::vector<MedalCard*> ChatDialogForm::cardsOnOffer() {
    std::vector<MedalCard*> offer;
    Permission* permission = Permission::getInstance();
    // A card needs both: its own lock flag set and no permission stored under its key.
    for (MedalCard* card : ItemList::getInstance()->getMedalCard())
        if (card && card->IsLock && !permission->getItemPermission(card->Key)) offer.push_back(card);
    return offer;
}

int ChatDialogForm::chooseMedalCard() {
    const std::vector<MedalCard*> offer = cardsOnOffer();
    if (offer.empty()) {
        STAGE_LOG_INFO(kTag, "no medal card is on offer: the customer brings none");
        return 0;
    }
    // The list is known to be non-empty here. The result is used as an index unchecked, so
    // random() has to leave out its upper bound: three cards need 0, 1 or 2.
    const int i = GTools::getInstance()->random(0, static_cast<int>(offer.size()));
    return offer[static_cast<size_t>(i)]->ID;
}

bool ChatDialogForm::createUI() {
    if (!attachLayout("the chat shows nothing")) return false;
    const Size window = getWindowSize();
    if (window.width > 0 && window.height > 0) _root->setContentSize(window);

    if (Widget* center = ui::Helper::seekWidgetByName(_root, "Img_Center")) {
        // With cascading off, the zero opacity hides only the centre's own image; its children
        // keep theirs and stay visible.
        center->setCascadeOpacityEnabled(false);
        center->setOpacity(0);
        GTools::getInstance()->autoLayoutNode(center, {LayoutCode::CENTER});
        Form::popIn(center);
    }
    Widget* boxBg = ui::Helper::seekWidgetByName(_root, "Img_BoxBg");
    // Only the width follows the window: 1136 gives 1086, and the height stays as laid out. This
    // comes before the text is placed, because the text is centred on the box's new width, here at
    // 543.
    if (boxBg) boxBg->setContentSize(Size(window.width - kBoxMargin, boxBg->getContentSize().height));
    auto* content = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(_root, "Txt_Content"));
    Widget* textArea = ui::Helper::seekWidgetByName(_root, "Panel_Text");
    if (content && textArea) content->setTextAreaSize(textArea->getContentSize());
    if (content && boxBg) content->setPositionX(boxBg->getContentSize().width / 2);

    // The chosen card stays with its customer, so serving someone else first
    // (which resets the order in progress) does not lose it.
    Player* player = Player::getInstance();
    RoleArmature* customer = player->currentRole();
    // The customer's own card wins over the one in Player, and a new one is drawn only if both are
    // 0. A customer holding 7 puts 7 into Player even if 3 was there; a customer with 0 takes over
    // that 3. The next step writes the result back, so reopening the chat for this customer gives
    // the same card. If nothing was on offer, both stay 0 and a later opening tries again.
    if (customer && customer->medalCardId != 0) player->setMedalCardId(customer->medalCardId);
    if (player->medalCardId() == 0) player->setMedalCardId(chooseMedalCard());
    if (customer) customer->medalCardId = player->medalCardId();
    const MedalCard* card =
        player->medalCardId() != 0 ? ItemList::getInstance()->getMedalCardById(player->medalCardId()) : nullptr;
    auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(_root, "Img_Icon"));
    // A nonzero id may still have no record; that case is logged and hidden like having no card,
    // but the id itself is kept.
    if (card && icon) {
        icon->loadTexture(card->Icon);
    } else {
        if (player->medalCardId() != 0)
            STAGE_LOG_WARN(kTag, "medal card %d has no record: no card is shown", player->medalCardId());
        // No card to show: hide its picture and the frame around it.
        if (icon) icon->setVisible(false);
        if (Widget* frame = ui::Helper::seekWidgetByName(_root, "Panel_Card")) frame->setVisible(false);
    }

    if (auto* panel = ui::Helper::seekWidgetByName(_root, "Panel_Game")) {
        panel->setTouchEnabled(true);
        panel->addClickEventListener([this](Ref*) { closeChat(); });
    }
    if (Widget* holder = ui::Helper::seekWidgetByName(_root, "Img_Role")) addCustomerFigure(holder);
    return true;
}

void ChatDialogForm::addCustomerFigure(Node* holder) {
    RoleArmature* customer = Player::getInstance()->currentRole();
    if (!customer || !customer->role) {
        STAGE_LOG_WARN(kTag, "no current customer: the chat shows no figure");
        return;
    }
    RoleArmature* figure = RoleArmature::create(customer->role, 1.0f);
    if (!figure) return;
    const Size s = holder->getContentSize();
    // The figure goes to the middle of the holder, with the holder's scale multiplied in: a 200 by
    // 300 holder at scale 1 gives (100, 150).
    figure->setPosition(s.width * 0.5f * holder->getScaleX(), s.height * 0.5f * holder->getScaleY());
    // The negative horizontal scale mirrors the figure while keeping it at 0.8 of its size.
    figure->setScale(-kFigureScale, kFigureScale);
    holder->addChild(figure);
    figure->playAnimationById(kFigureAction, true);
}

void ChatDialogForm::closeChat() {
    // The flag is set on the first tap and not cleared again, so further taps during the closing
    // action cannot start a second one or post twice.
    if (_bClosing || !_root) return;
    _bClosing = true;
    closeFormAction(_root, true, "Panel_Game", "Img_Center", [this](Ref*) {
        _root = nullptr;
        NotificationCenter::getInstance()->postNotification(notify::kShowRoleGuid);
    });
}
